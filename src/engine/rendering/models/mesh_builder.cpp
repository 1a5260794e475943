// Builds flat-shaded low-polygon meshes out of a few shapes: bevelled boxes, cylinders, extrusions and lathes.
#include "engine/rendering/models/mesh_builder.h"

#include "engine_api/rendering/mesh.h"

#include <cmath>
#include <numbers>

namespace sitework::engine {

namespace {

// Gathers placed vertices and triangle indices for simple shapes and copies them into a mesh on
// request. Most shapes end in Polygon, which gives a face its own vertices and one normal and
// turns it towards an outward hint; Cylinder and Sphere only draw a profile for Lathe to sweep.
// Grid and Append write to the lists directly. The shapes share those lists and the current
// placement, colour and surface, which take effect when a shape is added, so they must be set
// before it. WriteTo hands everything over at the end.
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Sums the cross products along the edges, the modulo joining the last corner to the first. The
// result is positive for an anticlockwise outline: the unit square from (0,0) by (1,0), (1,1) and
// (0,1) sums to 2 and gives 1.
float SignedArea(std::span<const Vector2> outline) {
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Positive when b turns anticlockwise from a, negative when clockwise, and zero when they are
// parallel.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float ab = Cross(b - a, p - a);
    const float bc = Cross(c - b, p - b);
    const float ca = Cross(a - c, p - c);
    // Holds only for corners that run anticlockwise. A point right on an edge counts as outside,
    // so it does not keep an ear from being clipped.
    return ab > 0 && bc > 0 && ca > 0;
}

/// Ear clipping of an outline that runs anticlockwise; gives index triples.
std::vector<int> Triangulate(std::span<const Vector2> outline) {
    std::vector<int> remaining(outline.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        remaining[i] = static_cast<int>(i);
    }
    std::vector<int> triangles;
    // Each round clips one corner or ends the loop, so n corners take at most n - 3 rounds, below
    // this limit.
    std::size_t guard = remaining.size() * remaining.size();
    while (remaining.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < remaining.size() && !clipped; ++i) {
            const int ia = remaining[(i + remaining.size() - 1) % remaining.size()];
            const int ib = remaining[i];
            const int ic = remaining[(i + 1) % remaining.size()];
            const Vector2 a = outline[ia];
            const Vector2 b = outline[ib];
            const Vector2 c = outline[ic];
            // Zero is refused too, as three corners in a line would give a triangle without area.
            if (Cross(b - a, c - b) <= 0) {
                continue; // a reflex corner is no ear
            }
            bool empty = true;
            for (const int other : remaining) {
                if (other != ia && other != ib && other != ic && InTriangle(outline[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                // The triple holds indices into the outline, not into the shrinking list, and
                // keeps the anticlockwise order.
                triangles.insert(triangles.end(), {ia, ib, ic});
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        if (!clipped) {
            break; // not a simple polygon: give what there is
        }
    }
    // An outline of three corners skips the loop and is given whole here; after an early stop more
    // than three remain and nothing is added.
    if (remaining.size() == 3) {
        triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
    }
    return triangles;
}

/// The outline moved inwards by `distance`, corner by corner along the bisectors. The outline runs anticlockwise.
std::vector<Vector2> Inset(std::span<const Vector2> outline, float distance) {
    std::vector<Vector2> inset(outline.size());
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 previous = outline[(i + count - 1) % count];
        const Vector2 point = outline[i];
        const Vector2 next = outline[(i + 1) % count];
        const Vector2 in = (point - previous).Normalized();
        const Vector2 out = (next - point).Normalized();
        const Vector2 normalIn{-in.y, in.x}; // to the left: inwards of an anticlockwise outline
        const Vector2 normalOut{-out.y, out.x};
        // Dividing by this moves both edges by the full distance. At the corner (0,0) of an
        // anticlockwise square the normals are (1,0) and (0,1), so it is 1 and a distance of 0.1
        // gives (0.1, 0.1); on a straight line it is 2, which evens out the doubled normal. Where
        // the outline folds back on itself it nears zero and the point would shoot far off, so the
        // plain distance is used.
        const float alike = 1.0f + Vector2::Dot(normalIn, normalOut);
        inset[i] = point + (normalIn + normalOut) * (alike > 0.1f ? distance / alike : distance);
    }
    return inset;
}

} // namespace

// Adds one flat face. The corners may run either way round, as the outward hint decides the front,
// but they must form a convex shape because the face is cut into a fan from its first corner.
void MeshBuilder::Polygon(std::span<const Vector3> corners, const Vector3& outward) {
    if (corners.size() < 3) {
        return;
    }
    Vector3 points[16];
    const std::size_t count = std::min<std::size_t>(corners.size(), std::size(points));
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = placement.MultiplyPoint3x4(corners[i]);
    }
    Vector3 normal;
    for (std::size_t i = 0; i < count; ++i) {
        // The sum over all edges points along the face's normal and is twice its area long,
        // wherever the face lies, and does not hang on one corner that may be in line with its
        // neighbours.
        normal += Vector3::Cross(points[i], points[(i + 1) % count]);
    }
    const float area = normal.Magnitude();
    // A face without area has no direction to divide out. Shapes lean on this: a cylinder without
    // a bevel sends strips between two equal profile points, and they vanish here.
    if (area < 1e-9f) {
        return;
    }
    normal /= area;
    // Directions across a surface need the inverse transpose, or an uneven scale would tilt them.
    // As the winding is measured on placed points, a mirroring placement is turned round here as
    // well.
    const Vector3 worldOutward = placement.Inverse().Transposed().MultiplyVector(outward);
    const bool reversed = Vector3::Dot(normal, worldOutward) < 0;
    if (reversed) {
        normal = -normal;
    }
    // Planar texture coordinates, in metres, across the axis that the face looks along.
    const Vector3 size = Vector3::Abs(normal);
    const int axis = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y > size.z ? 1 : 2);
    const auto first = static_cast<int>(positions.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Walking the corners backwards turns the winding to match the negated normal.
        const Vector3& p = points[reversed ? count - 1 - i : i];
        // Vertices are not shared with neighbouring faces, since each carries the normal of its
        // own face; this keeps the edges hard.
        positions.push_back(p);
        normals.push_back(normal);
        colors.push_back(color);
        surfaces.push_back(surface);
        uvs.push_back(axis == 0 ? Vector2{p.z, p.y} : axis == 1 ? Vector2{p.x, p.z} : Vector2{p.x, p.y});
    }
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3.
    for (int i = 1; i + 1 < static_cast<int>(count); ++i) {
        indices.insert(indices.end(), {first, first + i, first + i + 1});
    }
}

void MeshBuilder::Box(const Vector3& size, float bevel) {
    const Vector3 h = size * 0.5f;
    // The cut can't go past the middle of the thinnest side: half sizes of 1, 1 and 0.2 bring a
    // bevel of 0.5 down to 0.2. Faces that shrink to nothing at that limit are dropped by Polygon.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    // Each corner has a point on each of the three faces that meet there.
    const auto on = [&](int axis, float sx, float sy, float sz) {
        // The point keeps the full half size along the axis of its face and is drawn in by the
        // bevel along the other two: for half sizes of 1 and a bevel of 0.1, the x face has (1,
        // 0.9, 0.9).
        return Vector3{axis == 0 ? sx * h.x : sx * (h.x - b), axis == 1 ? sy * h.y : sy * (h.y - b),
                       axis == 2 ? sz * h.z : sz * (h.z - b)};
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            Vector3 corners[4];
            // The signs go round the rectangle; in another order the face would cross itself.
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c) {
                const float u = signs[c][0];
                const float v = signs[c][1];
                corners[c] = axis == 0 ? on(0, side, u, v) : axis == 1 ? on(1, u, side, v) : on(2, u, v, side);
            }
            Vector3 outward;
            outward[axis] = side;
            Polygon(corners, outward);
        }
    }
    // Without a bevel the three points of a corner coincide and the six faces already meet.
    if (b <= 0) {
        return;
    }
    // The cut edges: along each axis, four of them.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float su : {-1.0f, 1.0f}) {
            for (const float sv : {-1.0f, 1.0f}) {
                Vector3 signs[2];
                for (int end = 0; end < 2; ++end) {
                    signs[end][axis] = end == 0 ? -1.0f : 1.0f;
                    signs[end][u] = su;
                    signs[end][v] = sv;
                }
                // Two points on one face, then two on its neighbour in the opposite direction, so
                // that the strip is walked round its border.
                const Vector3 corners[] = {
                    on(u, signs[0].x, signs[0].y, signs[0].z), on(u, signs[1].x, signs[1].y, signs[1].z),
                    on(v, signs[1].x, signs[1].y, signs[1].z), on(v, signs[0].x, signs[0].y, signs[0].z)};
                Vector3 outward;
                outward[u] = su;
                outward[v] = sv;
                Polygon(corners, outward);
            }
        }
    }
    // The three low bits pick the signs of x, y and z: corner 5 is (+, -, +).
    for (int corner = 0; corner < 8; ++corner) {
        const float sx = corner & 1 ? 1.0f : -1.0f;
        const float sy = corner & 2 ? 1.0f : -1.0f;
        const float sz = corner & 4 ? 1.0f : -1.0f;
        const Vector3 corners[] = {on(0, sx, sy, sz), on(1, sx, sy, sz), on(2, sx, sy, sz)};
        Polygon(corners, {sx, sy, sz});
    }
}

