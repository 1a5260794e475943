/// The briefing of an offered mission: its overview or the cargo it needs, its stages with their tasks and pay, and
/// the button that takes the job on after a question.
#pragma once

#include "screens/missions/mission_stages_window.h"

#include <memory>

namespace sitework {

class MissionBriefingWindow final : public MissionStagesWindow {
public:
    /// Stores the mission and, while the window is open, shows it in place of the one shown.
    void SetMission(std::shared_ptr<MissionData> mission);
    const std::shared_ptr<MissionData>& GetMission() const { return mission; }
    void ConfirmStart();
    void StartMission();

    static void DescribeFields(FieldTable<MissionBriefingWindow>& fields);

protected:
    void Populate() override;
    void OnAction() override { ConfirmStart(); }

private:
    void Refill();

    std::shared_ptr<MissionData> mission;
};

} // namespace sitework
