/// A mesh as a stored mesh block holds it, before it becomes an engine mesh.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"

#include <cstdint>
#include <vector>

namespace sitework {

/// Which of the optional streams a mesh block holds.
enum class MeshBlockFlags : std::uint8_t {
    None = 0,
    Normals = 2,
    Tangents = 4,
    Uv = 8,
    Uv2 = 32,
    Colors = 64,
    Bounds = 128,
};

constexpr MeshBlockFlags operator|(MeshBlockFlags a, MeshBlockFlags b) {
    return static_cast<MeshBlockFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool HasFlag(MeshBlockFlags flags, MeshBlockFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

/// A stream that the block lacks is empty.
struct MeshData {
    MeshBlockFlags flags = MeshBlockFlags::None;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    /// Always zero: no block that the game writes holds tangents, and their stored form has no meaning.
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color32> colors;
    std::vector<int> triangles;
    Bounds bounds;
};

} // namespace sitework
