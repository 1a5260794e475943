// Simple meshes made in code: flat quads, a sphere of rings, and boxes.
#include "foundation/meshes/procedural_meshes.h"

#include "engine_api/rendering/mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sitework {

namespace {

// Clockwise seen from the side that the normal points to.
constexpr std::array<int, 6> kQuadTriangles = {0, 2, 1, 3, 5, 4};

// One UV for each of the six vertices, in the order that both quad builders list them: v is 1 on
// the +x side and 0 on the -x side, and u runs from 0 to 1 along the quad's length or height.
// Vertices 1 and 3 are the same corner, as are 2 and 5, so their UVs must stay equal.
constexpr std::array<Vector2, 6> kQuadUvs = {{{0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}, {0, 0}}};

// The positions must come in the corner order that `kQuadUvs` and `kQuadTriangles` assume.
// `normal` is only stored for shading; which side is visible comes from the winding, so the two
// have to agree.
std::shared_ptr<Mesh> Quad(std::string name, const std::optional<Color>& color, std::array<Vector3, 6> positions,
                           Vector3 normal) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    mesh->SetVertices(positions);
    mesh->SetNormals(std::vector<Vector3>(positions.size(), normal));
    mesh->SetUvs(0, kQuadUvs);
    mesh->SetTriangles(kQuadTriangles);
    // Without a colour the mesh gets no colour list at all, rather than a white one.
    if (color) {
        mesh->SetColors(std::vector<Color>(positions.size(), *color));
    }
    return mesh;
}

// One side of a box: four indices into the corner array of `Box`, and the normal that its four
// vertices share.
struct BoxFace {
    std::array<int, 4> corners;
    Vector3 normal;
};

// Corners 0 to 3 go round the bottom and corner i + 4 lies above corner i. The row order fixes the
// vertex numbers: row n becomes vertices 4n to 4n + 3, so the left face, row 1, is vertices 4 to
// 7, which `kBoxTriangles` then splits along the diagonal 4-6.
constexpr std::array<BoxFace, 6> kBoxFaces = {{
    {{0, 1, 2, 3}, {0, -1, 0}}, // bottom
    {{7, 4, 0, 3}, {-1, 0, 0}}, // left
    {{4, 5, 1, 0}, {0, 0, 1}},  // front
    {{6, 7, 3, 2}, {0, 0, -1}}, // back
    {{5, 6, 2, 1}, {1, 0, 0}},  // right
    {{7, 6, 5, 4}, {0, 1, 0}},  // top
}};

constexpr std::array<Vector2, 4> kBoxFaceUvs = {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};

/// Two triangles for each face over its four vertices, clockwise seen from outside.
constexpr std::array<int, 36> kBoxTriangles = {0,  2,  1,  0,  3,  2,  4,  6,  5,  4,  7,  6,  8,  10, 9,  8,  11, 10,
                                               12, 14, 13, 12, 15, 14, 16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};

