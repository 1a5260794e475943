// What a command buffer holds: its draws, which keep their meshes and materials alive, and copies of their values.
#include "engine/rendering/recorded_draws.h"

#include "engine/rendering/shader_source.h"
#include "engine_api/rendering/material.h"

namespace sitework::engine {

void RecordedDraws::Add(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> given,
                        std::shared_ptr<const Material> material, int subMesh, const MaterialPropertyBlock* properties,
                        bool instanced) {
    // Readers of a stored draw take its first matrix and dereference its mesh and material
    // unchecked, so an incomplete draw must leave no entry.
    if (!mesh || !material || given.empty()) {
        return;
    }
    RecordedDraw& draw = draws.emplace_back();
    // Taken before the insert below, as an index that stays right when the store grows: with 3
    // matrices held and 2 given, the draw covers 3 and 4.
    draw.firstMatrix = matrices.size();
    draw.matrixCount = given.size();
    draw.instanced = instanced;
    matrices.insert(matrices.end(), given.begin(), given.end());
    if (properties) {
        draw.properties = *properties;
        const PropertyId instanceVector = material->GetShader()->Source().instanceVector;
        // A missing value or one of another type gives null here, and the copies' list stays
        // empty.
        if (const auto* array = std::get_if<std::vector<Vector4>>(draw.properties.Find(instanceVector))) {
            draw.copyInstances = *array;
        }
    }
    draw.mesh = std::move(mesh);
    draw.material = std::move(material);
    draw.subMesh = subMesh;
}

} // namespace sitework::engine
