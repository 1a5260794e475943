// How one kind of placed prop (a bench, a bus shelter) is drawn and collided: its meshes and materials, drawn through a
// command buffer of its own for each shown placement, a tint from the prop palette shared by all placements of the
// kind, and the collider box of each placement.
#include "world/streaming/placed_prop_kind.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/random.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "world/streaming/prop_tint_palette.h"

#include <algorithm>

namespace sitework {
namespace {

const PropertyId kTintProperty("color");
/// The props' shaders take this as their share of the tint; 1 is all of it.
const PropertyId kTintAmountProperty("tintAmount");
constexpr CameraEvent kPropEvent = CameraEvent::BeforeForwardOpaque;

} // namespace

void PlacedPropKind::DescribeFields(FieldTable<PlacedPropKind>& fields) {
    fields.Add("kindId", &PlacedPropKind::kindId);
    fields.Add("mainMesh", &PlacedPropKind::mainMesh);
    fields.Add("mainMaterial", &PlacedPropKind::mainMaterial);
    fields.Add("extraMeshes", &PlacedPropKind::extraMeshes);
    fields.Add("extraMaterials", &PlacedPropKind::extraMaterials);
    fields.Add("drawMainMesh", &PlacedPropKind::drawMainMesh);
    fields.Add("boxSize", &PlacedPropKind::boxSize);
    fields.Add("boxCenter", &PlacedPropKind::boxCenter);
}

std::shared_ptr<CommandBuffer> PlacedPropKind::Attach(const Vector3& position, const Quaternion& rotation) {
    const int frame = Time::FrameCount();
    if (lastDetachFrame == kNeverDetached || frame - lastDetachFrame > kTintKeepFrames) {
        const int index = Random::LooksGenerator().Range(0, static_cast<int>(kPropTintPalette.size()));
        tint = kPropTintPalette[static_cast<std::size_t>(index)].ToColor();
    }
    auto buffer = std::make_shared<CommandBuffer>();
    MaterialPropertyBlock properties;
    properties.SetFloat(kTintAmountProperty, 1.0f);
    const Matrix4x4 matrix = Matrix4x4::TRS(position, rotation, Vector3(1, 1, 1));
    std::vector<std::shared_ptr<const Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    if (drawMainMesh && mainMesh) {
        properties.SetColor(kTintProperty, tint);
        meshes.push_back(mainMesh);
        materials.push_back(mainMaterial ? mainMaterial : Material::Default());
    }
    for (std::size_t i = 0; i < extraMeshes.size(); ++i) {
        if (extraMeshes[i]) {
            meshes.push_back(extraMeshes[i]);
            materials.push_back(i < extraMaterials.size() && extraMaterials[i] ? extraMaterials[i]
                                                                               : Material::Default());
        }
    }
    // Meshes of one material, drawn one after another with the same values and matrix, are one draw.
    const bool oneMaterial = std::all_of(materials.begin(), materials.end(),
                                         [&](const auto& material) { return material == materials.front(); });
    if (const std::shared_ptr<const Mesh> merged = oneMaterial ? mergedMeshes.Merge(meshes) : nullptr) {
        buffer->DrawMesh(merged, matrix, materials.front(), 0, &properties);
    } else {
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            buffer->DrawMesh(meshes[i], matrix, materials[i], 0, &properties);
        }
    }
    if (const Ref<Camera> camera = Camera::Main()) {
        camera->AddCommandBuffer(kPropEvent, buffer);
    }
    return buffer;
}

void PlacedPropKind::Detach(const std::shared_ptr<CommandBuffer>& buffer) {
    if (buffer) {
        if (const Ref<Camera> camera = Camera::Main()) {
            camera->RemoveCommandBuffer(kPropEvent, buffer);
        }
        buffer->Clear();
        buffer->Release();
    }
    lastDetachFrame = Time::FrameCount();
}

} // namespace sitework
