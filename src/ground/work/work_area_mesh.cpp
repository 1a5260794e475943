// A road or surface that a mission lays out to be worked, as a flat mesh on the ground: every vertex has a work state
// (1, 2 or 3), shown by its colour and a small height offset, and the road work tool moves vertices from state to state
// where it passes.
#include "ground/work/work_area_mesh.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile_manager.h"
#include "world/effects/area_particle_emitter.h"
#include "world/highlight/highlight_view.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

const PropertyId kHighlightColourId("color");
// States count from 1 while the template array counts from 0; subtracting this turns one into the
// other.
constexpr std::int32_t kFirstState = 1;
constexpr std::int32_t kPavedState = 3;

} // namespace

void WorkAreaMesh::DescribeFields(FieldTable<WorkAreaMesh>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("initialState", &WorkAreaMesh::initialState);
    fields.Add("targetState", &WorkAreaMesh::targetState);
    fields.Add("layerThickness", &WorkAreaMesh::layerThickness);
    fields.Add("stateColour1", &WorkAreaMesh::stateColour1);
    fields.Add("stateColour2", &WorkAreaMesh::stateColour2);
    fields.Add("stateColour3", &WorkAreaMesh::stateColour3);
    fields.Add("keepMeshColours", &WorkAreaMesh::keepMeshColours);
    fields.Add("highlightMaterial", &WorkAreaMesh::highlightMaterial);
}

// Allowed moves are 1 to 2, 2 to 3, and from 3 back to 1 or 2. Going from 1 to 3 takes two calls,
// and 2 cannot return to 1 directly. A move to the state already held is refused, which
// SetVertexState needs for its count.
bool WorkAreaMesh::CanChangeState(std::int32_t current, std::int32_t newState) {
    switch (newState) {
    case 1: return current == 3;
    case 2: return current == 1 || current == 3;
    case 3: return current == 2;
    default: return false;
    }
}

const Color& WorkAreaMesh::StateColour(std::int32_t state) const {
    switch (state) {
    case 1: return stateColour1;
    case 2: return stateColour2;
    default: return stateColour3;
    }
}

// An unknown state falls back to the paved grid, as StateColour falls back to the third colour:
// state 7 reads slot 2, so the array is never overrun.
const std::vector<Vector3>& WorkAreaMesh::Template(std::int32_t state) const {
    const std::int32_t shown = state >= kFirstState && state <= kStateCount ? state : kPavedState;
    return templates[static_cast<std::size_t>(shown - kFirstState)];
}

// Finds the vertices on the bounding rectangle in x and z, ignoring height. It suits a rectangle
// aligned with the mesh's own axes; of one turned within the mesh, only vertices near the extremes
// would match.
std::vector<std::int32_t> WorkAreaMesh::FindRectangleEdgeVertices(std::span<const Vector3> points) {
    std::vector<std::int32_t> edges;
    if (points.empty()) {
        return edges;
    }
    float minX = points[0].x;
    float maxX = points[0].x;
    float minZ = points[0].z;
    float maxZ = points[0].z;
    for (const Vector3& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        if (std::fabs(p.x - minX) < kEdgeTolerance || std::fabs(p.x - maxX) < kEdgeTolerance ||
            std::fabs(p.z - minZ) < kEdgeTolerance || std::fabs(p.z - maxZ) < kEdgeTolerance) {
            edges.push_back(static_cast<std::int32_t>(i));
        }
    }
    return edges;
}