void MeshBuilder::Cylinder(float radius, float height, int sides, float bevel) {
    const float half = height * 0.5f;
    const float b = std::clamp(bevel, 0.0f, std::min(radius, half));
    // Runs from the axis at the bottom to the axis at the top, since Lathe takes the right-hand
    // side of the profile as the outside.
    const Vector2 profile[] = {{0, -half},         {radius - b, -half}, {radius, -half + b},
                               {radius, half - b}, {radius - b, half},  {0, half}};
    Lathe(profile, sides);
}

void MeshBuilder::Lathe(std::span<const Vector2> profile, int sides) {
    // Fewer than three sides would enclose nothing.
    sides = std::max(sides, 3);
    const auto around = [&](Vector2 point, int step) {
        const float angle = kTau * static_cast<float>(step) / static_cast<float>(sides);
        return Vector3{point.x * std::cos(angle), point.y, point.x * std::sin(angle)};
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vector2 low = profile[i];
        const Vector2 high = profile[i + 1];
        // The profile's direction turned to the right: a segment that climbs faces away from the
        // axis, and one that runs outwards faces down.
        const Vector2 normal{high.y - low.y, low.x - high.x};
        // A segment on the axis sweeps out no surface.
        if (low.x <= 0 && high.x <= 0) {
            continue;
        }
        if (std::abs(high.y - low.y) < 1e-6f && (low.x <= 0 || high.x <= 0)) {
            // A flat cap: one polygon rather than a fan of slivers.
            const float r = std::max(low.x, high.x);
            std::vector<Vector3> cap;
            for (int step = 0; step < sides; ++step) {
                cap.push_back(around({r, low.y}, step));
            }
            Polygon(cap, {0, normal.y, 0});
            continue;
        }
        for (int step = 0; step < sides; ++step) {
            const Vector3 corners[] = {around(low, step), around(low, step + 1), around(high, step + 1),
                                       around(high, step)};
            // A flat side faces the angle halfway between its edges: with four sides, the first
            // spans 0 to 90 degrees and faces 45.
            const float middle = kTau * (static_cast<float>(step) + 0.5f) / static_cast<float>(sides);
            const Vector3 outward{normal.x * std::cos(middle), normal.y, normal.x * std::sin(middle)};
            // At the axis two of the four corners fall together, so a triangle is made that leaves
            // out the double.
            if (low.x <= 0) {
                const Vector3 triangle[] = {corners[0], corners[2], corners[3]};
                Polygon(triangle, outward);
            } else if (high.x <= 0) {
                const Vector3 triangle[] = {corners[0], corners[1], corners[2]};
                Polygon(triangle, outward);
            } else {
                Polygon(corners, outward);
            }
        }
    }
}

