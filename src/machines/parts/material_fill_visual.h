/// The heap of loose material shown in a bucket or a load bed: the container's fill, 0 to 1, drives the heap's scale
/// through three curves and its pose between two; the kind of material picks its texture, and an empty container
/// hides it. A mission step may also drive it with a value of its own.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/machine_component.h"

namespace sitework {

class IMaterialContainer;
class Renderer;

class MaterialFillVisual final : public MachineComponent {
public:
    /// The value that `ApplyValue` reads from the container.
    static constexpr float kFromContainer = -1.0f;

    /// Must hold a material container.
    Ref<GameObject> containerObject;
    AnimationCurve scaleCurveX;
    AnimationCurve scaleCurveY;
    AnimationCurve scaleCurveZ;
    /// Local position per axis: x at value 0, y at value 1.
    Vector2 positionRangeX;
    Vector2 positionRangeY;
    Vector2 positionRangeZ;
    Quaternion rotationFrom;
    Quaternion rotationTo;

    void OnInitialize() override;
    /// In the engine's frame, not the machine's phases: the heap of a parked truck grows while another machine,
    /// the one controlled, loads it.
    void Update() override;

    /// Poses the heap for `value` (clamped to 0..1), or for the container's fill when it is `kFromContainer`.
    void ApplyValue(float value);
    void Refresh() { ApplyValue(kFromContainer); }
    Ref<IMaterialContainer> GetContainer() const { return container; }
    const Vector3& GetCurrentScale() const { return currentScale; }
    int GetLastState() const { return lastState; }

    static float Remap(float v, float fromMin, float fromMax, float toMin, float toMax) {
        return (v - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
    }

    static void DescribeFields(FieldTable<MaterialFillVisual>& fields);

private:
    void UpdateTexture();
    int MachineId() const;

    float lastValue = 0;
    Ref<IMaterialContainer> container;
    Vector3 currentScale;
    Ref<Renderer> renderer;
    bool hasRenderer = false;
    int lastState = 0;
};

} // namespace sitework
