// Draws tyre marks on the ground as one mesh of quads in world space: each wheel adds points to its own strip,
// neighbouring points are joined by a quad of the tyre's width, and the oldest part of a ring buffer fades out before
// it is reused, so that the marks on the ground are bounded and nothing is allocated after start.
#include "vehicle/effects/ground_marks_renderer.h"

#include "engine_api/math/color.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/math_ex.h"

#include <algorithm>

namespace sitework {

namespace {
// Keeps the ring sizes above zero, as they serve as divisors for every slot.
constexpr std::int32_t kLeastMarks = 10;

std::uint8_t AlphaByte(float alpha) {
    // Adding a half rounds to the nearest step: 0.5 becomes 128.
    return static_cast<std::uint8_t>(Mathf::Clamp01(alpha) * 255 + 0.5f);
}
} // namespace

// `maxMarks`, `uvMargin` and `material` are read once, in `Prepare`, and later changes to them
// have no effect. The others are read with each mark, or with each fade for `fadeFraction`.
void GroundMarksRenderer::DescribeFields(FieldTable<GroundMarksRenderer>& fields) {
    fields.Add("mode", &GroundMarksRenderer::mode);
    fields.Add("pressureGain", &GroundMarksRenderer::pressureGain);
    fields.Add("maxMarks", &GroundMarksRenderer::maxMarks);
    fields.Add("minDistance", &GroundMarksRenderer::minDistance);
    fields.Add("groundOffset", &GroundMarksRenderer::groundOffset);
    fields.Add("uvMargin", &GroundMarksRenderer::uvMargin);
    fields.Add("fadeFraction", &GroundMarksRenderer::fadeFraction);
    fields.Add("material", &GroundMarksRenderer::material);
}
SITEWORK_COMPONENT(GroundMarksRenderer);

void GroundMarksRenderer::Start() {
    Prepare();
}

// Runs once, from whichever of `Start`, `AddMark` or `Clear` comes first, so a wheel may lay marks
// before `Start`.
void GroundMarksRenderer::Prepare() {
    if (prepared) {
        return;
    }
    prepared = true;
    // Mark positions are in world space and go into the mesh unchanged, so the object must sit at
    // the origin without rotation.
    GetTransform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter) {
        filter = &GetGameObject().AddComponent<MeshFilter>();
    }
    // A renderer already on the object keeps its own material and shadow setting.
    if (!GetComponent<MeshRenderer>()) {
        MeshRenderer& renderer = GetGameObject().AddComponent<MeshRenderer>();
        renderer.SetShadowCastingMode(ShadowCastingMode::Off);
        renderer.SetSharedMaterial(material);
    }
    maxMarks = std::max(maxMarks, kLeastMarks);
    quadCapacity = maxMarks;
    // Twice as many points as quads, because the first point of each strip makes no quad.
    pointCapacity = 2 * maxMarks;
    points.assign(static_cast<std::size_t>(pointCapacity), {});
    const auto corners = static_cast<std::size_t>(4 * quadCapacity);
    vertices.assign(corners, Vector3::Zero());
    normals.assign(corners, Vector3::Up());
    tangents.assign(corners, Vector4{1, 0, 0, 1});
    colors.assign(corners, Color32{0, 0, 0, 0});
    uvs.resize(corners);
    triangles.resize(static_cast<std::size_t>(6 * quadCapacity));
    intensities.assign(static_cast<std::size_t>(quadCapacity), {0.0f, 0.0f});
    const float m = uvMargin;
    // Texture coordinates and triangles depend only on the slot, so they are written once here.
    // Corners run start left, start right, end left, end right; slot 1 gets the triangles 4, 6, 5
    // and 6, 7, 5.
    for (int k = 0; k < quadCapacity; ++k) {
        const auto v = static_cast<std::size_t>(4 * k);
        uvs[v] = {0, m};
        uvs[v + 1] = {1, m};
        uvs[v + 2] = {0, 1 - m};
        uvs[v + 3] = {1, 1 - m};
        const auto t = static_cast<std::size_t>(6 * k);
        const int base = 4 * k;
        const int order[] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
        std::copy(std::begin(order), std::end(order), triangles.begin() + static_cast<std::ptrdiff_t>(t));
    }
    mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);
    mesh->SetColors32(colors);
    mesh->SetUvs(0, uvs);
    mesh->SetTriangles(triangles);
    filter->SetSharedMesh(mesh);
}