void MeshBuilder::Extrusion(std::span<const Vector2> given, float depth, float bevel) {
    if (given.size() < 3) {
        return;
    }
    std::vector<Vector2> outline(given.begin(), given.end());
    // Inset, Triangulate and the outward directions below all need an anticlockwise outline, so
    // one given clockwise is turned round first.
    if (SignedArea(outline) < 0) {
        std::reverse(outline.begin(), outline.end());
    }
    const float half = depth * 0.5f;
    // At half the depth the walls have no height left and are dropped by Polygon, and the two rims
    // meet.
    const float b = std::clamp(bevel, 0.0f, half);
    const std::vector<Vector2> cap = b > 0 ? Inset(outline, b) : outline;
    const std::size_t count = outline.size();
    const auto side = [&](const std::vector<Vector2>& ring, std::size_t i, float z) {
        // The modulo lets callers ask for corner i + 1 at the last edge.
        return Vector3{ring[i % count].x, ring[i % count].y, z};
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 edge = outline[(i + 1) % count] - outline[i];
        // The right of an edge is the outside: a bottom edge along (1, 0) gives (0, -1).
        const Vector3 outward{edge.y, -edge.x, 0};
        const Vector3 wall[] = {side(outline, i, -half + b), side(outline, i + 1, -half + b),
                                side(outline, i + 1, half - b), side(outline, i, half - b)};
        Polygon(wall, outward);
        if (b > 0) {
            for (const float end : {-1.0f, 1.0f}) {
                const Vector3 rim[] = {side(outline, i, end * (half - b)), side(outline, i + 1, end * (half - b)),
                                       side(cap, i + 1, end * half), side(cap, i, end * half)};
                // The wall's direction is as long as the edge, so adding that length along z makes
                // the hint lean by 45 degrees, like the rim, which goes in as far as it goes back.
                Polygon(rim, outward + Vector3{0, 0, end * edge.Magnitude()});
            }
        }
    }
    // The outline may be concave, which Polygon's fan can't cut, so it gets triangles. One set
    // serves both ends, as Polygon turns those that face the other way.
    const std::vector<int> triangles = Triangulate(cap);
    for (const float end : {-1.0f, 1.0f}) {
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vector3 triangle[] = {side(cap, triangles[t], end * half), side(cap, triangles[t + 1], end * half),
                                        side(cap, triangles[t + 2], end * half)};
            Polygon(triangle, {0, 0, end});
        }
    }
}

