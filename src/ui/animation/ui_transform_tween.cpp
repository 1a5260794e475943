#include "ui/animation/ui_transform_tween.h"

#include "engine_api/objects/transform.h"
#include "engine_api/system/log.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

TweenState UITransformTween::GetState() const {
    if (position.enabled) {
        return position.tween.State();
    }
    if (rotation.enabled) {
        return rotation.tween.State();
    }
    return scale.enabled ? scale.tween.State() : TweenState::Stopped;
}

void UITransformTween::Init() {
    Capture();
    rotation.enabled = rotationEnabled;
    rotation.values.active = Quaternion::Euler(rotationAngles.active);
    rotation.values.hidden = Quaternion::Euler(rotationAngles.hidden);
    if (!position.enabled && !rotation.enabled && !scale.enabled) {
        Log::Warning(*target, "a transform tween of {} animates neither position, rotation nor scale",
                     target->Describe());
    }
}

void UITransformTween::Start(UIState state, float seconds) {
    position.Start(Curve(), state, seconds, target->LocalPosition());
    rotation.Start(Curve(), state, seconds, target->LocalRotation());
    scale.Start(Curve(), state, seconds, target->LocalScale());
}

void UITransformTween::Finish(UIState state) {
    position.Finish();
    rotation.Finish();
    scale.Finish();
    Snap(state);
}

void UITransformTween::Advance(float dt) {
    position.tween.Advance(dt);
    rotation.tween.Advance(dt);
    scale.tween.Advance(dt);
    Apply();
}

void UITransformTween::Snap(UIState state) {
    if (position.enabled) {
        if (const Vector3* value = position.values.For(state)) {
            target->SetLocalPosition(*value);
        }
    }
    if (rotation.enabled) {
        if (const Quaternion* value = rotation.values.For(state)) {
            target->SetLocalRotation(*value);
        }
    }
    if (scale.enabled) {
        if (const Vector3* value = scale.values.For(state)) {
            target->SetLocalScale(*value);
        }
    }
}

void UITransformTween::Capture() {
    position.values.normal = target->LocalPosition();
    rotation.values.normal = target->LocalRotation();
    scale.values.normal = target->LocalScale();
}

void UITransformTween::Apply() {
    if (position.enabled) {
        target->SetLocalPosition(position.tween.Value());
    }
    if (rotation.enabled) {
        target->SetLocalRotation(rotation.tween.Value());
    }
    if (scale.enabled) {
        target->SetLocalScale(scale.tween.Value());
    }
}

void UITransformTween::DescribeFields(FieldTable<UITransformTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UITransformTween::target);
    fields.Add("position", &UITransformTween::position);
    fields.Add("rotationEnabled", &UITransformTween::rotationEnabled);
    fields.Add("rotation", &UITransformTween::rotationAngles);
    fields.Add("scale", &UITransformTween::scale);
}

} // namespace sitework
