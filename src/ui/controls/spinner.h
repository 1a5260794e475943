/// The busy indicator: two rings that turn in opposite directions while their radial fill breathes in and out. It
/// runs only between `Begin` and `End`, on the interface's per-frame channel and unscaled time.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Image;
class Transform;

class Spinner : public ManagedBehaviour {
public:
    void Begin();
    void End();
    bool IsRunning() const { return IsSubscribed(kUpdateSubscribed); }

    Ref<Image> firstImage;
    Ref<Image> secondImage;
    /// The first ring turns clockwise on screen, the second the other way; false swaps them.
    bool clockwise = true;
    /// Degrees per update, not per second: the rings turn faster at a higher frame rate.
    float rotationSpeed = 10.0f;
    bool varySpeed = false;
    Vector2 speedRange{0.5f, 1.0f};
    bool varyFrequency = false;
    Vector2 frequencyRange{0.5f, 1.0f};
    bool animateFill = true;
    /// The fill moves between this and 1 minus this.
    float fillMargin = 0.2f;
    /// Radians per second.
    float fillFrequency = 1.0f;

    static void DescribeFields(FieldTable<Spinner>& fields);

protected:
    void Awake() override;
    void OnManagedUpdate() override;
    void OnDestroy() override { UnsubscribeAll(); }

private:
    float Fill(float wave) const;

    Ref<Transform> firstTransform;
    Ref<Transform> secondTransform;
    /// Unscaled seconds since `Begin`.
    float time = 0.0f;
};

} // namespace sitework
