/// Builds the marker of an area's boundary from its closed outline: a post at every corner, combined into one mesh,
/// and a dark band along the ground between them.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <optional>
#include <span>

namespace sitework {

class GameObject;
class Transform;

class MeshCombiner {
public:
    /// Posts are this size, in metres; each reaches this far above its corner.
    static constexpr Vector3 kPostSize{0.2f, 5, 0.2f};
    static constexpr float kPostAbove = 0.5f;
    /// The band lies this far above the ground and is twice this wide.
    static constexpr float kBandLift = 0.06f;
    static constexpr float kBandHalfWidth = 0.2f;
    static constexpr Color kDefaultColor{1, 0.8f, 0, 1};

    /// The points are in `frame`'s space. The owner destroys the returned object.
    static Ref<GameObject> BuildBoundaryMarker(std::span<const Vector3> points, const Transform& frame,
                                               std::optional<Color> color = std::nullopt);
    static Ref<GameObject> BuildOutline(std::span<const Vector3> points, const Transform& frame, Color color);
};

} // namespace sitework
