/// The vertex streams of a mesh as the shaders read them: the positions first, then the streams that a mesh may leave
/// out, each with its attribute location, its form on the device and where the mesh keeps its bytes.
#pragma once

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/rendering/mesh.h"

#include <array>
#include <cstddef>
#include <span>

namespace sitework::engine {

struct VertexStream {
    int location;
    int components;
    GLenum type;
    bool normalized;
    /// A vertex's bytes.
    std::size_t bytes;

    /// Points the bound vertex array's attribute at the stream, `offset` bytes into the bound array buffer.
    void Point(std::size_t offset) const {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, 0,
                              reinterpret_cast<const void*>(offset));
    }
};

inline constexpr std::array<VertexStream, 4 + Mesh::kUvChannels> kVertexStreams{{
    {VertexLayout::kPosition, 3, GL_FLOAT, false, sizeof(Vector3)},
    {VertexLayout::kNormal, 3, GL_FLOAT, false, sizeof(Vector3)},
    {VertexLayout::kTangent, 4, GL_FLOAT, false, sizeof(Vector4)},
    {VertexLayout::kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(Color32)},
    {VertexLayout::kUv0, 2, GL_FLOAT, false, sizeof(Vector2)},
    {VertexLayout::kUv0 + 1, 2, GL_FLOAT, false, sizeof(Vector2)},
    {VertexLayout::kUv0 + 2, 2, GL_FLOAT, false, sizeof(Vector2)},
    {VertexLayout::kUv0 + 3, 2, GL_FLOAT, false, sizeof(Vector2)},
}};

/// The bytes of a mesh's stream, in the order of `kVertexStreams`.
inline std::span<const std::byte> StreamBytes(const Mesh& mesh, std::size_t stream) {
    switch (stream) {
    case 0: return std::as_bytes(std::span(mesh.Vertices()));
    case 1: return std::as_bytes(std::span(mesh.Normals()));
    case 2: return std::as_bytes(std::span(mesh.Tangents()));
    case 3: return std::as_bytes(std::span(mesh.Colors32()));
    default: return std::as_bytes(std::span(mesh.Uvs(static_cast<int>(stream) - 4)));
    }
}

/// The mesh has the stream: a value for each of its vertices, and it has some.
inline bool HasStream(const Mesh& mesh, std::size_t stream) {
    const std::size_t count = mesh.Vertices().size();
    return count != 0 && StreamBytes(mesh, stream).size() == count * kVertexStreams[stream].bytes;
}

} // namespace sitework::engine
