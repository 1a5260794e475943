/// The enabled components that take part in the picture, each list in order of enabling.
#pragma once

#include <cstdint>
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
    /// Moves on with every change of `renderers` and of any object's layer: what is kept from a walk of the renderers
    /// by layer holds while it stands.
    std::uint64_t renderersRevision = 0;
    std::vector<ParticleRenderer*> particleRenderers;
    /// All that exist: a group needs no object.
    std::vector<CullingGroup*> cullingGroups;
};

} // namespace sitework::engine
