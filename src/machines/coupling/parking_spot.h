/// Where one machine stands when it is parked in a zone: its pose relative to the zone, and the machine id it is for.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <cstdint>

namespace sitework {

template <class T>
class FieldTable;

struct ParkingSpot {
    Vector3 localPosition;
    Quaternion localRotation;
    std::int32_t machineId = 0;

    static void DescribeFields(FieldTable<ParkingSpot>& fields);
};

} // namespace sitework
