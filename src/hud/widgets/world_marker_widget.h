/// A marker that floats over a point of the world for a moment after something happened there: how full a bucket,
/// a bed or a tank is, or how worn a machine has become, as an icon in a ring gauge. Refreshed, it stays; left
/// alone for a second and a half, it fades and goes back to its layer's pool.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/icons/icon_id.h"

#include <cstdint>

namespace sitework {

class IMaterialContainer;
class Image;
class Machine;
class RectTransform;
class Transform;
class UIStateAnimator;
class WorldMarkerLayer;

class WorldMarkerWidget : public ManagedBehaviour {
public:
    enum class Kind : std::int32_t { Progress = 0, MachineCondition = 1 };
    /// Seconds a marker stays after it was last bound or refreshed.
    static constexpr float kShowSeconds = 1.5f;

    Ref<RectTransform> rectTransform;
    Ref<Image> fillImage;
    Ref<Image> iconImage;
    Ref<UIStateAnimator> animator;
    /// Approach rate of a machine's gauge, per second.
    float fillSpeed = 1.0f;

    static void DescribeFields(FieldTable<WorldMarkerWidget>& fields);

    /// Joins the layer that made it, and waits hidden.
    void JoinLayer(WorldMarkerLayer& owner);
    void BindProgress(IMaterialContainer& source, Transform& at);
    void BindMachine(Machine& machine, Transform& at);
    void ResetTimer() { elapsed = 0; }
    void Release();

    Kind GetKind() const { return kind; }
    float GetFillValue() const { return fillValue; }
    float GetElapsed() const { return elapsed; }
    Vector2 GetScreenPoint() const { return screenPoint; }
    /// One frame's work with a step of unscaled time; the late update runs it, or the update where the interface
    /// has no late channel.
    void Step(float dt);

protected:
    void OnManagedUpdate() override;
    void OnManagedLateUpdate() override;

private:
    void Bind(Transform& at, IconId iconId);
    void OnHidden();

    Kind kind = Kind::Progress;
    Ref<Machine> machine;
    IMaterialContainer* source = nullptr;
    Ref<Transform> target;
    float showTime = 1.0f;
    float elapsed = 0;
    WorldMarkerLayer* layer = nullptr;
    Ref<RectTransform> hudRect;
    Vector2 localPoint;
    Vector2 screenPoint;
    float fillValue = 0;
    bool bound = false;
};

} // namespace sitework
