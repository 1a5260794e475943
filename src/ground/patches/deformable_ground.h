/// A patch of ground surface that machines fill by dumping material onto it: a mission places it from a prefab and
/// watches how full it is. Its mesh's vertex heights are its fill; a hit raises the vertices round the hit point up to
/// a limit, spreading along the mesh's edges, and the patch redraws and rebuilds its collider once a frame when they
/// changed. Finished, the deformed surface gives way to a finished-surface object.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/spatial/spatial_tree.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sitework {

class GameObject;
class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class Transform;

class DeformableGround final : public ManagedBehaviour {
public:
    /// The layer of a patch's collider, which the material's carriers hit.
    static constexpr int kPatchLayer = PhysicsLayer::PourTarget;
    /// Steps along the mesh's edges that one raise reaches at most.
    static constexpr std::int32_t kMaxSpreadDepth = 14;
    /// Squared distance below which two vertices are one welded point.
    static constexpr float kCoincidenceSquared = 0.001f;
    /// What each neighbour of a full vertex gets, with and without `spreadMode`.
    static constexpr float kOverflowSpread = 0.03f;
    static constexpr float kOverflow = 0.01f;
    /// Per step of depth, the share of a spread raise.
    static constexpr float kSpreadStep = 0.001f;

    // Content.

    /// Holds the meshes that are combined into the patch; destroyed once they are.
    Ref<GameObject> sourceObject;
    /// Shown when the patch is finished.
    Ref<GameObject> finishedObject;
    std::shared_ptr<Material> material;
    /// Every raise also spreads a little to the neighbours, and a full vertex spills more.
    bool spreadMode = false;
    /// Local units: the height a vertex can be raised to.
    float maxHeight = 0.15f;
    /// Local units: the reach of one raise round its first vertex, on the ground plane.
    float radius = 1.5f;

    static void DescribeFields(FieldTable<DeformableGround>& fields);

    /// Builds the patch's mesh and collider and places it under the parent at the local pose.
    void Setup(Ref<Transform> parent, const Vector3& position, const Quaternion& rotation);
    /// Raises the surface round the vertex nearest to the world point; the height added, 0 when none was.
    float ApplyAt(const Vector3& point, float amount);
    /// Filled amount over capacity.
    float GetFillRatio() const;
    void SetAllHeights(float value);
    /// One value per vertex, appended.
    void SaveHeights(std::vector<float>& into) const;
    /// One value per vertex from `index` on, which then moves past them. A list too short is logged and changes
    /// nothing.
    void RestoreHeights(const std::vector<float>& from, std::size_t& index);
    /// The finished surface shows instead of the patch, which stops updating.
    void Finish(bool done);

    float GetArea() const { return area; }
    /// Cubic metres when every point stands at its limit.
    float GetFullVolume() const { return maxHeight * area; }
    float GetVolumePerVertex() const {
        return vertexCount > 0 ? maxHeight * area / static_cast<float>(vertexCount) : 0.0f;
    }
    float GetAreaPerVertex() const { return vertexCount > 0 ? area / static_cast<float>(vertexCount) : 0.0f; }
    double GetCapacity() const { return capacity; }
    double GetFilledAmount() const { return filledAmount; }
    std::int32_t GetVertexCount() const { return vertexCount; }
    float GetHeight(std::int32_t vertex) const { return vertices[static_cast<std::size_t>(vertex)].y; }
    bool IsInitialised() const { return initialised; }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }

    static bool IsWithin(const Vector3& a, const Vector3& b, float squaredDistance);

    void UnsubscribeAll() override;

private:
    void OnManagedLateUpdate() override;
    float Raise(std::int32_t vertex, std::int32_t origin, std::int32_t depth, float amount);
    void SetHeight(std::int32_t vertex, float height);
    std::int32_t FindNearest(const Vector3& point) const;
    /// The vertex is alone, or the lowest of its welded copies.
    bool IsFirstCopy(std::int32_t vertex) const;
    /// The source object's meshes become the patch's one mesh, and the source object goes.
    void CombineSourceMeshes();
    /// The vertices that stand on one point, each with the others there.
    void FindCoincidentVertices();
    /// Each vertex's neighbours: the other corners of its triangles and its welded copies.
    void FindNeighbours();
    /// The patch draws its mesh and collides with it, on the patches' layer.
    void ShowAndCollide();
    void ComputeArea();

    float heightLimit = 0.15f;
    float radiusSquared = 2.25f;
    double filledAmount = 0.0;
    double capacity = 0.0;
    Ref<MeshFilter> patchFilter;
    Ref<MeshCollider> patchCollider;
    std::shared_ptr<Mesh> mesh;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> neighbours;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> coincident;
    std::vector<Vector3> vertices;
    /// The vertices in the world, where hits are found.
    std::vector<Vector3> worldVertices;
    SpatialTree spatialIndex;
    std::unordered_set<std::int32_t> visited;
    bool dirty = false;
    float area = 0.0f;
    std::int32_t vertexCount = 0;
    bool initialised = false;
};

} // namespace sitework
