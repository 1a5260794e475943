/// A painted line on the ground between two points, drawn as a strip of small quads with a tall post at its own
/// position. Once started, each check compares the ground under every quad with the quad's first corner: where the
/// ground has been raised or lowered, the quad turns clear and is flagged as worked, for good. Mission objectives draw
/// zone outlines with it and check the ground whenever their work progress moves.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Mesh;
class MeshFilter;

/// One quad of the strip.
struct GroundMarkSegment {
    bool worked = false;
    /// World position of the quad's first corner.
    Vector3 position;
};

class GroundMarkStrip : public ManagedBehaviour {
public:
    /// The ground must move more than this, in metres, under a quad's corner to count as worked.
    static constexpr float kHeightTolerance = 0.05f;
    /// The colour of an unworked quad: black at 0.7.
    static constexpr Color32 kQuadColour{0, 0, 0, 178};
    /// The post: as tall as this, sunk this far below the strip's origin.
    static constexpr float kPostHeight = 10.0f;
    static constexpr float kPostDepth = -4.6f;
    /// Whole degrees: the post is turned by a random angle below this.
    static constexpr int kPostTurnRange = 90;
    static constexpr std::string_view kPostName = "MarkPost";
    static constexpr std::string_view kPostMaterial = "missions/markers/mark_post";

    /// Lifts the strip off the ground; added to start and end by every build.
    Vector3 offset{0.0f, 0.02f, 0.0f};
    /// Width of the strip, and width and depth of the post.
    float width = 0.5f;
    /// The line, in the component's local space.
    Vector3 start;
    Vector3 end;
    std::int32_t quadsPerUnit = 8;
    /// Given to a worked quad.
    Color32 clearedColour{0, 0, 0, 0};
    /// Compare ground heights during a check.
    bool checkGround = true;

    static void DescribeFields(FieldTable<GroundMarkStrip>& fields);

    /// Builds the mesh, the post and the segments from the fields. The object needs a `MeshFilter`.
    void Build();
    void CreatePost();
    void StartChecking() { checking = true; }
    /// One pass of the ground check; nothing while not checking.
    void CheckGround();

    std::int32_t QuadCount() const { return quadCount; }
    const std::vector<GroundMarkSegment>& Segments() const { return segments; }
    std::span<const Vector3> Vertices() const { return vertices; }
    std::span<const Color32> Colours() const { return colours; }
    Ref<GameObject> Post() const { return post; }

    /// The quad count of a line of that length: its whole metres (at least 1) times the quads per unit.
    static std::int32_t QuadCountFor(float length, std::int32_t quadsPerUnit);

private:
    void UploadColours();

    Ref<MeshFilter> meshFilter;
    std::shared_ptr<Mesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color32> colours;
    std::vector<int> triangles;
    bool coloursDirty = false;
    std::vector<GroundMarkSegment> segments;
    std::int32_t quadCount = 0;
    bool checking = false;
    Ref<GameObject> post;
};

} // namespace sitework
