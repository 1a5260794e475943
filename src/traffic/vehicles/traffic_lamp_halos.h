/// The glow a traffic vehicle's lamps cast: halos from the prefab pool hung on its head and tail lamp anchors while
/// those lamps are on, the tail ones brighter while it brakes.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>
#include <vector>

namespace sitework {

class GameObject;
class Transform;

class TrafficLampHalos {
public:
    /// Hangs or takes back the halos for the lamp bits; nothing while the vehicle is out of the scene or no pool is up.
    void Show(std::int32_t lampFlags, bool inScene, const std::vector<Ref<Transform>>& headAnchors,
              const std::vector<Ref<Transform>>& tailAnchors);
    /// Gives every halo back to the pool.
    void Hide();

private:
    std::vector<Ref<GameObject>> headHalos;
    std::vector<Ref<GameObject>> tailHalos;
};

} // namespace sitework
