/// An objective with no condition of its own: it completes on its first evaluated frame, so that its end steps and
/// its sub-objectives run. Designers use it to group objectives under one node.
#pragma once

#include "missions/objectives/mission_objective.h"

#include <string>

namespace sitework {

class GroupObjective : public MissionObjective {
public:
    /// A label for the designer; nothing reads it.
    std::string groupLabel;

    static void DescribeFields(FieldTable<GroupObjective>& fields);

    float EvaluateCompletion() override { return 1.0f; }
    // A group is not a task of its own: it is not listed, not counted and has no popup to reopen.
    bool IsListedByDefault() const override { return false; }
    bool CanReshowInfoByDefault() const override { return false; }
    bool CountsTowardProgressByDefault() const override { return false; }
};

} // namespace sitework
