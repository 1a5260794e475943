/// Animates the local position, rotation and scale of an element, for pops, turns and slides that leave the layout
/// alone. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/math/quaternion_tween.h"
#include "foundation/math/vector3_tween.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

namespace sitework {

class Transform;

class UITransformTween final : public UITween {
public:
    TweenState GetState() const override;
    UITweenKind GetKind() const override { return UITweenKind::Transform; }
    /// Also turns the authored angles into rotations.
    void Init() override;
    void Start(UIState state, float seconds) override;
    void Finish(UIState state) override;
    void Advance(float dt) override;
    void Snap(UIState state) override;
    void Capture() override;
    void Apply() override;

    Ref<Transform> target;
    TweenedProperty<Vector3, Vector3Tween> position{false, Vector3::Zero(), Vector3::Zero()};
    /// Degrees, as authored; the tween blends the rotations made of them.
    bool rotationEnabled = false;
    UIStateValues<Vector3> rotationAngles;
    TweenedProperty<Vector3, Vector3Tween> scale{false, Vector3::One(), Vector3::One()};

    static void DescribeFields(FieldTable<UITransformTween>& fields);

private:
    TweenedProperty<Quaternion, QuaternionTween> rotation{false, Quaternion::Identity(), Quaternion::Identity()};
};

} // namespace sitework
