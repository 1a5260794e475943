// A painted line on the ground between two points, drawn as a strip of small quads with a tall post at its own
// position.
#include "missions/markers/ground_mark_strip.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"

#include <cmath>
#include <stdexcept>

namespace sitework {

namespace {
/// Below this length, in metres, a line has no direction and gets no quads.
constexpr float kMinLineLength = 1e-5f;
/// A line shorter than this many whole metres still gets one metre's quads.
constexpr std::int32_t kMinWholeMetres = 2;
} // namespace

// Only the settings are described. The mesh arrays, the segments and the checking flag are
// run-time state that comes from `Build` and `StartChecking`.
void GroundMarkStrip::DescribeFields(FieldTable<GroundMarkStrip>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("offset", &GroundMarkStrip::offset);
    fields.Add("width", &GroundMarkStrip::width);
    fields.Add("start", &GroundMarkStrip::start);
    fields.Add("end", &GroundMarkStrip::end);
    fields.Add("quadsPerUnit", &GroundMarkStrip::quadsPerUnit);
    fields.Add("clearedColour", &GroundMarkStrip::clearedColour);
    fields.Add("checkGround", &GroundMarkStrip::checkGround);
}

// With 8 quads per unit, a length of 0.4 or 1.9 gives 8 quads, 2.0 gives 16 and 5.7 gives 40,
// since the fraction is dropped. `quadsPerUnit` must not be negative, because `Build` sizes its
// arrays from the result.
std::int32_t GroundMarkStrip::QuadCountFor(float length, std::int32_t quadsPerUnit) {
    std::int32_t whole = static_cast<std::int32_t>(std::trunc(std::fabs(length)));
    if (whole < kMinWholeMetres) {
        whole = 1;
    }
    return whole * quadsPerUnit;
}

// Reads the line, the width and the quad density, so these must be set before the call. The steps
// depend on each other: the corners are filled before the mesh receives them, and the segments are
// taken from the finished corners.
void GroundMarkStrip::Build() {
    meshFilter = GetComponent<MeshFilter>();
    if (!meshFilter) {
        throw std::logic_error("a ground mark strip needs a mesh filter on its object");
    }
    mesh = meshFilter->GetMesh();
    mesh->Clear();

    // Measured before the offset is added. Both ends move by the same offset, so length and
    // direction stay valid for the shifted line.
    const Vector3 line = end - start;
    const float length = line.Magnitude();
    // A line without length has no direction: it is drawn as no quads rather than as quads of undefined corners.
    const std::int32_t n = length < kMinLineLength ? 0 : QuadCountFor(length, quadsPerUnit);
    quadCount = n;
    // Each quad has four corners of its own, shared with no neighbour, so one quad can change
    // colour without tinting the next. Eight quads take 32 corners and 48 triangle indices.
    const std::size_t corners = static_cast<std::size_t>(n) * 4;
    vertices.assign(corners, Vector3::Zero());
    uvs.assign(corners, Vector2{});
    colours.assign(corners, kQuadColour);
    triangles.assign(static_cast<std::size_t>(n) * 6, 0);
    coloursDirty = true;

    start = start + offset;
    end = end + offset;
    // Skipping the block for zero quads also avoids the division by a length near zero. The arrays
    // are empty then, and the mesh is uploaded without geometry.
    if (n > 0) {
        const Vector3 dir = line / length;
        // The cross product with the downward axis is horizontal even when the line slopes. For a
        // line along +z and a width of 0.5 it is (0.5, 0, 0), so the strip lies to one side of the
        // line from start to end and is not centred on it.
        const Vector3 side = Vector3::Cross(dir, Vector3{0.0f, -1.0f, 0.0f}).Normalized() * width;
        for (std::int32_t k = 0; k < n; ++k) {
            const std::size_t i = static_cast<std::size_t>(k) * 4;
            // Each position is worked out from the start rather than added up, so rounding does
            // not accumulate. The far edge uses k + 1, which is the near edge of the next quad,
            // and the strip has no gaps. With length 5.7 and 40 quads, quad 1 begins at 0.1425.
            vertices[i] = start + dir * (length * static_cast<float>(k) / static_cast<float>(n));
            vertices[i + 1] = vertices[i] + side;
            vertices[i + 2] = start + dir * (length * static_cast<float>(k + 1) / static_cast<float>(n));
            vertices[i + 3] = vertices[i + 2] + side;
            uvs[i] = {0.0f, 0.0f};
            uvs[i + 1] = {1.0f, 0.0f};
            uvs[i + 2] = {0.0f, 1.0f};
            uvs[i + 3] = {1.0f, 1.0f};
            const std::size_t t = static_cast<std::size_t>(k) * 6;
            const int first = static_cast<int>(i);
            // The two triangles, 0-3-1 and 0-2-3, share the diagonal and wind the same way. On
            // level ground the cross product of their edges points up for both, so a change to one
            // order must be matched in the other.
            triangles[t] = first;
            triangles[t + 1] = first + 3;
            triangles[t + 2] = first + 1;
            triangles[t + 3] = first;
            triangles[t + 4] = first + 2;
            triangles[t + 5] = first + 3;
        }
    }
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetColors32(colours);
    mesh->SetUvs(0, uvs);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();

    CreatePost();

    // Segment k belongs to corners and colours 4k to 4k + 3, and `CheckGround` relies on that
    // pairing. The world positions are taken once here: moving the object afterwards does not move
    // the points that are checked.
    segments.assign(static_cast<std::size_t>(n), GroundMarkSegment{});
    const Transform& own = GetTransform();
    for (std::int32_t k = 0; k < n; ++k) {
        segments[static_cast<std::size_t>(k)].position = own.TransformPoint(vertices[static_cast<std::size_t>(k) * 4]);
    }
}

void GroundMarkStrip::CreatePost() {
    GameObject& created = CreatePrimitive(PrimitiveType::Cube);
    created.SetName(std::string(kPostName));
    Transform& postTransform = created.GetTransform();
    postTransform.SetParent(&GetTransform(), false);
    // For a one-metre cube centred on its origin, a height of 10 at a local y of -4.6 puts the top
    // 0.4 above the strip's origin and the rest below it.
    postTransform.SetLocalScale({width, kPostHeight, width});
    postTransform.SetLocalPosition({0.0f, kPostDepth, 0.0f});
    // The post has a square section, so a quarter turn already covers every distinct look.
    const int turn = Random::LooksGenerator().Range(0, kPostTurnRange);
    postTransform.Rotate(Vector3::Up(), static_cast<float>(turn));
    if (Ref<MeshRenderer> renderer = created.GetComponent<MeshRenderer>()) {
        renderer->SetSharedMaterial(Resources::Load<Material>(kPostMaterial));
    }
    post = &created;
}

// Does nothing until `StartChecking` has been called. With `checkGround` off, a pass still uploads
// colours left pending by `Build`.
void GroundMarkStrip::CheckGround() {
    if (!checking) {
        return;
    }
    if (checkGround) {
        const GroundTileTable& table = GroundTileManager::Table();
        for (std::size_t i = 0; i < segments.size(); ++i) {
            GroundMarkSegment& segment = segments[i];
            if (segment.worked) {
                continue;
            }
            // Where no ground is loaded there is nothing to compare with: the quad waits for its tile.
            if (table.FindTile(segment.position) == nullptr) {
                continue;
            }
            const float height = table.GetCellHeightAt(segment.position);
            const float y = segment.position.y;
            // The comparison is with the lifted corner, not the bare ground. With the default
            // offset, an upright, unscaled strip over ground at 1.00 has its corner at 1.02, so
            // the quad counts as worked above 1.07 or below 0.97.
            if (height > y + kHeightTolerance || height < y - kHeightTolerance) {
                segment.worked = true;
                coloursDirty = true;
                // Segment 3, for example, owns colours 12 to 15.
                for (std::size_t c = i * 4; c < i * 4 + 4; ++c) {
                    colours[c] = clearedColour;
                }
            }
        }
    }
    // The flag gathers all changes of a pass into one upload, however many quads turned clear.
    if (coloursDirty) {
        coloursDirty = false;
        UploadColours();
    }
}

void GroundMarkStrip::UploadColours() {
    // There is no mesh before the first `Build`.
    if (mesh) {
        mesh->SetColors32(colours);
    }
}

SITEWORK_COMPONENT(GroundMarkStrip);

} // namespace sitework
