/// The enabled components that take part in the picture, each list in order of enabling.
#pragma once

#include <vector>

namespace sitework {
class Camera;
class CullingGroup;
class Light;
class ParticleRenderer;
class Renderer;
} // namespace sitework

namespace sitework::engine {

struct SceneRegistry {
    static SceneRegistry& Get();

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Renderer*> renderers;
    std::vector<ParticleRenderer*> particleRenderers;
    /// All that exist: a group needs no object.
    std::vector<CullingGroup*> cullingGroups;
};

} // namespace sitework::engine
