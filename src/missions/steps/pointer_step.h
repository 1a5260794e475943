/// A mission step that stands the tutorial pointer over a point of the world: a point of its own or one in the step
/// object's space. The pointer goes at the one moment its close mode names, unless it hides itself.
#pragma once

#include "engine_api/math/vector3.h"
#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

namespace sitework {

class PointerStep final : public MissionAction {
public:
    /// The pointer's look.
    static constexpr std::int32_t kPointerStyle = 2;

    StepCloseMode closeMode = StepCloseMode::StageEnd;
    /// `point` is a world position; otherwise it is in the step object's space.
    bool worldPoint = false;
    Vector3 point;
    /// The pointer plays its show animation and hides itself.
    bool autoHide = false;

    static void DescribeFields(FieldTable<PointerStep>& fields);

    Vector3 GetPosition() const;
    void Hide();

    Routine Execute() override;
    void OnFinished() override;
    void OnObjectiveEnd(EndKind kind) override;
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
};

} // namespace sitework
