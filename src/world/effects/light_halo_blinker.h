/// A lamp of the scene that takes its light halo from the pool where it stands, and can make it blink: the halo
/// flips between full and no brightness at random intervals of real time. The halo goes back to the pool when the
/// lamp goes.
#pragma once

#include "engine_api/math/random.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class GameObject;
class LightHalo;

class LightHaloBlinker final : public ManagedBehaviour {
public:
    /// Seconds of real time between two flips.
    static constexpr float kMinInterval = 0.1f;
    static constexpr float kMaxInterval = 1.0f;

    bool blinking = false;

    bool IsLit() const { return lit; }
    Ref<LightHalo> GetHalo() const { return haloLight; }

    static void DescribeFields(FieldTable<LightHaloBlinker>& fields);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnManagedUpdate() override;

private:
    Ref<GameObject> halo;
    float savedIntensity = 0;
    Ref<LightHalo> haloLight;
    bool lit = false;
    float nextToggleTime = 0;
    /// Effects draw from a sequence of their own, so that the game's stays as it is.
    RandomGenerator random{0x4B11Cu};
};

} // namespace sitework