// Prepares the area for work and returns the volume that one vertex stands for. It may be called
// again: the mesh is read only the first time, while states, counts and templates are rebuilt on
// each call.
float WorkAreaMesh::Init(std::optional<std::span<const std::int32_t>> savedStates) {
    if (targetState >= kFirstState && targetState <= kStateCount) {
        targetColour = StateColour(targetState);
    }
    if (!prepared) {
        meshFilter = GetComponent<MeshFilter>();
        // A mesh without a filter is a mistake of the prefab: the dereference throws and is logged.
        mesh = meshFilter->GetMesh();
        // The untouched heights are kept apart, because Upload later overwrites the mesh with
        // shifted ones.
        meshVertices = mesh->Vertices();
        currentVertices = meshVertices;
        std::vector<Vector3> world = currentVertices;
        for (Vector3& point : world) {
            point = GetTransform().TransformPoint(point);
        }
        vertexCount = static_cast<std::int32_t>(currentVertices.size());
        // The mesh's colours are usable only with exactly one per vertex; otherwise the list is
        // made at the right size, since SetVertexState writes to it by vertex index.
        colours = keepMeshColours && mesh->Colors32().size() == currentVertices.size()
                      ? mesh->Colors32()
                      : std::vector<Color32>(currentVertices.size());
        vertexTree = SpatialTree::Build(world);
    }
    if (const Ref<GroundTileManager> channel = GroundTileManager::Instance()) {
        SubscribeLateUpdate(Ref<ILateUpdateChannel>(channel.Get()));
    }
    active = true;
    doneCount = 0;

    const std::size_t count = currentVertices.size();
    states.assign(count, initialState);
    // On a repeated call these vertices may carry shifted heights, which does not matter because
    // only x and z are compared.
    edgeVertices = FindRectangleEdgeVertices(currentVertices);
    isEdge.assign(count, false);
    for (const std::int32_t edge : edgeVertices) {
        isEdge[static_cast<std::size_t>(edge)] = true;
    }
    // From the mesh as it was made, not as it is shown: an area prepared again would sink or rise further each time.
    for (auto& grid : templates) {
        grid = meshVertices;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Edge vertices keep their height in all three grids, so the rim stays put while the
        // inside sinks or rises.
        if (!isEdge[i]) {
            templates[0][i].y -= kState1Drop;
            templates[1][i].y -= kState2Drop;
            templates[2][i].y += kState3Rise;
        }
    }
    // Counted anew on every preparation, so that an area prepared twice still counts each vertex once.
    countedVertices = static_cast<std::int32_t>(count);

    ResetAndShow(initialState);
    // Restoring has to follow the reset, which would overwrite it. A saved list of another length
    // is ignored as a whole, since its entries could not be matched to vertices.
    if (savedStates && !savedStates->empty() && savedStates->size() == count) {
        RestoreStates(*savedStates);
    }
    area = ComputeArea();
    volume = area * (layerThickness * kMaterialPerCubicMetre);
    RecomputeVolumePerVertex();
    prepared = true;
    // Restored states changed vertices and colours after the upload in ResetAndShow, so the next
    // late update must send them again.
    dirty = true;
    return volumePerVertex;
}

void WorkAreaMesh::RestoreStates(std::span<const std::int32_t> saved) {
    // A saved state is what the vertex was, not a move: it is put back as it stands, whatever the transition table
    // allows from the initial state. A value that is no state leaves the vertex as it starts.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const std::int32_t state = saved[i];
        // A vertex already in its saved state needs no change to its height or colour.
        if (state < kFirstState || state > kStateCount || state == states[i]) {
            continue;
        }
        states[i] = state;
        if (!isEdge[i]) {
            currentVertices[i] = Template(state)[i];
        }
        colours[i] = Color32(StateColour(state));
        if (state == targetState) {
            ++doneCount;
        }
    }
}

// The argument picks only the look; the states always return to the initial one. The done count is
// not touched, so Init zeroes it beforehand.
void WorkAreaMesh::ResetAndShow(std::int32_t shown) {
    std::fill(states.begin(), states.end(), initialState);
    currentVertices = Template(shown);
    if (!keepMeshColours) {
        std::fill(colours.begin(), colours.end(), Color32(StateColour(shown)));
    }
    Upload();
}

bool WorkAreaMesh::SetVertexState(std::int32_t index, std::int32_t newState) {
    const auto i = static_cast<std::size_t>(index);
    // A negative index becomes a huge unsigned one and fails the same range check.
    if (i >= states.size() || !CanChangeState(states[i], newState)) {
        return false;
    }
    // Only notes the change, so many vertices moved in one frame cost a single upload in the late
    // update.
    dirty = true;
    GrowEffectBounds(currentVertices[i].x, currentVertices[i].z);
    // A vertex can't arrive at a state it already has, so it is never counted twice; leaving the
    // target state takes it off again.
    if (newState == targetState) {
        ++doneCount;
    } else if (states[i] == targetState && doneCount > 0) {
        --doneCount;
    }
    states[i] = newState;
    if (!isEdge[i]) {
        currentVertices[i] = Template(newState)[i];
    }
    colours[i] = Color32(StateColour(newState));
    return true;
}

