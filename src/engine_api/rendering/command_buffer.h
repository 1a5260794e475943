/// Draws that are recorded once and repeated by a camera in every frame, in order and unculled.
#pragma once

#include "engine_api/math/matrix4x4.h"

#include <memory>
#include <span>
#include <vector>

namespace sitework {

class Material;
class MaterialPropertyBlock;
class Mesh;

namespace engine {
class RecordedDraws;
}

/// The moments at which a camera runs its command buffers. The numbers are stored in content.
enum class CameraEvent { BeforeForwardOpaque = 10, AfterForwardOpaque = 11, BeforeForwardAlpha = 16 };

/// Keeps its meshes and materials alive, and copies matrices and property blocks.
class CommandBuffer {
public:
    CommandBuffer();
    ~CommandBuffer();

    void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<const Material> material,
                  int subMesh = 0, const MaterialPropertyBlock* properties = nullptr);

    /// One draw call for all; see `Graphics::DrawMeshInstanced`.
    void DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                           std::shared_ptr<const Material> material, int subMesh = 0,
                           const MaterialPropertyBlock* properties = nullptr);

    /// Forgets the draws and keeps their storage for the next recording.
    void Clear();
    /// Forgets the draws and frees their storage.
    void Release();
    int DrawCount() const;

    /// The draws always receive shadows, but cast none unless this is set.
    bool CastsShadows() const { return castsShadows; }
    void SetCastsShadows(bool value) { castsShadows = value; }

    const engine::RecordedDraws& Draws() const { return *draws; }

private:
    std::unique_ptr<engine::RecordedDraws> draws;
    bool castsShadows = false;
};

} // namespace sitework
