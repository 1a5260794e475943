// Thin 3-D arrows at each wheel's ground contact, drawn in the game itself for tuning: the suspension's push along the
// ground's normal, and the tyre's force, as one arrow or as its lateral and longitudinal parts.
#include "vehicle/telemetry/wheel_force_gizmos.h"

#include "data/config/app_config.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/wheel_collider.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "foundation/graphics/color_palette.h"
#include "foundation/math/math_ex.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"

#include <array>
#include <cmath>

namespace sitework {

namespace {

// Vertices 0 to 7 are the ring, and the tip and the cap's centre follow it. A different ring size
// has to move both indices with it, as `MakeArrowMesh` sizes its vertex array as the ring plus
// two.
constexpr int kRing = 8;
constexpr int kTip = 8;
constexpr int kCap = 9;
const PropertyId kColor("color");

} // namespace

void WheelForceGizmos::DescribeFields(FieldTable<WheelForceGizmos>& fields) {
    fields.Add("vehicle", &WheelForceGizmos::vehicle);
    fields.Add("scale", &WheelForceGizmos::scale);
    fields.Add("showSuspensionForce", &WheelForceGizmos::showSuspensionForce);
    fields.Add("showTireForces", &WheelForceGizmos::showTireForces);
    fields.Add("combineTireForces", &WheelForceGizmos::combineTireForces);
    fields.Add("logScale", &WheelForceGizmos::logScale);
}

std::shared_ptr<Mesh> WheelForceGizmos::MakeArrowMesh() {
    std::array<Vector3, kRing + 2> vertices{};
    for (int i = 0; i < kRing; ++i) {
        // The ring is walked in eighths of a turn: i = 2 gives a quarter turn and the vertex
        // (0.04, 0, 1).
        const float a = static_cast<float>(i) * 2.0f * Mathf::kPi / static_cast<float>(kRing);
        vertices[static_cast<std::size_t>(i)] = {std::sin(a) * kRingRadius, std::cos(a) * kRingRadius, 1.0f};
    }
    // With the tip at the origin, placing an arrow puts its tip on the contact point, and scaling
    // it leaves the tip there while the body grows away. A negative scale mirrors the body to the
    // other side of the tip.
    vertices[kTip] = Vector3::Zero();
    vertices[kCap] = {0.0f, 0.0f, 1.0f};
    std::array<int, kRing * 6> triangles{};
    for (int i = 0; i < kRing; ++i) {
        // The remainder closes the ring: the last segment joins vertex 7 to vertex 0.
        const int j = (i + 1) % kRing;
        const std::size_t at = static_cast<std::size_t>(i) * 6;
        triangles[at] = kTip;
        triangles[at + 1] = i;
        triangles[at + 2] = j;
        // The cap takes its two ring vertices in the opposite order to the cone, so that its faces
        // point outwards, away from the tip.
        triangles[at + 3] = kCap;
        triangles[at + 4] = j;
        triangles[at + 5] = i;
    }
    const std::array<Vector2, kRing + 2> uvs{};
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetUvs(0, uvs);
    mesh->SetTriangles(triangles);
    // Normals and bounds are computed from the geometry, so both calls follow the vertices and
    // triangles.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// The sign of the force is kept, and `Show` relies on that to turn an arrow round. On the straight
// scale, 5000 N at scale 1 gives 5 units, and -5000 N gives -5. The result scales all three axes,
// so a longer arrow is also thicker: at 5 units its ring radius is 0.2.
float WheelForceGizmos::Length(float force) const {
    return logScale ? MathEx::SignedLog(force) * scale * 0.25f : force * 0.001f * scale;
}

void WheelForceGizmos::Start() {
    if (!AppConfig::IsDebugMenuEnabled()) {
        // Returning here leaves `arrows` empty, so no objects or materials are made in such a
        // build.
        SetEnabled(false);
        return;
    }
    if (!vehicle) {
        vehicle = GetComponentInParent<VehicleController>();
    }
    if (!vehicle) {
        return;
    }
    // The mesh comes before the arrows because `MakeArrow` hands this one mesh to each of them.
    arrowMesh = MakeArrowMesh();
    // The number of arrow sets is fixed here. If the vehicle's wheel count differs later, `Update`
    // covers just the indices both lists have.
    const int wheels = static_cast<int>(vehicle->GetWheelStates().size());
    for (int i = 0; i < wheels; ++i) {
        const std::string n = std::to_string(i);
        // The order must match the fields of `WheelArrows`. All four have the same type, so a swap
        // would compile and show forces in the wrong colours.
        arrows.push_back({MakeArrow("Lateral " + n, kLateralColour), MakeArrow("Combined " + n, kCombinedColour),
                          MakeArrow("Longitudinal " + n, kLongitudinalColour),
                          MakeArrow("Suspension " + n, kSuspensionColour)});
    }
}

Ref<Transform> WheelForceGizmos::MakeArrow(std::string name, int colour) {
    GameObject& arrow = GameObject::Create(std::move(name), &GetTransform());
    arrow.AddComponent<MeshFilter>().SetSharedMesh(arrowMesh);
    MeshRenderer& renderer = arrow.AddComponent<MeshRenderer>();
    // Each arrow gets a material of its own, so setting its colour doesn't tint the others.
    auto material = std::make_shared<Material>(Shader::Find(kArrowShader));
    material->SetColor(kColor, ColorPalette::At(colour));
    renderer.SetMaterial(material);
    renderer.SetShadowCastingMode(ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
    // A zero scale hides the arrow until `Update` first gives it a length.
    arrow.GetTransform().SetLocalScale(Vector3::Zero());
    return &arrow.GetTransform();
}

// Only the heading of `direction` matters, not its length, because the size comes from `force`
// alone. `up` settles the roll and must not be parallel to `direction`, which is why the
// suspension arrow, lying along the normal, passes the wheel's forward direction instead.
void WheelForceGizmos::Show(const Ref<Transform>& arrow, float force, const Vector3& point, const Vector3& direction,
                            const Vector3& up) const {
    // The position is set before `LookAt`, which turns the arrow from where it stands towards the
    // target.
    arrow->SetPosition(point);
    arrow->LookAt(point + direction, up);
    arrow->SetLocalScale(Vector3::One() * Length(force));
}

void WheelForceGizmos::Update() {
    if (!vehicle) {
        return;
    }
    const std::span<WheelState> wheels = vehicle->GetWheelStates();
    for (std::size_t i = 0; i < arrows.size() && i < wheels.size(); ++i) {
        const WheelState& wheel = wheels[i];
        const WheelArrows& set = arrows[i];
        // In the air the arrows stay at the last contact, or where the ray now meets the ground.
        WheelHit hit = wheel.groundHit;
        // Only the point and the normal are refreshed from the collider. The forward and sideways
        // directions remain those of the wheel's recorded contact.
        if (WheelHit measured; wheel.wheelCollider && wheel.wheelCollider->GetGroundHit(measured)) {
            hit.point = measured.point;
            hit.normal = measured.normal;
        }
        for (const Ref<Transform>& arrow : {set.lateral, set.combined, set.longitudinal, set.suspension}) {
            arrow->SetPosition(hit.point);
        }
        if (showSuspensionForce) {
            Show(set.suspension, wheel.load, hit.point, hit.normal, hit.forwardDir);
        } else {
            // Hiding is done by scale, so the object stays alive and a changed flag takes effect
            // at the next update.
            set.suspension->SetLocalScale(Vector3::Zero());
        }
        if (!showTireForces) {
            for (const Ref<Transform>& arrow : {set.lateral, set.combined, set.longitudinal}) {
                arrow->SetLocalScale(Vector3::Zero());
            }
        } else if (combineTireForces) {
            // In `tireForce`, x is lateral and y longitudinal. A force of (3000, 4000) points 3
            // parts sideways to 4 forwards and has a magnitude of 5000. A magnitude is not
            // negative, so this arrow turns by its direction, not by its scale.
            const Vector3 force = hit.forwardDir * wheel.tireForce.y + hit.sidewaysDir * wheel.tireForce.x;
            Show(set.combined, wheel.tireForce.Magnitude(), hit.point, force, hit.normal);
            set.lateral->SetLocalScale(Vector3::Zero());
            set.longitudinal->SetLocalScale(Vector3::Zero());
        } else {
            // The separate parts keep a fixed direction and pass their signed component, so a
            // negative one flips the arrow through its tip.
            Show(set.lateral, wheel.tireForce.x, hit.point, hit.sidewaysDir, hit.normal);
            Show(set.longitudinal, wheel.tireForce.y, hit.point, hit.forwardDir, hit.normal);
            set.combined->SetLocalScale(Vector3::Zero());
        }
    }
}

// The arrows are separate child objects, so removing this component alone would leave them in the
// scene. The check skips any that are already gone.
void WheelForceGizmos::OnDestroy() {
    for (const WheelArrows& set : arrows) {
        for (const Ref<Transform>& arrow : {set.lateral, set.combined, set.longitudinal, set.suspension}) {
            if (arrow) {
                Destroy(Ref<Object>(&arrow->GetGameObject()));
            }
        }
    }
    arrows.clear();
}

SITEWORK_COMPONENT(WheelForceGizmos);

} // namespace sitework
