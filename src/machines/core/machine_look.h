/// What a machine's paint shows of the world: every shared material of its renderers, once, takes the environment
/// texture it reflects and the world's area textures with the transform of their first cell.
#pragma once

#include "engine_api/coroutines/routine.h"

#include <memory>
#include <vector>

namespace sitework {

class Machine;
class Material;
class Texture;
struct Vector4;

class MachineLook {
public:
    explicit MachineLook(Machine& owner) : machine(owner) {}
    MachineLook(const MachineLook&) = delete;
    MachineLook& operator=(const MachineLook&) = delete;

    /// The shared materials of the machine's renderers, each once.
    void CollectMaterials();
    /// Two frames on, when the renderers have settled, every material takes the world's environment texture.
    void StartEnvironmentTexture();
    void ApplyEnvironmentLook(const std::shared_ptr<Texture>& worldTexture, const Vector4& tileTransform);

private:
    Routine ApplyEnvironmentTexture(std::shared_ptr<Texture> texture);

    Machine& machine;
    std::vector<std::shared_ptr<Material>> materialSet;
};

} // namespace sitework
