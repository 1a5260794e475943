// Sweeps a cross-section along poses into a mesh: one ring of vertices per pose, quads between the rings.
#include "foundation/splines/profile_extruder.h"

#include "engine_api/rendering/mesh.h"

#include <stdexcept>
#include <vector>

namespace sitework::ProfileExtruder {

namespace {
/// The texture v grows by 1 / (5 x ring count) from ring to ring.
constexpr float kRingsPerTextureStep = 5.0f;
} // namespace

// Validates the profile, fills local arrays ring by ring, joins neighbouring rings with triangles
// and only then touches the mesh. An empty path leaves an empty mesh; a single pose gives vertices
// without triangles.
void Extrude(Mesh& mesh, const ExtrusionProfile& profile, std::span<const PoseValue> path) {
    const std::size_t vertexCount = profile.vertices.size();
    const std::size_t rings = path.size();
    if (profile.normals.size() < vertexCount || profile.uCoordinates.size() < vertexCount) {
        throw std::out_of_range("the profile has fewer normals or texture coordinates than vertices");
    }
    // Checks every entry, even an unpaired last one that the triangle loop passes over.
    for (const int index : profile.lines) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
            throw std::out_of_range("an edge of the profile names no vertex");
        }
    }

    std::vector<Vector3> vertices(vertexCount * rings);
    std::vector<Vector3> normals(vertexCount * rings);
    std::vector<Vector2> uvs(vertexCount * rings);
    for (std::size_t ring = 0; ring < rings; ++ring) {
        const PoseValue& pose = path[ring];
        // Four rings get v = 0, 0.05, 0.1 and 0.15; the value stays below 0.2 however long the
        // path is.
        const float v = static_cast<float>(ring) / (static_cast<float>(rings) * kRingsPerTextureStep);
        for (std::size_t j = 0; j < vertexCount; ++j) {
            // Rings lie one after another: with 8 vertices per ring, vertex 3 of ring 2 is number
            // 19. The triangle offsets below rely on this layout.
            const std::size_t k = ring * vertexCount + j;
            vertices[k] = pose.TransformPoint(Vector3::FromXY(profile.vertices[j]));
            normals[k] = pose.TransformDirection(Vector3::FromXY(profile.normals[j]));
            uvs[k] = {profile.uCoordinates[j], v};
        }
    }

    std::vector<int> triangles;
    // Without this test an empty path would wrap the unsigned `rings - 1` round to a huge number.
    if (rings > 1) {
        // Each pair of line entries yields six triangle indices, so three per entry.
        triangles.reserve((rings - 1) * profile.lines.size() * 3);
        const int ringSize = static_cast<int>(vertexCount);
        for (std::size_t segment = 0; segment + 1 < rings; ++segment) {
            const int offset = static_cast<int>(segment) * ringSize;
            for (std::size_t pair = 0; pair + 1 < profile.lines.size(); pair += 2) {
                const int i0 = profile.lines[pair];
                const int i1 = profile.lines[pair + 1];
                // With four vertices per ring, the edge 0-1 gives (4, 0, 1) and (1, 5, 4).
                // Swapping the two indices of an edge reverses the winding, and so the side the
                // quad faces.
                triangles.insert(triangles.end(), {offset + i0 + ringSize, offset + i0, offset + i1});
                triangles.insert(triangles.end(), {offset + i1, offset + i1 + ringSize, offset + i0 + ringSize});
            }
        }
    }

    mesh.Clear();
    // Vertices go in before the triangles that index them.
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    mesh.SetNormals(normals);
    mesh.SetUvs(0, uvs);
}

} // namespace sitework::ProfileExtruder
