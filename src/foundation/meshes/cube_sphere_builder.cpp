// Builds a cube of side 2 whose faces are split into ever smaller triangles, and the sphere made from it.
#include "foundation/meshes/cube_sphere_builder.h"

#include "engine_api/rendering/mesh.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {

// Starts from 24 fixed corners and 12 triangles, splits the triangles pass by pass, and hands the
// result to a Mesh with normals, colours and tangents. AddVertex and GetMidpoint grow the
// builder's position and coordinate lists in step, so one index serves both, and the midpoint
// cache lets neighbouring triangles share the vertex on their common edge. Build resets that state
// before each mesh. BuildSphere takes Build's cube, pushes its vertices out to the unit sphere and
// computes the normals and tangents again.
struct BaseVertex {
    Vector3 position;
    Vector2 uv;
};

// Four corners for each face, then the face's two triangles.
constexpr std::array<BaseVertex, 24> kCorners = {{
    {{-1, -1, 1}, {1, 0}}, {{-1, 1, 1}, {1, 1}},   {{1, 1, 1}, {0, 1}},    {{1, -1, 1}, {0, 0}},  {{1, -1, 1}, {1, 0}},
    {{1, 1, 1}, {1, 1}},   {{1, 1, -1}, {0, 1}},   {{1, -1, -1}, {0, 0}},  {{1, -1, -1}, {1, 0}}, {{1, 1, -1}, {1, 1}},
    {{-1, 1, -1}, {0, 1}}, {{-1, -1, -1}, {0, 0}}, {{-1, -1, -1}, {1, 0}}, {{-1, 1, -1}, {1, 1}}, {{-1, 1, 1}, {0, 1}},
    {{-1, -1, 1}, {0, 0}}, {{1, 1, 1}, {0, 0}},    {{1, 1, -1}, {0, 1}},   {{-1, 1, -1}, {1, 1}}, {{-1, 1, 1}, {1, 0}},
    {{1, -1, 1}, {1, 0}},  {{1, -1, -1}, {1, 1}},  {{-1, -1, -1}, {0, 1}}, {{-1, -1, 1}, {0, 0}},
}};

// Each row of six belongs to four consecutive corners, and every triangle is ordered so that the
// cross product of its edges points out of the cube. The last face starts at 21 rather than 20 to
// keep that true.
constexpr std::array<int, 36> kCubeTriangles = {0,  3,  2,  2,  1,  0,  4,  7,  6,  6,  5,  4,  8,  11, 10, 10, 9,  8,
                                                12, 15, 14, 14, 13, 12, 16, 17, 18, 18, 19, 16, 21, 20, 23, 23, 22, 21};

} // namespace

int CubeSphereBuilder::AddVertex(Vector3 position, Vector2 uv) {
    positions.push_back(position);
    uvs.push_back(uv);
    return vertexCount++;
}

int CubeSphereBuilder::GetMidpoint(int a, int b) {
    const auto low = static_cast<std::uint64_t>(std::min(a, b));
    const auto high = static_cast<std::uint64_t>(std::max(a, b));
    // Two triangles sharing an edge walk it in opposite directions, so the smaller index goes in
    // the high half: (7, 3) and (3, 7) both give 3 * 2^32 + 7. Widening to 64 bits must come
    // before the shift.
    const std::uint64_t key = (low << 32) + high;
    if (const auto found = midpointCache.find(key); found != midpointCache.end()) {
        return found->second;
    }
    const auto first = static_cast<std::size_t>(a);
    const auto second = static_cast<std::size_t>(b);
    const int middle = AddVertex((positions[first] + positions[second]) * 0.5f, (uvs[first] + uvs[second]) * 0.5f);
    midpointCache.emplace(key, middle);
    return middle;
}

