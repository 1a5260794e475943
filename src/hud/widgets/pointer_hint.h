/// The spinning marker that points the player at a place in the world: it follows an object, with an offset above
/// it, or stands at a fixed point, turns about its own up axis, takes one of four icon styles, shows and hides
/// through its state animator and can hide itself three seconds after it was shown.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Image;
class Transform;
class UIStateAnimator;

class PointerHint : public ManagedBehaviour {
public:
    /// Game seconds before a hint that hides itself goes.
    static constexpr float kAutoHideSeconds = 3.0f;

    void Init() override;
    void ShowAtTarget(Ref<Transform> target, bool autoHide, int style);
    void ShowAtPosition(bool autoHide, int style, float x, float y, float z);
    void Show();
    void Hide();
    void OnHidden();
    void StartAutoHide();
    /// 0 to 3; any other style keeps the icon and colour.
    void ApplyStyle(int style);

    bool IsFollowing() const { return following; }
    bool IsSpinning() const { return spinning; }

    Ref<Transform> target;
    Vector3 offset{0, 1, 0};
    /// What is moved and spun.
    Ref<Transform> hintTransform;
    /// Active shows the hint, Normal hides it.
    Ref<UIStateAnimator> animator;
    Ref<Image> iconImage;
    /// Degrees a second.
    float spinSpeed = 90.0f;

    static void DescribeFields(FieldTable<PointerHint>& fields);

protected:
    void OnManagedUpdate() override;

private:
    void FinishShow(bool autoHide, int style);
    Routine HideLater();

    bool following = false;
    bool spinning = false;
};

} // namespace sitework
