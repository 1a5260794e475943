/// The window of the mission at hand: its overview or the cargo it needs, how each stage stands with what it has
/// earned and each task's progress, and the button that gives the job up after a question.
#pragma once

#include "screens/missions/mission_stages_window.h"

namespace sitework {

class Text;

class RunningMissionWindow final : public MissionStagesWindow {
public:
    Ref<Text> subtitleLabel;

    void ConfirmAbort();
    void AbortMission();

    static void DescribeFields(FieldTable<RunningMissionWindow>& fields);

protected:
    void Populate() override;
    /// Waits two frames between clearing and filling, so that rows destroyed by the clear are gone.
    Routine ReloadRoutine() override;
    void OnAction() override { ConfirmAbort(); }
};

} // namespace sitework
