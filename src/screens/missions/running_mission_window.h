/// The window of the mission at hand: its overview or the cargo it needs, how each stage stands with what it has
/// earned and each task's progress, the button that gives the job up after a question and, with the mission shortcut
/// of the know-how perk, the one that takes the machine at hand to the job's site.
#pragma once

#include "screens/missions/mission_stages_window.h"

namespace sitework {

class AnimatedButton;
class Text;

class RunningMissionWindow final : public MissionStagesWindow {
public:
    Ref<Text> subtitleLabel;
    /// Shown only while the perk's mission shortcut is owned.
    Ref<AnimatedButton> travelButton;

    void ConfirmAbort();
    void AbortMission();
    /// The menu closes and the machine at hand travels to the job's site, as from the job's mark on the map.
    void TravelToMission();

    static void DescribeFields(FieldTable<RunningMissionWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    /// Waits two frames between clearing and filling, so that rows destroyed by the clear are gone.
    Routine ReloadRoutine() override;
    void OnAction() override { ConfirmAbort(); }
};

} // namespace sitework
