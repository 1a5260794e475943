/// Shapes that the camera keeps out of though nothing else meets them: the crowns of the town's trees, which a machine
/// drives under and past but which the camera must not end up in, and the houses' roofs, whose eaves a machine passes
/// under and whose slopes it never reaches, but behind which the camera would lose the machine. The world lists them by
/// the cell that holds them, and `CameraCollision` takes them into its casts from the near plane as it takes the solid
/// colliders.
#pragma once

#include "data/world/camera_block.h"
#include "engine_api/math/vector3.h"
#include "foundation/containers/int_point.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sitework {

/// One upright shape: a stack of cone frusta about a vertical axis through `base`.
struct CameraObstacle {
    /// A frustum from `bottom` to `top` metres over the base, `bottomRadius` and `topRadius` wide there.
    struct Part {
        float bottom = 0;
        float top = 0;
        float bottomRadius = 0;
        float topRadius = 0;
    };

    Vector3 base;
    std::vector<Part> parts;

    bool Contains(const Vector3& point) const;
    /// The widest radius and the highest top of its parts.
    float Reach() const;
    float Top() const;
};

class CameraObstacles {
public:
    /// Samples along a line are taken this far apart (m) before the entry is narrowed down.
    static constexpr float kStep = 0.1f;

    /// Replaces the obstacles of the cell.
    static void SetCell(IntPoint cell, std::vector<CameraObstacle> obstacles);
    /// Replaces the blocks of the cell, which its obstacles leave as they are.
    static void SetCellBlocks(IntPoint cell, std::vector<CameraBlock> blocks);
    /// Replaces the blocks of a building that stands only while the company owns it, under the building's name; none
    /// takes them away. The cells' coming and going leaves them, and so does `Clear`: their owner takes them away.
    static void SetPlacedBlocks(std::string_view owner, std::vector<CameraBlock> blocks);
    /// Takes away the obstacles and the blocks of every cell.
    static void Clear();
    /// The obstacles and the blocks of every cell, and the placed blocks.
    static std::size_t Count();

    /// How far along the line from `from` to `to` it first enters an obstacle or a block; one that `from` lies in is
    /// passed, as a ray passes a collider that it starts in. None when the line enters none.
    static std::optional<float> FirstEntry(const Vector3& from, const Vector3& to);
};

} // namespace sitework
