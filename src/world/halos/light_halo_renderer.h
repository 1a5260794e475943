/// Draws every `LightHalo` of one atlas as a single dynamic mesh: one textured quad per element, laid out in the space
/// of a dedicated halo camera that looks at the origin and draws over the game's picture. It keeps the list of
/// halos, spreads their occlusion rays over physics steps, and drops halos that stay unseen from the mesh until they
/// are seen again. The game camera calls `Render` once it has moved in each frame.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/manager.h"
#include "world/halos/viewed_machine_occlusion.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class Camera;
class LightHalo;
class LightHaloAtlas;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Transform;
struct LightHaloElement;

class LightHaloRenderer final : public Manager<LightHaloRenderer> {
public:
    /// One element of a listed halo, by position in its list, so that a halo gone since the rebuild is noticed.
    struct ElementSlot {
        Ref<LightHalo> halo;
        std::size_t index = 0;
    };

    bool logCulling = true;
    std::shared_ptr<LightHaloAtlas> atlas;
    std::vector<Ref<LightHalo>> halos;
    std::vector<ElementSlot> elements;
    Ref<Camera> gameCamera;
    Ref<Transform> gameCameraTransform;
    Ref<Camera> haloCamera;
    bool cullDimQuads = true;
    /// Bytes: a quad whose alpha, or whose red, green and blue summed, falls below this is collapsed.
    std::int32_t dimThreshold = 1;
    bool previewColours = false;
    bool dirty = false;
    bool timedCulling = true;
    /// Seconds a halo may stay unseen before it is culled.
    std::int32_t cullDelay = 5;
    /// Culled halos that together ask for a rebuild.
    std::int32_t cullRebuildCount = 5;
    bool reviveRequested = false;
    float reviveTimer = 0;
    /// Seconds: revived halos are taken in again at most this often.
    float reviveInterval = 0.3f;
    bool depthPerElement = false;
    float depthFactor = 0.2f;
    bool keepDepth = false;
    Vector3 cameraPosition;
    std::int32_t occlusionTestsPerPass = 15;
    /// Seconds of unscaled time, for the timed culling.
    float cullClock = 0;
    /// The drawn parts of the viewed machine, kept from one halo's test to the next.
    ViewedMachineOcclusion viewedMachine;

    void AddHalo(LightHalo& halo);
    void RemoveHalo(const LightHalo& halo);
    void SetCamera(Ref<Camera> camera);
    void SetVisible(bool visible);
    /// The frame's halos: places them and uploads the mesh. Called by the game camera after it moved.
    void Render();
    void RunOcclusionPass();
    void Maintain();
    void RebuildElements();
    void CreateMeshes();
    void RecreateMaterial();
    void FindHalos();
    void RefindHalos();
    /// Places, fades and culls the halos and writes the vertex and colour arrays.
    void UpdateGeometry();

    const std::shared_ptr<Mesh>& CurrentMesh() const { return currentMesh; }
    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<Color32>& Colors() const { return colors; }
    /// The next halo that the occlusion pass tests; shared by all renderers.
    static std::size_t OcclusionCursor();

    static void DescribeFields(FieldTable<LightHaloRenderer>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    /// The upkeep runs from each game's start (and the menu's) until the game is left (`Deactivate`).
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    void Setup();
    void EnsureChildObject();
    void SwapAndUpload();
    void UpdateHalo(LightHalo& halo, float dt, float time);
    /// Where an element stands on the line from the halo through the screen's centre, and how it is turned; `p` is the
    /// halo's point in the halo camera's world.
    void PlaceElement(LightHaloElement& e, Vector3 p, float time) const;
    void UpdateCulling();
    void WriteQuads();
    void Subscribe();
    void Unsubscribe();

    Ref<Transform> childTransform;
    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> meshA;
    std::shared_ptr<Mesh> meshB;
    std::shared_ptr<Mesh> currentMesh;
    bool useMeshA = false;
    bool subscribed = false;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<int> triangles;
};

} // namespace sitework
