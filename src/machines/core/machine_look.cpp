// Hands a machine's materials the world's environment texture and area textures.
#include "machines/core/machine_look.h"

#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"

#include <algorithm>

namespace sitework {

namespace {
// What the machines' paint reflects, and the world's area textures with the transform of their first cell.
const PropertyId kEnvironmentTextureProperty("reflectionCube");
const PropertyId kWorldTextureProperty("worldAreaTexture");
const PropertyId kTileTransformProperty("worldTileTransform");
} // namespace

void MachineLook::CollectMaterials() {
    for (const Ref<Renderer>& renderer : machine.GetComponentsInChildren<Renderer>()) {
        for (const std::shared_ptr<Material>& material : renderer->SharedMaterials()) {
            if (material && std::find(materialSet.begin(), materialSet.end(), material) == materialSet.end()) {
                materialSet.push_back(material);
            }
        }
    }
}

void MachineLook::StartEnvironmentTexture() {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        machine.StartCoroutine(ApplyEnvironmentTexture(world->GetEnvironmentTexture()));
    }
}

Routine MachineLook::ApplyEnvironmentTexture(std::shared_ptr<Texture> texture) {
    // Two frames on, when the machine's renderers have settled.
    co_await EndOfFrame();
    co_await EndOfFrame();
    for (const std::shared_ptr<Material>& material : materialSet) {
        material->SetTexture(kEnvironmentTextureProperty, texture);
    }
}

void MachineLook::ApplyEnvironmentLook(const std::shared_ptr<Texture>& worldTexture, const Vector4& tileTransform) {
    for (const std::shared_ptr<Material>& material : materialSet) {
        material->SetTexture(kWorldTextureProperty, worldTexture);
        material->SetVector(kTileTransformProperty, tileTransform);
    }
}

} // namespace sitework
