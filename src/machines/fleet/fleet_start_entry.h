/// One machine that a game starts with when its save holds none: which machine and where it stands.
#pragma once

#include "engine_api/math/vector3.h"

#include <cstdint>
#include <string>

namespace sitework {

template <class T>
class FieldTable;

struct FleetStartEntry {
    enum Placement : std::int32_t { kExactPose = 0, kFreeSpotNear = 1, kInLocation = 2, kToDepot = 3 };

    std::int32_t placement = kExactPose;
    std::int32_t id = 0;
    Vector3 position;
    /// Degrees.
    Vector3 euler;
    std::string locationName;

    static void DescribeFields(FieldTable<FleetStartEntry>& fields);
};

/// The name by which a machine id's prefab is found.
struct MachineIdName {
    std::int32_t id = 0;
    std::string name;

    static void DescribeFields(FieldTable<MachineIdName>& fields);
};

} // namespace sitework
