/// A marker placed in a scene at a pose, with a kind, and the record of one that placed markers are compared by.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"

#include <cstdint>

namespace sitework {

class PoseMarker final : public Behaviour {
public:
    static constexpr std::int32_t kDefaultKind = 14;

    std::int32_t kind = kDefaultKind;

    static void DescribeFields(FieldTable<PoseMarker>& fields);
};

struct PoseMarkerRecord {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    std::int32_t kind = PoseMarker::kDefaultKind;

    PoseMarkerRecord() = default;
    explicit PoseMarkerRecord(const PoseMarker& marker);

    /// Same kind and the same pose; never equal to no record.
    bool Equals(const PoseMarkerRecord* other) const;
};

} // namespace sitework
