/// A trail of quads laid along points on a surface, such as the tracks that tyres leave in soft ground. It keeps the
/// last 512 segments in a ring; older ones fade out as the ring wraps round them. Its mesh lives on an object of the
/// world's mesh registry, which rebuilds it once a frame after a segment was added.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "world/meshes/rebuildable_mesh.h"
#include "world/meshes/trail_segment.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class GameObject;
class Material;
class Mesh;
class MeshObjectRegistry;
class Texture;

class ProceduralMeshBuilder final : public RebuildableMesh {
public:
    static constexpr int kRingSize = 512;
    /// Segments are lifted this far off their surface, in metres, so that they never flicker in it.
    static constexpr float kSurfaceLift = 0.07f;
    /// Quads fade from this age on, in segments.
    static constexpr int kFadeStart = kRingSize / 2;
    /// How many times the texture repeats along a metre of trail.
    static constexpr float kTextureRepeat = 3;

    bool enabled = true;
    float alphaScale = 1;

    /// Registers with `registry` under the machine's record id; a builder that finds none draws nothing.
    ProceduralMeshBuilder(MeshObjectRegistry* registry, std::int32_t machineId, std::shared_ptr<Material> material,
                          std::shared_ptr<Texture> texture);
    /// Leaves the registry, which would otherwise rebuild a builder that is gone.
    ~ProceduralMeshBuilder() override;

    /// The new segment's number, or -1 when its alpha is below 0. A segment that continues `previous` gets its edge
    /// points across the line from that one, `width` apart.
    int AddSegment(int previous, Color32 color, Vector3 point, Vector3 normal, float alpha, float width);
    void Build();

    bool IsActive() const override { return enabled; }
    void Rebuild() override { Build(); }

    int Count() const { return count; }
    int FramesClean() const { return framesClean; }
    const TrailSegment& Segment(int number) const { return segments[static_cast<std::size_t>(Slot(number))]; }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    Ref<GameObject> MeshObject() const { return meshObject; }

private:
    static int Slot(int number) { return ((number % kRingSize) + kRingSize) % kRingSize; }

    std::array<TrailSegment, kRingSize> segments{};
    bool dirty = false;
    int framesClean = 0;
    int count = 0;
    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    Ref<GameObject> meshObject;
    std::shared_ptr<Mesh> mesh;
    Vector2 uvLeft{0, 0};
    Vector2 uvRight{1, 0};
};

} // namespace sitework
