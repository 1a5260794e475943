/// A mission step that takes away objects the mission holds under keys: props, or cargo pieces through the cargo
/// manager. It does so again after a reload, for objects the save brought back.
#pragma once

#include "missions/steps/mission_action.h"

#include <string>
#include <vector>

namespace sitework {

class RemoveObjectsStep final : public MissionAction {
public:
    std::vector<std::string> keys;

    static void DescribeFields(FieldTable<RemoveObjectsStep>& fields);

    Routine Execute() override;
    Routine RestoreRoutine() override;
};

} // namespace sitework