// Takes the bottom and top heights rather than one size, so that the same code makes both the
// centred box and the standing one.
std::shared_ptr<Mesh> Box(std::string name, const std::optional<Color32>& color, float sizeX, float bottom, float top,
                          float sizeZ) {
    const float a = sizeX / 2;
    const float c = sizeZ / 2;
    // The order is what the indices in `kBoxFaces` refer to; swapping two corners here would twist
    // the faces.
    const std::array<Vector3, 8> corners = {{{-a, bottom, c},
                                             {a, bottom, c},
                                             {a, bottom, -c},
                                             {-a, bottom, -c},
                                             {-a, top, c},
                                             {a, top, c},
                                             {a, top, -c},
                                             {-a, top, -c}}};
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    // Each corner is written three times, once for each face that meets there, because a shared
    // vertex could hold only one normal. That gives 24 vertices from 8 corners.
    for (const BoxFace& face : kBoxFaces) {
        for (std::size_t i = 0; i < face.corners.size(); ++i) {
            positions.push_back(corners[static_cast<std::size_t>(face.corners[i])]);
            normals.push_back(face.normal);
            uvs.push_back(kBoxFaceUvs[i]);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetUvs(0, uvs);
    mesh->SetTriangles(kBoxTriangles);
    if (color) {
        mesh->SetColors32(std::vector<Color32>(positions.size(), *color));
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> ProceduralMeshes::BuildShapeA(std::string name, std::optional<Color> color, float width,
                                                    float length) {
    const float w = width / 2;
    const float l = length / 2;
    // With width 4 and length 2 the first triangle uses (2, 0, -1), (2, 0, 1) and (-2, 0, -1). The
    // ends of the diagonal are repeated for the second.
    return Quad(std::move(name), color, {{{w, 0, -l}, {w, 0, l}, {-w, 0, -l}, {w, 0, l}, {-w, 0, l}, {-w, 0, -l}}},
                {0, 1, 0});
}

// Uses the corner order of `BuildShapeA` with y in place of z, which turns the visible side to -z
// without another triangle list.
std::shared_ptr<Mesh> ProceduralMeshes::BuildQuadXY(std::string name, std::optional<Color> color, float width,
                                                    float height) {
    const float w = width / 2;
    const float l = height / 2;
    return Quad(std::move(name), color, {{{w, -l, 0}, {w, l, 0}, {-w, -l, 0}, {w, l, 0}, {-w, l, 0}, {-w, -l, 0}}},
                {0, 0, -1});
}

// Vertex 0 is the top pole, the rings follow from top to bottom, and the last vertex is the bottom
// pole. With 4 longitudes and 3 latitudes that is 3 * 5 + 2 = 17 vertices. `latitudes` must be at
// least 1, since both caps are joined to a ring, and `longitudes` at least 3 to enclose a volume.
std::shared_ptr<Mesh> ProceduralMeshes::BuildSphere(int longitudes, int latitudes, std::string name, Color32 color,
                                                    float radius) {
    const int count = latitudes * (longitudes + 1) + 2;
    std::vector<Vector3> positions(static_cast<std::size_t>(count));
    std::vector<Vector2> uvs(positions.size());
    positions.front() = {0, radius, 0};
    positions.back() = {0, -radius, 0};
    uvs.front() = {0, 1};
    uvs.back() = {0, 0};
    constexpr float kPi = std::numbers::pi_v<float>;
    for (int j = 1; j <= latitudes; ++j) {
        // Dividing by `latitudes` + 1 keeps the rings off the poles: 3 latitudes lie at 45, 90 and
        // 135 degrees.
        const float polar = static_cast<float>(j) * kPi / static_cast<float>(latitudes + 1);
        for (int k = 0; k <= longitudes; ++k) {
            // The last column takes the angle 0 itself, so that it lands exactly on the first; the
            // sine of a rounded 2 pi would leave a tiny gap. Its u is still 1, so the texture does
            // not run backwards across the last strip.
            const float azimuth =
                k == longitudes ? 0.0f : 2 * kPi * static_cast<float>(k) / static_cast<float>(longitudes);
            const auto vertex = static_cast<std::size_t>(1 + (j - 1) * (longitudes + 1) + k);
            positions[vertex] =
                Vector3(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)) *
                radius;
            uvs[vertex] = {static_cast<float>(k) / static_cast<float>(longitudes),
                           1.0f - static_cast<float>(j) / static_cast<float>(latitudes + 1)};
        }
    }
    std::vector<Vector3> normals(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The sphere is centred on the origin, so the direction to a vertex is its normal.
        normals[i] = positions[i].Normalized();
    }
    // As many entries as six for each vertex; those beyond the caps and rings stay 0.
    std::vector<int> indices(static_cast<std::size_t>(6 * count));
    // Entries left at 0 form triangles with all three corners on vertex 0, which have no area.
    std::size_t next = 0;
    const auto add = [&](int a, int b, int c) {
        indices[next++] = a;
        indices[next++] = b;
        indices[next++] = c;
    };
    for (int k = 0; k < longitudes; ++k) {
        add(k + 2, k + 1, 0);
    }
    // Joins each ring to the next with two triangles per strip. With 4 longitudes the first strip
    // has `current` 1 and `below` 6, giving 1, 2, 7 and 1, 7, 6. A single ring skips this loop and
    // carries both caps.
    for (int ring = 0; ring < latitudes - 1; ++ring) {
        for (int k = 0; k < longitudes; ++k) {
            const int current = k + ring * (longitudes + 1) + 1;
            const int below = current + longitudes + 1;
            add(current, current + 1, below + 1);
            add(current, below + 1, below);
        }
    }
    // Counts back from the end: with 17 vertices the first triangle is 16, 14, 15, the pole and
    // the last two vertices of the lowest ring.
    for (int k = 0; k < longitudes; ++k) {
        add(count - 1, count - k - 3, count - k - 2);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetUvs(0, uvs);
    mesh->SetColors32(std::vector<Color32>(positions.size(), color));
    mesh->SetTriangles(indices);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> ProceduralMeshes::BuildBox(std::string name, float sizeX, float sizeY, float sizeZ) {
    // A `sizeY` of 2 runs from -1 to 1.
    return Box(std::move(name), std::nullopt, sizeX, -sizeY / 2, sizeY / 2, sizeZ);
}

std::shared_ptr<Mesh> ProceduralMeshes::BuildBoxOnBase(std::string name, std::optional<Color32> color, float sizeX,
                                                       float sizeY, float sizeZ) {
    return Box(std::move(name), color, sizeX, 0, sizeY, sizeZ);
}

} // namespace sitework