// The index is not checked, so the caller must pass a valid one. The transform is applied at the
// time of the call.
Vector3 WorkAreaMesh::GetVertexWorldPosition(std::int32_t index) const {
    return GetTransform().TransformPoint(currentVertices[static_cast<std::size_t>(index)]);
}

float WorkAreaMesh::ComputeArea() const {
    return mesh ? PlanArea(*mesh) : 0;
}

// Sums the triangles as seen from above, so slopes and the state offsets do not alter the area.
// Corners (0, 0), (4, 0) and (0, 3) give a cross product of 12 and an area of 6. The absolute
// value makes the winding irrelevant.
float WorkAreaMesh::PlanArea(const Mesh& mesh) {
    const std::vector<Vector3>& points = mesh.Vertices();
    const std::vector<int>& triangles = mesh.Triangles();
    float sum = 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3& a = points[static_cast<std::size_t>(triangles[t])];
        const Vector3& b = points[static_cast<std::size_t>(triangles[t + 1])];
        const Vector3& c = points[static_cast<std::size_t>(triangles[t + 2])];
        // Half the cross product's length, the heights taken as 0.
        const float cross = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        sum += std::fabs(cross) * 0.5f;
    }
    return sum;
}

void WorkAreaMesh::RecomputeVolumePerVertex() {
    volumePerVertex = vertexCount > 0 ? volume / static_cast<float>(vertexCount) : 0.0f;
}

// The share of an amount that falls to one vertex. With a volume of 100 over 50 vertices, one
// vertex stands for 2, and an amount of 25 gives 0.5.
float WorkAreaMesh::ScaleAmount(float amount) const {
    return volume > 0 ? volumePerVertex * (amount / volume) : 0.0f;
}

float WorkAreaMesh::GetProgress() const {
    return countedVertices > 0 ? static_cast<float>(doneCount) / static_cast<float>(countedVertices) : 0.0f;
}

// The dirty flag is dropped without an upload, and the late updates end until Init subscribes
// again.
void WorkAreaMesh::Stop() {
    dirty = false;
    UnsubscribeLateUpdate();
    active = false;
}

void WorkAreaMesh::GrowEffectBounds(float x, float z) {
    if (!workEffectActive) {
        return;
    }
    bool changed = false;
    if (x < effectMin.x) {
        effectMin.x = x;
        changed = true;
    } else if (x > effectMax.x) {
        effectMax.x = x;
        changed = true;
    }
    if (z < effectMin.z) {
        effectMin.z = z;
        changed = true;
    } else if (z > effectMax.z) {
        effectMax.z = z;
        changed = true;
    }
    // The emitter is set up again only when the rectangle really grew, not for every vertex worked
    // inside it.
    if (changed && workEffect) {
        workEffect->Setup(effectMin, effectMax, kEffectHeight);
    }
}

// Normals are derived from the vertices, so they are recalculated after the new positions are in
// place.
void WorkAreaMesh::Upload() {
    if (!mesh) {
        return;
    }
    mesh->SetVertices(currentVertices);
    mesh->SetColors32(colours);
    mesh->RecalculateNormals();
}

void WorkAreaMesh::OnManagedLateUpdate() {
    const Ref<HighlightView> highlight = HighlightView::Instance();
    if (highlight && highlight->IsHighlightActive() && highlightMaterial && mesh && meshFilter) {
        MaterialPropertyBlock properties;
        properties.SetColor(kHighlightColourId, targetColour);
        Graphics::DrawMesh(mesh, meshFilter->GetTransform().LocalToWorldMatrix(), highlightMaterial,
                           DrawOptions{.layer = 0, .properties = &properties});
    }
    if (!active) {
        return;
    }
    if (dirty) {
        dirty = false;
        Upload();
    }
    // Runs once, when the done vertices first exceed the starting share of a paving job; from then
    // on workEffect is set and blocks a second start. An emitter already on the object is used
    // before one is added.
    if (targetState == kPavedState &&
        static_cast<float>(doneCount) > static_cast<float>(countedVertices) * kEffectStartShare && !workEffect) {
        workEffect = GetComponent<AreaParticleEmitter>();
        if (!workEffect) {
            workEffect = &GetGameObject().AddComponent<AreaParticleEmitter>();
        }
        workEffect->Setup(effectMin, effectMax, kEffectHeight);
        workEffect->Play();
        workEffectActive = true;
    }
}

SITEWORK_COMPONENT(WorkAreaMesh);

} // namespace sitework
