/// Animates the local position, rotation and scale of an element, for pops, turns and slides that leave the layout
/// alone. One of the tweens of the state animator.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "foundation/math/quaternion_tween.h"
#include "foundation/math/vector3_tween.h"
#include "ui/animation/ui_properties_tween.h"

namespace sitework {

class Transform;

class UITransformTween final : public UIPropertiesTween<UITransformTween, Transform, UITweenKind::Transform> {
public:
    /// Also turns the authored angles into rotations.
    void Init() override;

    TweenedProperty<Vector3, Vector3Tween> position{false, Vector3::Zero(), Vector3::Zero()};
    /// Degrees, as authored; the tween blends the rotations made of them.
    bool rotationEnabled = false;
    UIStateValues<Vector3> rotationAngles;
    TweenedProperty<Vector3, Vector3Tween> scale{false, Vector3::One(), Vector3::One()};

    static void DescribeFields(FieldTable<UITransformTween>& fields);

    template <class Self>
    static auto Properties(Self& self);

private:
    TweenedProperty<Quaternion, QuaternionTween> rotation{false, Quaternion::Identity(), Quaternion::Identity()};
};

extern template class UIPropertiesTween<UITransformTween, Transform, UITweenKind::Transform>;

} // namespace sitework
