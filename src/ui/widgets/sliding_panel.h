/// Slides a panel between where it is laid out and a place whole panel sizes away, fading its content in and turning
/// an indicator as it goes, on unscaled time so that it also moves while the game is paused.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/math/float_tween.h"
#include "foundation/math/quaternion_tween.h"
#include "foundation/math/vector2_tween.h"

#include <cstdint>

namespace sitework {

class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;

enum class SlideState : std::int32_t { Closed = 0, Closing = 1, Open = 2, Opening = 3 };
SITEWORK_ENUM_NAMES(SlideState, Closed, Closing, Open, Opening);

class SlidingPanel : public ManagedBehaviour {
public:
    /// The menu panels' curve.
    static constexpr int kCurve = 12;

    void Init() override;
    void Open();
    void Close();
    void Toggle();
    void CloseIfClosable();
    SlideState State() const { return state; }

    /// In panel widths and heights.
    std::int32_t openOffsetX = 0;
    std::int32_t openOffsetY = 0;
    /// Seconds.
    float slideDuration = 0.5f;
    bool hasCloseButton = true;
    /// Degrees.
    Vector3 openRotation;
    Ref<GameObject> content;
    Ref<Transform> indicator;

    static void DescribeFields(FieldTable<SlidingPanel>& fields);

protected:
    void OnManagedUpdate() override;
    void OnDestroy() override { UnsubscribeAll(); }

private:
    void Slide(float alpha, Vector2 position, Quaternion rotation);
    void Apply();

    Ref<RectTransform> panel;
    Ref<CanvasGroup> group;
    Vector2 restPosition;
    Vector2 openPosition;
    Quaternion restRotation;
    Quaternion openIndicatorRotation;
    SlideState state = SlideState::Closed;
    FloatTween alphaTween;
    Vector2Tween positionTween;
    QuaternionTween rotationTween;
};

} // namespace sitework
