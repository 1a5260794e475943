/// A road or surface that a mission lays out to be worked, as a flat mesh on the ground: every vertex has a work state
/// (1, 2 or 3), shown by its colour and a small height offset, and the road work tool moves vertices from state to
/// state where it passes. The area counts the vertices that reached the target state (the mission's progress),
/// measures its area and the material it takes, draws itself with the highlight material while the highlight is on,
/// and once work has visibly begun on a paving area starts a particle effect over the worked part.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/spatial/spatial_tree.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sitework {

class AreaParticleEmitter;
class Material;
class Mesh;
class MeshFilter;

class WorkAreaMesh final : public ManagedBehaviour {
public:
    /// The three work states a vertex can be in.
    static constexpr std::int32_t kStateCount = 3;
    /// Metres that a vertex in state 2 lies below the mesh, and one in state 3 above it: a lane's base course waits
    /// under the edges and its asphalt stands a little over them.
    static constexpr float kState2Drop = 0.1f;
    static constexpr float kState3Rise = 0.04f;
    /// Metres that a vertex in state 1, a milled floor, lies below the mesh: under the base course that is spread
    /// onto it, so that the lane rises as the base course goes down and again as it is paved.
    static constexpr float kState1Drop = 0.12f;
    /// Within this of the mesh's outer x or z a vertex is on the edge, which never moves.
    static constexpr float kEdgeTolerance = 0.001f;
    /// Cubic metres of material for a square metre of a layer one metre thick.
    static constexpr float kMaterialPerCubicMetre = 0.112f;
    /// The effect starts once more than this share of the vertices are done.
    static constexpr float kEffectStartShare = 0.01f;
    /// Metres: the effect's box height.
    static constexpr float kEffectHeight = 0.5f;

    std::int32_t initialState = 2;
    std::int32_t targetState = 3;
    float layerThickness = 0.05f;
    Color stateColour1{0, 1, 0, 1};
    Color stateColour2{1, 0, 0, 1};
    Color stateColour3{0, 0, 1, 1};
    /// The colour of the target state; the highlight draws the area in it.
    Color targetColour{0, 0, 1, 1};
    /// The mesh's own colours stay when the whole area shows one state.
    bool keepMeshColours = false;
    /// Drawn over the area while the highlight is on.
    std::shared_ptr<Material> highlightMaterial;

    static void DescribeFields(FieldTable<WorkAreaMesh>& fields);

    using ManagedBehaviour::Init;
    /// Prepares the area once and sets every vertex to the initial state, then puts back the saved states as they
    /// were when there is one for every vertex. The volume per vertex.
    float Init(std::optional<std::span<const std::int32_t>> savedStates);
    /// Every vertex back to the initial state, the whole mesh shown in `shown` (state 3 for any other value).
    void ResetAndShow(std::int32_t shown);
    /// False, and nothing changes, when the move is not allowed.
    bool SetVertexState(std::int32_t index, std::int32_t newState);
    static bool CanChangeState(std::int32_t current, std::int32_t newState);
    Vector3 GetVertexWorldPosition(std::int32_t index) const;
    /// Square metres of the mesh's triangles seen from above.
    float ComputeArea() const;
    /// Square metres of a mesh's triangles seen from above.
    static float PlanArea(const Mesh& mesh);
    void RecomputeVolume() { volume = layerThickness * kMaterialPerCubicMetre * area; }
    void RecomputeVolumePerVertex();
    float ScaleAmount(float amount) const;
    /// The objective ends: no more uploads.
    void Stop();

    bool IsPrepared() const { return prepared; }
    bool IsActive() const { return active; }
    /// Done vertices over counted ones, 0 before any is counted.
    float GetProgress() const;
    std::int32_t GetDoneCount() const { return doneCount; }
    float GetArea() const { return area; }
    float GetVolume() const { return volume; }
    float GetVolumePerVertex() const { return volumePerVertex; }
    const std::vector<std::int32_t>& GetStates() const { return states; }
    const std::vector<Color32>& GetColours() const { return colours; }
    const std::vector<std::int32_t>& GetEdgeVertices() const { return edgeVertices; }
    const SpatialTree& GetVertexTree() const { return vertexTree; }
    Ref<AreaParticleEmitter> GetWorkEffect() const { return workEffect; }
    bool IsWorkEffectActive() const { return workEffectActive; }
    Vector3 GetEffectMin() const { return effectMin; }
    Vector3 GetEffectMax() const { return effectMax; }

    /// The indices of the vertices on the outer rectangle of the points, in x and z.
    static std::vector<std::int32_t> FindRectangleEdgeVertices(std::span<const Vector3> points);

protected:
    void OnManagedLateUpdate() override;

private:
    const Color& StateColour(std::int32_t state) const;
    const std::vector<Vector3>& Template(std::int32_t state) const;
    void GrowEffectBounds(float x, float z);
    /// Puts saved states back as they were, one for every vertex.
    void RestoreStates(std::span<const std::int32_t> saved);
    void Upload();

    bool prepared = false;
    std::int32_t doneCount = 0;
    std::int32_t countedVertices = 0;
    SpatialTree vertexTree;
    Ref<MeshFilter> meshFilter;
    std::shared_ptr<Mesh> mesh;
    /// The mesh's own points, taken at the first preparation; the states' templates are made from them.
    std::vector<Vector3> meshVertices;
    std::vector<Vector3> currentVertices;
    std::vector<Color32> colours;
    std::vector<std::int32_t> edgeVertices;
    std::vector<bool> isEdge;
    std::vector<std::int32_t> states;
    std::array<std::vector<Vector3>, kStateCount> templates;
    bool dirty = false;
    float area = 0;
    float volume = 0;
    float volumePerVertex = 0;
    std::int32_t vertexCount = 0;
    Ref<AreaParticleEmitter> workEffect;
    bool workEffectActive = false;
    Vector3 effectMin{9999, 0.5f, 9999};
    Vector3 effectMax{-9999, 0.5f, -9999};
    bool active = true;
};

} // namespace sitework
