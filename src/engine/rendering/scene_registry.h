/// The enabled components that take part in the picture, each list in order of enabling.
#pragma once

#include <vector>

namespace sitework {
class Camera;
class Light;
class Renderer;
} // namespace sitework

namespace sitework::engine {

struct SceneRegistry {
    static SceneRegistry& Get();

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Renderer*> renderers;
};

} // namespace sitework::engine
