// Markers that lay out a scene: two gizmos for the developer's view, a plane, a kind marker and its record, a value.
#include "devtools/markers/scene_markers.h"

#include "devtools/draw/debug_draw.h"
#include "devtools/draw/gizmo_util.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/pose_value.h"

namespace sitework {

namespace {
/// Metres across the icon's dot.
constexpr float kIconSize = 0.2f;
} // namespace

// ---- ColliderGizmo -------------------------------------------------------------------------------------------------

void ColliderGizmo::Awake() {
    // Looked up once, so a collider that is added or exchanged later is not picked up by `Update`.
    target = GetComponent<Collider>();
}

void ColliderGizmo::Update() {
    if (!Gizmos::AreVisible()) {
        return;
    }
    const Transform& transform = GetTransform();
    // The name only switches the dot on; its text is not used. The offset turns with the object,
    // as it is taken in the object's own directions.
    if (!iconName.empty()) {
        // The view has no icons: a dot stands where the icon would.
        DebugDraw::DrawSphere(color, false, transform.Position() + transform.TransformDirection(iconOffset), kIconSize);
    }
    // Separate from the icon: a gizmo can show its dot, its collider, both or neither.
    if (drawMode != kNotDrawn) {
        GizmoUtil::DrawCollider(target.Get(), drawMode, color);
    }
}

void ColliderGizmo::DescribeFields(FieldTable<ColliderGizmo>& fields) {
    fields.Add("color", &ColliderGizmo::color);
    fields.Add("drawMode", &ColliderGizmo::drawMode);
    fields.Add("iconName", &ColliderGizmo::iconName);
    fields.Add("iconOffset", &ColliderGizmo::iconOffset);
}

// ---- PlaneMarker ---------------------------------------------------------------------------------------------------

void PlaneMarker::UpdatePlane() {
    const Transform& transform = GetTransform();
    const Vector3 normal = transform.Forward();
    // The first three numbers are the normal, the fourth makes the sum zero for points on the
    // plane. Facing (0, 0, 1) from (2, 3, 5) gives {0, 0, 1, -5}, and any point with z = 5 comes
    // to 5 - 5 = 0.
    plane = {normal.x, normal.y, normal.z, -Vector3::Dot(normal, transform.Position())};
}

void PlaneMarker::DescribeFields(FieldTable<PlaneMarker>& fields) {
    fields.Add("color", &PlaneMarker::color);
    fields.Add("mode", &PlaneMarker::mode);
}

// ---- SphereGizmo ---------------------------------------------------------------------------------------------------

void SphereGizmo::Update() {
    if (Gizmos::AreVisible()) {
        // The colour is set anew each time, as other gizmos set the same one.
        Gizmos::SetColor(color);
        Gizmos::DrawSphere(GetTransform().Position(), radius);
    }
}

void SphereGizmo::DescribeFields(FieldTable<SphereGizmo>& fields) {
    fields.Add("color", &SphereGizmo::color);
    fields.Add("radius", &SphereGizmo::radius);
}

// ---- KindMarker ----------------------------------------------------------------------------------------------------

void KindMarker::DescribeFields(FieldTable<KindMarker>& fields) {
    fields.Add("first", &KindMarker::first);
    fields.Add("second", &KindMarker::second);
    fields.Add("third", &KindMarker::third);
    fields.Add("recordFlag", &KindMarker::recordFlag);
    fields.Add("kind", &KindMarker::kind);
    fields.Add("color", &KindMarker::color);
}

// A snapshot: later changes to the marker do not reach the record. `first`, `second` and `third`
// are not part of it.
KindMarkerRecord KindMarker::Record() const {
    const PoseValue pose = PoseValue::FromTransform(GetTransform());
    // Named initialisers must follow the order in which the record declares its fields, so
    // reordering them there means reordering them here.
    return {
        .kind = kind, .position = pose.position, .rotation = pose.rotation, .color = color, .recordFlag = recordFlag};
}

// ---- ValueMarker ---------------------------------------------------------------------------------------------------

void ValueMarker::DescribeFields(FieldTable<ValueMarker>& fields) {
    fields.Add("value", &ValueMarker::value);
}

SITEWORK_COMPONENT(ColliderGizmo);
SITEWORK_COMPONENT(PlaneMarker);
SITEWORK_COMPONENT(SphereGizmo);
SITEWORK_COMPONENT(KindMarker);
SITEWORK_COMPONENT(ValueMarker);

} // namespace sitework
