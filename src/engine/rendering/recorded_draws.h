/// What a command buffer holds: its draws, which keep their meshes and materials alive, and copies of their values.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/rendering/material_property_block.h"

#include <memory>
#include <vector>

namespace sitework {
class Material;
class Mesh;
} // namespace sitework

namespace sitework::engine {

/// Also the store of `Graphics::DrawMesh`, whose draws last one frame and may be limited to a layer and a camera.
struct RecordedDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    int subMesh = 0;
    MaterialPropertyBlock properties;
    /// Matrices `[firstMatrix, firstMatrix + matrixCount)` of the store; more than one is an instanced draw.
    std::size_t firstMatrix = 0;
    std::size_t matrixCount = 1;
    bool instanced = false;
    /// The instance vector of each copy, from the vector array named as the shader's instance vector.
    std::vector<Vector4> copyInstances;
};

class RecordedDraws {
public:
    void Add(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
             std::shared_ptr<const Material> material, int subMesh, const MaterialPropertyBlock* properties,
             bool instanced);
    void Clear() {
        draws.clear();
        matrices.clear();
    }
    void Release() {
        draws = {};
        matrices = {};
    }

    const std::vector<RecordedDraw>& Draws() const { return draws; }
    std::vector<RecordedDraw>& Draws() { return draws; }
    const std::vector<Matrix4x4>& Matrices() const { return matrices; }
    std::span<const Matrix4x4> MatricesOf(const RecordedDraw& draw) const {
        return std::span(matrices).subspan(draw.firstMatrix, draw.matrixCount);
    }

private:
    std::vector<RecordedDraw> draws;
    std::vector<Matrix4x4> matrices;
};

} // namespace sitework::engine