void MeshBuilder::Sphere(float radius, int rings, int segments) {
    // Two rings are the least that have a width between the poles.
    rings = std::max(rings, 2);
    std::vector<Vector2> profile;
    for (int ring = 0; ring <= rings; ++ring) {
        const float angle = std::numbers::pi_v<float> * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        // The poles are set to exactly zero, as the rounded cosine need not be, and Lathe closes
        // the ends only where x is not above zero. Four rings give -90, -45, 0, 45 and 90 degrees.
        profile.push_back({ring == 0 || ring == rings ? 0.0f : radius * std::cos(angle), radius * std::sin(angle)});
    }
    Lathe(profile, segments);
}

void MeshBuilder::Plane(float width, float length) {
    const float x = width * 0.5f;
    const float z = length * 0.5f;
    const Vector3 corners[] = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
    Polygon(corners, Vector3::Up());
}

void MeshBuilder::Grid(float width, float length, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    // One normal does for the whole flat sheet, so neighbouring cells can share vertices: 2 by 3
    // cells need 12.
    const Vector3 normal = placement.Inverse().Transposed().MultiplyVector(Vector3::Up()).Normalized();
    const auto first = static_cast<int>(positions.size());
    for (int row = 0; row <= cellsZ; ++row) {
        for (int col = 0; col <= cellsX; ++col) {
            const Vector3 local{width * (static_cast<float>(col) / static_cast<float>(cellsX) - 0.5f), 0.0f,
                                length * (static_cast<float>(row) / static_cast<float>(cellsZ) - 0.5f)};
            const Vector3 p = placement.MultiplyPoint3x4(local);
            positions.push_back(p);
            normals.push_back(normal);
            colors.push_back(color);
            surfaces.push_back(surface);
            uvs.push_back({p.x, p.z});
        }
    }
    const int across = cellsX + 1;
    for (int row = 0; row < cellsZ; ++row) {
        for (int col = 0; col < cellsX; ++col) {
            const int a = first + row * across + col;
            // With two cells in a row, across is 3 and the first cell gives 0, 3, 4 and 0, 4, 1.
            indices.insert(indices.end(), {a, a + across, a + across + 1, a, a + across + 1, a + 1});
        }
    }
}

