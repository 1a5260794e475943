/// Markers that lay out a scene: a collider and a sphere shown in the developer's view, a plane through a marker, a
/// kind marker, whose record is that of a placed prop, and a value marker. In play they are data; the
/// two gizmos draw only while the developer's view shows gizmos.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "engine_api/objects/behaviour.h"
#include "world/streaming/kind_marker_record.h"

#include <cstdint>
#include <string>

namespace sitework {

class Collider;

class ColliderGizmo final : public Behaviour {
public:
    /// 0 leaves the collider undrawn.
    static constexpr std::int32_t kNotDrawn = 0;

    Color color{0.1f, 0.1f, 0.1f, 0.4f};
    std::int32_t drawMode = 3;
    /// Named, a dot is drawn at the marker, `iconOffset` away in the marker's own axes; none when empty.
    std::string iconName;
    Vector3 iconOffset;

    static void DescribeFields(FieldTable<ColliderGizmo>& fields);

private:
    void Awake() override;
    void Update() override;

    Ref<Collider> target;
};

class PlaneMarker final : public Behaviour {
public:
    Color color{1.0f, 0.2f, 0.2f, 0.5f};
    std::int32_t mode = 3;

    /// The plane through the marker with its forward axis as the normal: (n, -n . position).
    void UpdatePlane();
    Vector4 GetPlane() const { return plane; }
    void SetPlane(Vector4 value) { plane = value; }

    static void DescribeFields(FieldTable<PlaneMarker>& fields);

private:
    Vector4 plane;
};

class SphereGizmo final : public Behaviour {
public:
    Color color{1.0f, 0.0f, 0.0f, 1.0f};
    float radius = 0.1f;

    static void DescribeFields(FieldTable<SphereGizmo>& fields);

private:
    void Update() override;
};

class KindMarker final : public Behaviour {
public:
    static constexpr std::int32_t kDefaultKind = 6;

    bool first = true;
    bool second = true;
    bool third = true;
    bool recordFlag = false;
    std::int32_t kind = kDefaultKind;
    Color color{0, 0, 0, 0};

    /// The marker as a placed prop's record: its kind, colour and flag, and the pose of its transform now.
    KindMarkerRecord Record() const;

    static void DescribeFields(FieldTable<KindMarker>& fields);
};

class ValueMarker final : public Behaviour {
public:
    std::int32_t value = 1;

    static void DescribeFields(FieldTable<ValueMarker>& fields);
};

} // namespace sitework
