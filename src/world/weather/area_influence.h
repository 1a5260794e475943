/// A zone of the map, outlined on the ground, whose area effects the environment blends in by how far the machine
/// in the player's hands stands inside it: a fixed strength inside, optionally fading from the centre to the edge.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AreaInfluence final : public ManagedBehaviour {
public:
    /// The height at which the zone's points and centre are taken, metres.
    static constexpr float kZoneHeight = 42.0f;

    float strength = 0.5f;
    bool fadeToEdge = false;
    /// Read by the environment, not by the zone.
    std::int32_t areaKind = 3;
    std::vector<Vector3> outline;

    static void DescribeFields(FieldTable<AreaInfluence>& fields);

    /// Copies the outline at the zone's height and measures its centre and radius.
    void Prepare();
    /// 0 with no machine in the player's hands.
    float GetWeight() const;
    /// The weight for a machine standing at `position`.
    float GetWeightAt(const Vector3& position) const;
    std::vector<Vector3> GetOutlinePoints() const { return outline; }
    bool IsInside(float x, float y, float z) const;
    const Vector3& GetCentre() const { return centre; }
    float GetRadius() const { return radius; }

private:
    std::vector<Vector3> outlinePoints;
    float radius = 0;
    Vector3 centre = Vector3::Zero();
};

} // namespace sitework
