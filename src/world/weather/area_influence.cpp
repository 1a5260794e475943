// A zone of the map, outlined on the ground, whose area effects the environment blends in by how far the machine in the
// player's hands stands inside it: a fixed strength inside, optionally fading from the centre to the edge.
#include "world/weather/area_influence.h"

#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/math_util.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"

namespace sitework {

void AreaInfluence::DescribeFields(FieldTable<AreaInfluence>& fields) {
    fields.Add("strength", &AreaInfluence::strength);
    fields.Add("fadeToEdge", &AreaInfluence::fadeToEdge);
    fields.Add("areaKind", &AreaInfluence::areaKind);
    fields.Add("outline", &AreaInfluence::outline);
}
SITEWORK_COMPONENT(AreaInfluence);

void AreaInfluence::Prepare() {
    outlinePoints = outline;
    Vector3 sum = Vector3::Zero();
    for (Vector3& point : outlinePoints) {
        point.y = kZoneHeight;
        sum = sum + point;
    }
    // An empty outline has no centre to measure from; it stays at the origin and holds nothing.
    centre = outlinePoints.empty() ? Vector3::Zero() : sum / static_cast<float>(outlinePoints.size());
    centre.y = kZoneHeight;
    radius = 0;
    for (const Vector3& point : outlinePoints) {
        radius = std::max(radius, Vector3::Distance(centre, point));
    }
}

float AreaInfluence::GetWeight() const {
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    return machine ? GetWeightAt(machine->GetLastPosition()) : 0.0f;
}

float AreaInfluence::GetWeightAt(const Vector3& position) const {
    const float weight = MathUtil::PointInPolygonXZ(outlinePoints, position) ? strength : 0.0f;
    if (!fadeToEdge) {
        return weight;
    }
    return weight * Mathf::InverseLerp(radius, 0, Vector3::Distance(centre, position));
}

bool AreaInfluence::IsInside(float x, float y, float z) const {
    return MathUtil::PointInPolygonXZ(outlinePoints, {x, y, z});
}

} // namespace sitework
