// A trail of quads laid along points on a surface, such as the tracks that tyres leave in soft ground.
#include "world/meshes/procedural_mesh_builder.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/system/log.h"
#include "world/meshes/mesh_object_registry.h"
#include "world/shading/shader_ids.h"

#include <algorithm>

namespace sitework {

// Stores trail points in a ring and turns them into a quad mesh on demand. AddSegment writes a
// segment and marks the trail dirty; the registry's RebuildAll reaches Build through Rebuild,
// which makes the whole mesh again if anything was added. Segment numbers keep counting up, and
// Slot maps them into the ring, so number 512 overwrites number 0. Without a mesh object the
// constructor stops early and mesh stays null; segments can still be added, but Build makes
// nothing of them.
ProceduralMeshBuilder::ProceduralMeshBuilder(MeshObjectRegistry* registry, std::int32_t machineId,
                                             std::shared_ptr<Material> material, std::shared_ptr<Texture> texture) {
    for (TrailSegment& segment : segments) {
        segment = TrailSegment{};
    }
    meshObject = registry ? registry->GetOrCreate(*this, machineId) : Ref<GameObject>();
    if (!meshObject) {
        Log::Error("The trail of machine {} has no mesh object; it is not drawn", machineId);
        return;
    }
    const Ref<MeshFilter> filter = meshObject->GetComponent<MeshFilter>();
    // A mesh already on the filter is kept; otherwise an empty one is made for Build to fill.
    if (!filter->SharedMesh()) {
        filter->SetSharedMesh(std::make_shared<Mesh>());
    }
    mesh = filter->SharedMesh();
    const Ref<MeshRenderer> renderer = meshObject->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetShadowCastingMode(ShadowCastingMode::Off);
    const std::shared_ptr<Material>& own = renderer->GetMaterial();
    own->SetTexture(ShaderIds::mainTextureId, std::move(texture));
    own->SetVector(ShaderIds::tileTransformId, ShaderIds::TileTransform(true, 0, 0));
}

ProceduralMeshBuilder::~ProceduralMeshBuilder() {
    MeshObjectRegistry::Remove(*this);
}

int ProceduralMeshBuilder::AddSegment(int previous, Color32 color, Vector3 point, Vector3 normal, float alpha,
                                      float width) {
    const float a = std::min(alphaScale * alpha, 1.0f);
    // A refused segment takes no number and leaves the ring as it was. The -1 returned is also the
    // value of previous that starts a new trail.
    if (a < 0) {
        return -1;
    }
    TrailSegment& segment = segments[static_cast<std::size_t>(Slot(count))];
    segment.position = point + normal * kSurfaceLift;
    segment.normal = normal;
    segment.alpha = a;
    segment.previous = previous;
    segment.color = color;
    if (previous != -1) {
        // The previous number has to be above count - 512: an older one's slot already holds a
        // later segment, and count - 512 itself shares the slot just written.
        const TrailSegment& before = segments[static_cast<std::size_t>(Slot(previous))];
        // Moving along +x on flat ground gives side = (0, 0, 1); with a width of 0.3 the left
        // point lies 0.15 towards +z and the right point 0.15 towards -z.
        const Vector3 side = Vector3::Cross(segment.position - before.position, normal).Normalized();
        segment.leftPoint = segment.position + side * (width * 0.5f);
        segment.rightPoint = segment.position - side * (width * 0.5f);
        segment.side = Vector4(side.x, side.y, side.z, 1);
    }
    dirty = true;
    return count++;
}

void ProceduralMeshBuilder::Build() {
    if (!dirty) {
        ++framesClean;
        return;
    }
    framesClean = 0;
    dirty = false;
    if (!mesh) {
        return;
    }
    // Emptied first because the number of quads can shrink, and old triangles must not point past
    // the new vertices.
    mesh->Clear();
    const int slots = std::min(count, kRingSize);
    const int oldest = count - kRingSize;
    // A quad needs its previous segment still in the ring. With count 600, oldest is 88, so
    // previous must be 89 or more. The test for -1 is needed as well, because oldest is below -1
    // while the trail is short.
    auto live = [oldest](const TrailSegment& segment) { return segment.previous != -1 && segment.previous > oldest; };
    const auto quads = static_cast<std::size_t>(
        std::count_if(segments.begin(), segments.begin() + slots, [&](const TrailSegment& s) { return live(s); }));
    positions.assign(quads * 4, Vector3());
    colors.assign(quads * 4, Color32{});
    uvs.assign(quads * 4, Vector2());
    triangles.assign(quads * 6, 0);
    const float fadeLow = static_cast<float>(oldest);
    // With count 600 the fade runs from 0 at number 88 to 1 at number 344, so a previous of 216
    // gives 0.5. Up to 256 segments nothing has faded yet.
    const float fadeHigh = static_cast<float>(count - kFadeStart);
    std::size_t m = 0;
    for (int slot = 0; slot < slots; ++slot) {
        const TrailSegment& segment = segments[static_cast<std::size_t>(slot)];
        if (!live(segment)) {
            continue;
        }
        const TrailSegment& before = segments[static_cast<std::size_t>(Slot(segment.previous))];
        const std::size_t o = m * 4;
        positions[o] = before.leftPoint;
        positions[o + 1] = before.rightPoint;
        positions[o + 2] = segment.leftPoint;
        positions[o + 3] = segment.rightPoint;
        const float fade =
            fadeLow == fadeHigh
                ? 0.0f
                : std::clamp((static_cast<float>(segment.previous) - fadeLow) / (fadeHigh - fadeLow), 0.0f, 1.0f);
        auto faded = [fade](Color32 color, float alpha) {
            // Replaces the colour's own alpha. Fade and alpha both lie between 0 and 1, so the
            // product fits a byte; 0.5 * 1 * 255 = 127.5 is cut to 127.
            color.a = static_cast<std::uint8_t>(fade * alpha * 255.0f);
            return color;
        };
        colors[o] = colors[o + 1] = faded(before.color, before.alpha);
        colors[o + 2] = colors[o + 3] = faded(segment.color, segment.alpha);
        uvs[o] = uvLeft;
        uvs[o + 1] = uvRight;
        // The texture starts again at 0 on every quad. Each edge is measured by itself: 0.5 m
        // gives 1.5 repeats, and the outer edge of a bend gets more than the inner.
        uvs[o + 2] = Vector2(0, kTextureRepeat * (segment.leftPoint - before.leftPoint).Magnitude());
        uvs[o + 3] = Vector2(1, kTextureRepeat * (segment.rightPoint - before.rightPoint).Magnitude());
        const int v = static_cast<int>(o);
        // Wound so that both triangles face along the surface normal used for the side vector.
        const int quad[] = {v, v + 2, v + 1, v + 2, v + 3, v + 1};
        std::copy(std::begin(quad), std::end(quad), triangles.begin() + static_cast<std::ptrdiff_t>(m * 6));
        ++m;
    }
    mesh->SetVertices(positions);
    mesh->SetTriangles(triangles);
    mesh->SetColors32(colors);
    mesh->SetUvs(0, uvs);
    mesh->RecalculateNormals();
}

} // namespace sitework
