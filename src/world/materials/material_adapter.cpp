// A placed model's materials, readied for the world's shading.
#include "world/materials/material_adapter.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "world/area_textures/area_textures.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

namespace sitework {

// Swaps and tunes the materials below one object: Init runs Apply after the base class has set up,
// and OnDestroy runs Release. Apply settles the replacement's texture first, then walks the
// renderers and writes into the material objects themselves, so whatever else shares a material
// sees the new values too. The textureLoaded flag links the two methods. Release undoes the
// texture load alone; the swap and the written values stay.
void MaterialAdapter::DescribeFields(FieldTable<MaterialAdapter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("replacement", &MaterialAdapter::replacement);
    fields.Add("texturePath", &MaterialAdapter::texturePath);
    fields.Add("replacedMaterial", &MaterialAdapter::replacedMaterial);
    fields.Add("shadingLevel", &MaterialAdapter::shadingLevel);
}
SITEWORK_COMPONENT(MaterialAdapter);

void MaterialAdapter::Init() {
    ManagedBehaviour::Init();
    Apply();
}

void MaterialAdapter::OnDestroy() {
    Release();
}

void MaterialAdapter::Apply() {
    if (ShaderIds::mainTextureId == PropertyId{}) {
        [[maybe_unused]] const ShaderIds names;
    }
    const bool swapping = replacement && replacedMaterial;
    // A texture that the replacement already has is left alone and the flag stays false, so
    // Release will not unload a texture that this adapter did not put there.
    if (swapping && !replacement->GetTexture(ShaderIds::mainTextureId)) {
        replacement->SetTexture(ShaderIds::mainTextureId, Resources::Load<Texture2D>(texturePath));
        textureLoaded = true;
    }
    const std::shared_ptr<Texture> reflection =
        EnvironmentController::Instance() ? EnvironmentController::Instance()->Reflections().GetCubemap(1) : nullptr;
    // A placed model reads the area texture over the whole map, not over one tile.
    const Vector4 tileTransform = ShaderIds::TileTransform(true, 0, 0);
    const PropertyId shadingLevelId(kShadingLevelProperty);
    for (const Ref<Renderer>& renderer : GetGameObject().GetComponentsInChildren<Renderer>(true)) {
        Renderer::MaterialList materials = renderer->SharedMaterials();
        bool swapped = false;
        for (std::shared_ptr<Material>& material : materials) {
            if (!material) {
                continue;
            }
            // The swap comes before the writes below, so they reach the replacement and leave the
            // replaced material untouched.
            if (swapping && material == replacedMaterial) {
                material = replacement;
                swapped = true;
            }
            material->SetTexture(ShaderIds::reflectionCubeId, reflection);
            material->SetTexture(ShaderIds::areaTextureId, AreaTextures::Fallback());
            material->SetVector(ShaderIds::tileTransformId, tileTransform);
            const std::string& name = material->Name();
            // The name is the one after the swap. "Painted Wall" takes the texture only while
            // swapping; "Shared Texture Wood" takes it without a swap too, provided a replacement
            // is set and the material has a main texture property.
            const bool takesTexture =
                (swapping && name.find(kSwappedNameText) != std::string::npos) ||
                (name.find(kSharedNameText) != std::string::npos && material->HasProperty(ShaderIds::mainTextureId));
            if (replacement && takesTexture) {
                material->SetTexture(ShaderIds::mainTextureId, replacement->GetTexture(ShaderIds::mainTextureId));
            }
            material->SetFloat(shadingLevelId, static_cast<float>(shadingLevel));
        }
        // The loop changed a local list of pointers, so a swap has to be handed back to the
        // renderer; the property writes need no such step.
        if (swapped) {
            renderer->SetSharedMaterials(std::move(materials));
        }
    }
}

void MaterialAdapter::Release() {
    if (!replacement || !replacedMaterial || !textureLoaded) {
        return;
    }
    textureLoaded = false;
    // The texture is read from the replacement here, so this has to come before the slot is
    // cleared.
    Resources::UnloadAsset(replacement->GetTexture(ShaderIds::mainTextureId));
    replacement->SetTexture(ShaderIds::mainTextureId, nullptr);
}

} // namespace sitework