std::shared_ptr<Mesh> CubeSphereBuilder::Build(int subdivisions) {
    positions.clear();
    uvs.clear();
    vertexCount = 0;
    // Cached indices refer to the previous vertex list, so a leftover entry would join triangles
    // to the wrong vertices.
    midpointCache.clear();
    for (const BaseVertex& corner : kCorners) {
        AddVertex(corner.position, corner.uv);
    }
    std::vector<int> triangles(kCubeTriangles.begin(), kCubeTriangles.end());
    // Each pass multiplies the triangles by four: 12, 48, 192. A face becomes a grid of 2^n + 1
    // vertices a side, so one pass gives 6 * 9 = 54 vertices. Zero or less leaves the plain cube.
    for (int pass = 0; pass < subdivisions; ++pass) {
        std::vector<int> split;
        split.reserve(triangles.size() * 4);
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const int a = triangles[i];
            const int b = triangles[i + 1];
            const int c = triangles[i + 2];
            const int ab = GetMidpoint(a, b);
            const int bc = GetMidpoint(b, c);
            const int ca = GetMidpoint(c, a);
            // Three corner triangles and the middle one, all in the parent's winding, so the
            // surface keeps facing outwards.
            split.insert(split.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        triangles = std::move(split);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(positions);
    mesh->SetTriangles(triangles);
    mesh->SetUvs(0, uvs);
    mesh->RecalculateNormals();
    mesh->SetColors(std::vector<Color>(positions.size(), Color(1, 1, 1, 1)));
    // Must come last, as it reads the positions, triangles, coordinates and normals set above.
    CalculateTangents(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> CubeSphereBuilder::BuildSphere(int subdivisions) {
    std::shared_ptr<Mesh> mesh = Build(subdivisions);
    std::vector<Vector3> onSphere = mesh->Vertices();
    for (Vector3& position : onSphere) {
        // No vertex lies at the centre, so each has a direction: the corner (1, 1, 1) moves to
        // about 0.577 on each axis, while a face's centre stays put. Copies of a point on
        // different faces land together.
        position = position.Normalized();
    }
    mesh->SetVertices(onSphere);
    // The normals and tangents from Build describe the flat faces; the triangles and texture
    // coordinates still hold.
    mesh->RecalculateNormals();
    CalculateTangents(*mesh);
    return mesh;
}

void CubeSphereBuilder::CalculateTangents(Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<Vector2>& uv = mesh.Uvs(0);
    const std::vector<Vector3>& normals = mesh.Normals();
    const std::vector<int>& triangles = mesh.Triangles();
    std::vector<Vector3> tan1(vertices.size());
    std::vector<Vector3> tan2(vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto i1 = static_cast<std::size_t>(triangles[i]);
        const auto i2 = static_cast<std::size_t>(triangles[i + 1]);
        const auto i3 = static_cast<std::size_t>(triangles[i + 2]);
        const Vector3 x1 = vertices[i2] - vertices[i1];
        const Vector3 x2 = vertices[i3] - vertices[i1];
        const float s1 = uv[i2].x - uv[i1].x;
        const float s2 = uv[i3].x - uv[i1].x;
        const float t1 = uv[i2].y - uv[i1].y;
        const float t2 = uv[i3].y - uv[i1].y;
        // Inverts the 2 x 2 system that writes both edges in terms of the texture directions. For
        // the first cube triangle s1 = -1, s2 = -1, t1 = 0 and t2 = 1, so r = -1, sdir = (-2, 0,
        // 0) and tdir = (0, 2, 0).
        const float r = 1.0f / (s1 * t2 - s2 * t1);
        const Vector3 sdir = (x1 * t2 - x2 * t1) * r;
        const Vector3 tdir = (x2 * s1 - x1 * s2) * r;
        for (const std::size_t vertex : {i1, i2, i3}) {
            // A vertex used by several triangles sums their directions, which blends the tangent
            // across them.
            tan1[vertex] += sdir;
            tan2[vertex] += tdir;
        }
    }
    std::vector<Vector4> tangents(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 n = normals[i];
        const Vector3 t = tan1[i];
        const Vector3 along = (t - n * Vector3::Dot(n, t)).Normalized();
        // Compares the bitangent rebuilt from normal and tangent with the one the coordinates
        // give. In the example above, with normal (0, 0, 1), the cross product is (0, -2, 0)
        // against (0, 2, 0), so w is -1.
        const float w = Vector3::Dot(Vector3::Cross(n, t), tan2[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = {along.x, along.y, along.z, w};
    }
    mesh.SetTangents(tangents);
}

} // namespace sitework
