// Animates the local position, rotation and scale of an element, for pops, turns and slides that leave the layout
// alone.
#include "ui/animation/ui_transform_tween.h"

#include "engine_api/objects/transform.h"
#include "engine_api/system/log.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

// Binds three properties to the local getters and setters of `Transform`, and `Init` readies them
// once the element's look is captured. Rotation is authored as angles but blended as quaternions,
// so `Init` fills a private property from two public fields. Position and scale are authored in
// their properties directly.
template <class Self>
auto UITransformTween::Properties(Self& self) {
    return std::tuple{Bind<&Transform::LocalPosition, &Transform::SetLocalPosition>(self.position),
                      Bind<&Transform::LocalRotation, &Transform::SetLocalRotation>(self.rotation),
                      Bind<&Transform::LocalScale, &Transform::SetLocalScale>(self.scale)};
}

template class UIPropertiesTween<UITransformTween, Transform, UITweenKind::Transform>;

void UITransformTween::Init() {
    Capture();
    rotation.enabled = rotationEnabled;
    // Only the active and hidden angles are converted, as the normal look comes from `Capture`.
    // Angles of (0, 0, 90) become a quarter turn about z.
    rotation.values.active = Quaternion::Euler(rotationAngles.active);
    rotation.values.hidden = Quaternion::Euler(rotationAngles.hidden);
    if (!AnimatesAny()) {
        Log::Warning(*target, "a transform tween of {} animates neither position, rotation nor scale",
                     target->Describe());
    }
}

void UITransformTween::DescribeFields(FieldTable<UITransformTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UITransformTween::target);
    fields.Add("position", &UITransformTween::position);
    fields.Add("rotationEnabled", &UITransformTween::rotationEnabled);
    // Content's "rotation" holds the authored angles, not the private quaternion property.
    fields.Add("rotation", &UITransformTween::rotationAngles);
    fields.Add("scale", &UITransformTween::scale);
}

} // namespace sitework
