/// How an objective picks the owned machines it is about: by machine type, by a feature, or the mission's machine.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class MachineFilterKind : std::int32_t {
    ByType = 0,             // the machine type id, or any machine for 0
    ByFeature = 1,          // machines that have a feature at a level
    MissionMachineType = 2, // the machine type chosen for the mission
};
SITEWORK_ENUM_NAMES(MachineFilterKind, ByType, ByFeature, MissionMachineType);

} // namespace sitework