void MeshBuilder::Quad(float width, float height) {
    const float x = width * 0.5f;
    const float y = height * 0.5f;
    const Vector3 corners[] = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    Polygon(corners, Vector3::Back());
}

void MeshBuilder::Append(const Mesh& mesh) {
    // The mesh's indices count from its own first vertex and are shifted by this: after 8
    // vertices, 0, 1, 2 become 8, 9, 10, or 8, 10, 9 under a mirror.
    const auto first = static_cast<int>(positions.size());
    const auto count = static_cast<std::size_t>(mesh.VertexCount());
    const Matrix4x4 normalMatrix = placement.Inverse().Transposed();
    const bool mirrored = placement.IsMirroring();
    for (std::size_t i = 0; i < count; ++i) {
        positions.push_back(placement.MultiplyPoint3x4(mesh.Vertices()[i]));
        // A stream is used only if it has an element for each vertex. Otherwise the normal points
        // up, the texture coordinates are zero, and the builder's current colour and surface fill
        // in, so that the lists stay equally long.
        normals.push_back(mesh.Normals().size() == count ? normalMatrix.MultiplyVector(mesh.Normals()[i]).Normalized()
                                                         : Vector3::Up());
        colors.push_back(mesh.Colors32().size() == count ? mesh.Colors32()[i] : color);
        uvs.push_back(mesh.Uvs(0).size() == count ? mesh.Uvs(0)[i] : Vector2::Zero());
        surfaces.push_back(mesh.Uvs(Mesh::kSurfaceChannel).size() == count ? mesh.Uvs(Mesh::kSurfaceChannel)[i]
                                                                           : surface);
    }
    const std::vector<int>& source = mesh.Triangles();
    for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        // A mirror turns the faces inside out unless their order is turned too.
        indices.insert(indices.end(), {first + source[i], first + source[mirrored ? i + 2 : i + 1],
                                       first + source[mirrored ? i + 1 : i + 2]});
    }
}

void MeshBuilder::WriteTo(Mesh& mesh) const {
    // Emptying the mesh first drops its old triangles and streams. The vertices must then come
    // before the triangles, as SetTriangles throws on an index without a vertex. The builder keeps
    // its lists, so it can write to several meshes.
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetNormals(normals);
    mesh.SetColors32(colors);
    mesh.SetUvs(0, uvs);
    mesh.SetUvs(Mesh::kSurfaceChannel, surfaces);
    mesh.SetTriangles(indices);
}

} // namespace sitework::engine
