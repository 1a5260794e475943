/// Bakes the shadows of a job site into its world cell's area texture: when a site's content changes in play (a job
/// is loaded or ended, a site switches to the scenery of another state), the cell is rendered from straight above
/// with the sun's shadows on and the picture written over the site's part of the cell's slice, so that a device that
/// draws without real-time shadows still sees the new buildings, heaps and machines shade the ground.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/containers/int_point.h"
#include "world/streaming/world_cell.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class Camera;
struct DrawOptions;
class GameObject;
class Light;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Texture2D;
class Transform;
template <class T>
class FieldTable;

/// The job site that a bake may replace alone: the place of the job under way.
struct BakeWorkArea {
    IntPoint cell;
    /// The plot's corners, as the site lies on the ground.
    std::array<Vector3, 4> corners;
    float height = 0;
    /// The ground tiles of the plot (25 m a side), by index.
    std::vector<IntPoint> tiles;
    /// The scenery and objects on the plot: what throws the shadows.
    Ref<GameObject> content;
};

/// The lamps that throw a pool of light on the ground: each with its object and its prefab kind.
struct BakeLamp {
    Ref<GameObject> object;
    std::int32_t kind = 0;
    bool ofOwner = false;
};

class AreaBaker {
public:
    static constexpr float kCellSize = kWorldCellSize;
    /// Metres round the site that its bake replaces too.
    static constexpr float kMargin = 25;
    /// The layer of the bake's draws, which only its camera sees.
    static constexpr int kBakeLayer = 31;

    static void DescribeFields(FieldTable<AreaBaker>& fields);

    /// The world cell that holds the point.
    static IntPoint CellOf(const Vector3& position) {
        return {static_cast<std::int32_t>(std::floor(position.x / kCellSize)),
                static_cast<std::int32_t>(std::floor(position.z / kCellSize))};
    }
    /// Where the current job lies; unset or empty, every bake replaces its whole cell.
    static void SetWorkAreaSource(std::function<std::optional<BakeWorkArea>()> source);
    static std::optional<BakeWorkArea> CurrentWorkArea();
    /// What stands on the cell's plots beside the job under way, such as the finished work of earlier jobs and of
    /// the site's stages: each root's meshes throw shadows (those on the ground layer take them).
    using SceneryList = std::vector<Ref<GameObject>>;
    static void SetCellScenerySource(std::function<SceneryList(IntPoint cell)> source);
    static SceneryList CellScenery(IntPoint cell);

    /// The rig (a plane and the camera above it) below the parent, and the ground material.
    void Create(Transform& parent, Ref<Light> sun);
    /// Queues the cell; one already queued, or any while baking is off, is left as it is.
    void Queue(IntPoint cell);
    /// A frame's step: one queued cell whose picture is resident, and none while an area file loads.
    void Step(const std::function<std::vector<BakeLamp>()>& lamps);
    /// Bakes the cell into the slice: the whole cell, or the current job's site and a margin round it.
    void Bake(IntPoint cell, int slice, const std::vector<BakeLamp>& lamps);
    /// Renders the cell from above, with shadows, into a texture of the area size.
    bool RenderTopDown(int x, int z, Texture2D& target, const std::vector<BakeLamp>& lamps);

    const std::vector<IntPoint>& GetQueue() const { return areaBakeQueue; }
    int GetBakesDone() const { return bakesDone; }
    void SetEnabled(bool enabled) { areaBakingEnabled = enabled; }

    /// The pixels of the cell (over 0 to `size`) that the rectangle covers; empty when it lies outside.
    struct PixelRect {
        int x0 = 0;
        int x1 = 0;
        int y0 = 0;
        int y1 = 0;
        bool IsEmpty() const { return x1 - x0 <= 0 || y1 - y0 <= 0; }
    };
    static PixelRect PixelsOf(IntPoint cell, Vector3 rectMin, Vector3 rectMax, int size);

private:
    /// Draws the meshes below the root for the bake camera: those on the ground layer take the shadows, the rest
    /// throw them.
    void DrawScenery(const GameObject& root, const DrawOptions& receiver) const;
    /// The streamed scenery of the cell: its ground takes the shadows, the rest throws them.
    void DrawCellEffects(int x, int z, const DrawOptions& receiver, const DrawOptions& caster) const;
    /// The plots of the cell: the job under way, its tiles and what stands on it, and what the other plots hold.
    void DrawPlots(IntPoint cell, const std::shared_ptr<Mesh>& planeMesh, const DrawOptions& receiver) const;
    /// The pools of light under the lamps.
    void DrawLampPools(const std::vector<BakeLamp>& lamps, const MaterialPropertyBlock& properties) const;
    /// Renders what was drawn for the bake camera and reads it back into the texture.
    void RenderInto(Texture2D& target);

    bool areaBakingEnabled = true;
    bool useCopyTexture = true;
    /// Kinds of scenery that a bake leaves out: what floats over the ground, and the far view.
    std::vector<std::int32_t> bakeSkippedKinds{18, 57};
    /// Kinds of scenery that are ground: they take the shadows and throw none. Every other kind throws them.
    std::vector<std::int32_t> bakeGroundKinds{16, 17, 25, 27, 28, 29, 31, 32, 33, 41, 42, 44, 45, 46, 47, 50, 53};
    Vector3 bakeLightEuler{50, -30, 0};
    /// The rig stands this far above the plain of the town.
    float bakeBaseHeight = 32;
    std::shared_ptr<Material> bakeGroundMaterial;
    std::shared_ptr<Material> bakeShadowCasterMaterial;
    std::shared_ptr<Material> propLightMaterial;
    std::shared_ptr<Mesh> propLightMeshA;
    std::shared_ptr<Mesh> propLightMeshB;

    std::vector<IntPoint> areaBakeQueue;
    int areaBakeCursor = 0;
    int bakesDone = 0;
    Ref<Transform> bakePlane;
    Ref<Camera> bakeCamera;
    Ref<Light> sunLight;
};

} // namespace sitework
