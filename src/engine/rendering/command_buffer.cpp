// Draws that are recorded once and repeated by a camera in every frame, in order and unculled.
#include "engine_api/rendering/command_buffer.h"

#include "engine/rendering/recorded_draws.h"

namespace sitework {

// Records draws by forwarding every call to a single RecordedDraws, which the buffer owns for its
// whole life.
CommandBuffer::CommandBuffer() : draws(std::make_unique<engine::RecordedDraws>()) {}

// Defaulted here, where RecordedDraws is a complete type, as the unique_ptr needs that to delete
// it.
CommandBuffer::~CommandBuffer() = default;

void CommandBuffer::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                             std::shared_ptr<const Material> material, int subMesh,
                             const MaterialPropertyBlock* properties) {
    // One matrix is passed as a span of length one, so both kinds of draw share Add; the last
    // argument, false here and true for instanced draws, tells them apart.
    draws->Add(std::move(mesh), {&matrix, 1}, std::move(material), subMesh, properties, false);
}

void CommandBuffer::DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                                      std::shared_ptr<const Material> material, int subMesh,
                                      const MaterialPropertyBlock* properties) {
    draws->Add(std::move(mesh), matrices, std::move(material), subMesh, properties, true);
}

void CommandBuffer::Clear() {
    draws->Clear();
}

void CommandBuffer::Release() {
    draws->Release();
}

int CommandBuffer::DrawCount() const {
    return static_cast<int>(draws->Draws().size());
}

} // namespace sitework