// Returns the index to pass in as `previousIndex` for the next point of the strip; a negative one
// begins a new strip. Indices keep counting up and only their remainder picks the slot. A result
// of -1 means that no mark was laid and the strip ends.
std::int32_t GroundMarksRenderer::AddMark(std::int32_t previousIndex, const Vector3& position, const Vector3& normal,
                                          float pressure, float slip, float width) {
    Prepare();
    if (!IsActiveAndEnabled() || pointCapacity == 0) {
        return -1;
    }
    // Maps a gain of -1 to 1 onto a bias of 0 to 1, with 0 at 0.5.
    const float g = MathEx::Bias(cache, Mathf::Clamp01(pressure), pressureGain * 0.5f + 0.5f);
    float intensity = 0;
    if (mode == static_cast<std::int32_t>(Mode::PressureAndSlip)) {
        intensity = g * slip;
    } else if (mode == static_cast<std::int32_t>(Mode::PressureOnly)) {
        intensity = g;
    } else {
        return -1;
    }
    // Clamped after the product, so a slip above 1 can make up for low pressure.
    intensity = Mathf::Clamp01(intensity);
    if (intensity <= 0) {
        return -1;
    }
    // Lifted off the ground along the normal so that the marks do not flicker against the surface.
    const Vector3 p = position + normal * groundOffset;
    // Too close to the last point: the same index goes back, so the distance keeps growing from
    // that point until it is far enough for a new one.
    if (previousIndex >= 0 &&
        Vector3::Distance(points[static_cast<std::size_t>(previousIndex % pointCapacity)].position, p) < minDistance) {
        return previousIndex;
    }
    TireMarkSection& point = points[static_cast<std::size_t>(pointCounter % pointCapacity)];
    point = {.position = p, .normal = normal, .intensity = intensity, .previous = previousIndex};
    // The previous point must still be in the ring. With 20 slots and a counter of 23, index 3
    // shares the slot just written, so only indices from 4 up can be joined.
    if (previousIndex >= 0 && previousIndex > pointCounter - pointCapacity) {
        TireMarkSection& before = points[static_cast<std::size_t>(previousIndex % pointCapacity)];
        // Travel along +z on level ground gives -x, so a width of 0.4 puts the left edge 0.2
        // towards -x.
        const Vector3 across = Vector3::Cross(p - before.position, normal).Normalized();
        const Vector3 d = across * (width * 0.5f);
        point.left = p + d;
        point.right = p - d;
        point.tangent = Vector4{across.x, across.y, across.z, 1};
        // The first point of a strip had no direction when it was laid, so it takes its edges from
        // the first quad that leaves it.
        if (before.previous < 0) {
            before.tangent = point.tangent;
            before.left = before.position + d;
            before.right = before.position - d;
        }
        AddQuad(before, point);
    }
    return pointCounter++;
}

// Once the ring is full, the new quad overwrites the oldest one.
void GroundMarksRenderer::AddQuad(const TireMarkSection& from, const TireMarkSection& to) {
    const auto k = static_cast<std::size_t>(quadCounter % quadCapacity);
    const std::size_t v = 4 * k;
    vertices[v] = from.left;
    vertices[v + 1] = from.right;
    vertices[v + 2] = to.left;
    vertices[v + 3] = to.right;
    normals[v] = normals[v + 1] = from.normal;
    normals[v + 2] = normals[v + 3] = to.normal;
    tangents[v] = tangents[v + 1] = from.tangent;
    tangents[v + 2] = tangents[v + 3] = to.tangent;
    colors[v] = colors[v + 1] = Color32{0, 0, 0, AlphaByte(from.intensity)};
    colors[v + 2] = colors[v + 3] = Color32{0, 0, 0, AlphaByte(to.intensity)};
    // The intensities are kept apart from the colours because fading overwrites the alphas.
    intensities[k] = {from.intensity, to.intensity};
    // Left at zero, the unused corners would stretch the mesh bounds to the world origin. This
    // also applies to the first quad after `Clear`.
    if (quadCounter == 0) {
        // Quads not written yet collapse onto the first point.
        std::fill(vertices.begin() + 4, vertices.end(), vertices[0]);
    }
    ++quadCounter;
    dirty = true;
}

// Gives the alpha as last written, fading included. Before `Prepare` there are no colours and the
// result is 0.
float GroundMarksRenderer::GetQuadAlpha(std::int32_t slot, bool end) const {
    const auto v = static_cast<std::size_t>(4 * (slot % std::max(quadCapacity, 1)));
    return v < colors.size() ? static_cast<float>(colors[v + (end ? 2 : 0)].a) / 255.0f : 0.0f;
}

// Fading follows the number of quads laid and not the time, so marks stay as they are while no
// wheel adds any.
void GroundMarksRenderer::LateUpdate() {
    if (!dirty || !mesh) {
        return;
    }
    dirty = false;
    const auto fading = static_cast<std::int32_t>(static_cast<float>(quadCapacity) * fadeFraction);
    if (fading >= 1) {
        // Free slots count as the most faded part of the band. With 100 slots and a band of 25, 90
        // quads leave 10 free and the oldest quad starts at 10/25; up to 75 quads nothing fades.
        const std::int32_t empty = quadCounter < quadCapacity ? quadCapacity - quadCounter : 0;
        // The oldest quad: slot 0 until the ring is full, then the one to be overwritten next,
        // such as 30 after 130 quads of 100.
        std::int32_t slot = std::max(quadCounter - quadCapacity, 0) % quadCapacity;
        const auto n = static_cast<float>(fading);
        for (std::int32_t i = empty; i < fading; ++i) {
            // Starting from the stored intensity keeps repeated fades from compounding.
            const auto [start, finish] = intensities[static_cast<std::size_t>(slot)];
            const auto v = static_cast<std::size_t>(4 * slot);
            const std::uint8_t a = AlphaByte(static_cast<float>(i) / n * start);
            const std::uint8_t b = AlphaByte(1 / n + static_cast<float>(i) / n * finish);
            colors[v].a = colors[v + 1].a = a;
            colors[v + 2].a = colors[v + 3].a = b;
            slot = (slot + 1) % quadCapacity;
        }
    }
    // Each stream is compared with what the mesh holds, and only the changed stretch of it is sent: the new quad's
    // corners, and the alphas of the fading band. Setting the positions measures the bounds again.
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);
    mesh->SetColors32(colors);
}

// Does nothing while disabled. All corners at one spot draw nothing, whatever their alpha. The
// points are not wiped and the counting starts again, so callers must drop the indices they hold
// and begin new strips with -1.
void GroundMarksRenderer::Clear() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    Prepare();
    pointCounter = 0;
    quadCounter = 0;
    std::fill(vertices.begin(), vertices.end(), Vector3::Zero());
    if (mesh) {
        mesh->SetVertices(vertices);
    }
    dirty = true;
}

} // namespace sitework
