// A patch of ground surface that machines fill by dumping material onto it: a mission places it from a prefab and
// watches how full it is.
#include "ground/patches/deformable_ground.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/mesh_collider.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile_manager.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

// Keeps the order of first insertion. An edge shared by two triangles offers the same neighbour
// twice, and a second entry would lengthen the lists that Raise walks.
void AddOnce(std::vector<std::int32_t>& list, std::int32_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

} // namespace

void DeformableGround::DescribeFields(FieldTable<DeformableGround>& fields) {
    fields.Add("sourceObject", &DeformableGround::sourceObject);
    fields.Add("finishedObject", &DeformableGround::finishedObject);
    fields.Add("material", &DeformableGround::material);
    fields.Add("spreadMode", &DeformableGround::spreadMode);
    fields.Add("maxHeight", &DeformableGround::maxHeight);
    fields.Add("radius", &DeformableGround::radius);
}

bool DeformableGround::IsWithin(const Vector3& a, const Vector3& b, float squaredDistance) {
    // Both sides are squared, which saves a root, so the limit has to be passed in squared: 0.001
    // stands for about 0.032 units. A distance exactly at the limit is not within.
    return (a - b).SqrMagnitude() < squaredDistance;
}

void DeformableGround::Setup(Ref<Transform> parent, const Vector3& position, const Quaternion& rotation) {
    // Both maps are only ever added to further down, so entries left from an earlier call would
    // mix with the new mesh's indices.
    coincident.clear();
    neighbours.clear();
    Transform& self = GetTransform();
    // At the origin and unrotated, so that the world matrices CombineSourceMeshes reads do not
    // carry the patch's pose into the mesh. The real pose is set only after the meshes are
    // combined.
    self.SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    CombineSourceMeshes();
    // Raise works against this copy, so a later change of `maxHeight` does not reach it until the
    // next Setup.
    heightLimit = maxHeight;

    // This working copy holds the heights from here on; the mesh receives them in
    // OnManagedLateUpdate.
    vertices = mesh->Vertices();
    vertexCount = static_cast<std::int32_t>(vertices.size());
    FindCoincidentVertices();

    self.SetParent(parent, false);
    self.SetLocalPositionAndRotation(position, rotation);
    worldVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Needs the final pose, hence after SetParent. The positions are not refreshed when
        // heights change, so a hit is matched to where the vertices stood at this moment. The
        // order must stay that of `vertices`, because the index found is used there.
        worldVertices[i] = self.TransformPoint(vertices[i]);
    }
    spatialIndex = SpatialTree::Build(worldVertices);
    FindNeighbours();
    ShowAndCollide();

    filledAmount = 0.0;
    // Welded copies of a point are filled once.
    const auto welded = static_cast<std::int32_t>(coincident.size()) / 2;
    // Each vertex of a welded pair has its own entry in `coincident`, hence the halving. Six
    // vertices with two welded pairs give four entries and 2 welded, so at a height of 0.15 the
    // capacity is 0.15 * 4 = 0.6. This is a sum of heights, not a volume.
    capacity = static_cast<double>(maxHeight) * static_cast<double>(vertexCount - welded);
    SetAllHeights(0.0f);
    ComputeArea();
    radiusSquared = radius * radius;
    SubscribeLateUpdate(GroundTileManager::Instance());
    initialised = true;
}

void DeformableGround::CombineSourceMeshes() {
    // The source meshes, at their places below the patch, become one mesh in the patch's frame.
    std::vector<CombineInstance> parts;
    if (sourceObject) {
        for (const Ref<MeshFilter>& filter : sourceObject->GetComponentsInChildren<MeshFilter>(true)) {
            if (filter->SharedMesh()) {
                parts.push_back({filter->SharedMesh(), filter->GetTransform().LocalToWorldMatrix(), 0});
            }
        }
        Destroy(sourceObject);
        sourceObject = nullptr;
    }
    mesh = std::make_shared<Mesh>();
    mesh->CombineMeshes(parts, true, true);
    mesh->RecalculateBounds();
}

void DeformableGround::FindCoincidentVertices() {
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        for (std::int32_t j = 0; j < vertexCount; ++j) {
            // Each pair is met from both sides, so both vertices list each other, which SetHeight
            // and IsFirstCopy rely on. The cost grows with the square of the count: 1000 vertices
            // take a million passes.
            if (i != j && IsWithin(vertices[static_cast<std::size_t>(i)], vertices[static_cast<std::size_t>(j)],
                                   kCoincidenceSquared)) {
                coincident[i].push_back(j);
            }
        }
    }
}

void DeformableGround::FindNeighbours() {
    const std::vector<int>& triangles = mesh->Triangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::int32_t corner[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                if (a != b) {
                    AddOnce(neighbours[corner[a]], corner[b]);
                }
            }
        }
    }
    // Parts combined into one mesh share no triangles across a seam, so without these links a
    // raise would stop there. FindCoincidentVertices must have run before.
    for (const auto& [vertex, others] : coincident) {
        for (const std::int32_t other : others) {
            AddOnce(neighbours[vertex], other);
        }
    }
}

void DeformableGround::ShowAndCollide() {
    GameObject& object = GetGameObject();
    patchFilter = object.GetComponent<MeshFilter>();
    if (!patchFilter) {
        patchFilter = object.AddComponent<MeshFilter>();
    }
    patchFilter->SetSharedMesh(mesh);
    Ref<MeshRenderer> renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) {
        renderer = object.AddComponent<MeshRenderer>();
    }
    if (material) {
        renderer->SetSharedMaterial(material);
    }
    patchCollider = object.GetComponent<MeshCollider>();
    if (!patchCollider) {
        patchCollider = object.AddComponent<MeshCollider>();
    }
    patchCollider->SetSharedMesh(mesh);
    // ParticleTransfer looks for a DeformableGround only on objects of this layer, so without it
    // the hits would not fill the patch.
    object.SetLayer(kPatchLayer);
}

void DeformableGround::ComputeArea() {
    area = 0.0f;
    if (!mesh) {
        return;
    }
    const std::vector<int>& triangles = mesh->Triangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3& a = vertices[static_cast<std::size_t>(triangles[t])];
        const Vector3& b = vertices[static_cast<std::size_t>(triangles[t + 1])];
        const Vector3& c = vertices[static_cast<std::size_t>(triangles[t + 2])];
        // The triangle's area seen from above; heights play no part, so raising the surface does
        // not change it. Corners (0,0), (2,0) and (0,2) in x and z give 0.5 * |2 * 2| = 2. The
        // absolute value makes the winding order irrelevant.
        area += 0.5f * std::abs(a.x * (b.z - c.z) + b.x * (c.z - a.z) + c.x * (a.z - b.z));
    }
}

float DeformableGround::GetFillRatio() const {
    return capacity > 0.0 ? static_cast<float>(filledAmount / capacity) : 0.0f;
}

void DeformableGround::SetAllHeights(float value) {
    for (Vector3& vertex : vertices) {
        // `filledAmount` is left alone here; Setup zeroes it separately.
        vertex.y = value;
    }
    dirty = true;
}

void DeformableGround::SaveHeights(std::vector<float>& into) const {
    for (const Vector3& vertex : vertices) {
        into.push_back(vertex.y);
    }
}

void DeformableGround::RestoreHeights(const std::vector<float>& from, std::size_t& index) {
    // Checked before anything is written, so a refused list leaves both the heights and `index` as
    // they were. With `index` 8, five vertices and 12 values, 13 > 12 is refused.
    if (index + vertices.size() > from.size()) {
        Log::Error("A fill patch of {} points was saved with {} values from {}", vertices.size(), from.size(), index);
        return;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].y = from[index++];
        // A welded point was filled once, so it counts once: only its first copy adds its height.
        if (IsFirstCopy(static_cast<std::int32_t>(i))) {
            // Added to the present amount, not set anew, so the sum matches the heights when it
            // starts from the 0 that Setup leaves.
            filledAmount += vertices[i].y;
        }
    }
    dirty = true;
}

void DeformableGround::Finish(bool done) {
    if (patchCollider) {
        patchCollider->SetEnabled(!done);
    }
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) {
        renderer->SetEnabled(!done);
    }
    if (finishedObject) {
        finishedObject->SetActive(done);
    }
    // What a finished patch holds is not read again; it keeps a token amount.
    filledAmount = 1.0;
    UnsubscribeAll();
}

void DeformableGround::UnsubscribeAll() {
    if (IsSubscribed(kLateUpdateSubscribed)) {
        initialised = false;
    }
    ManagedBehaviour::UnsubscribeAll();
}

bool DeformableGround::IsFirstCopy(std::int32_t vertex) const {
    const auto found = coincident.find(vertex);
    if (found == coincident.end()) {
        return true;
    }
    // Of copies 3, 7 and 9 only 3 passes, since 7 and 9 each list a lower one. Exactly one copy of
    // such a point is counted.
    return std::all_of(found->second.begin(), found->second.end(),
                       [vertex](std::int32_t other) { return other > vertex; });
}

std::int32_t DeformableGround::FindNearest(const Vector3& point) const {
    return spatialIndex.FindNearest(point);
}

float DeformableGround::ApplyAt(const Vector3& point, float amount) {
    const std::int32_t start = FindNearest(point);
    if (start < 0) {
        return 0.0f;
    }
    // Cleared once per hit and then shared by the whole recursion, so Raise enters a vertex at
    // most once per hit and the walk ends even though neighbours point back at each other.
    visited.clear();
    return Raise(start, start, 0, amount);
}

void DeformableGround::SetHeight(std::int32_t vertex, float height) {
    vertices[static_cast<std::size_t>(vertex)].y = height;
    if (const auto found = coincident.find(vertex); found != coincident.end()) {
        for (const std::int32_t other : found->second) {
            // The copies must move together, or the surface would tear open along the seam.
            vertices[static_cast<std::size_t>(other)].y = height;
        }
    }
}

// Walks the neighbours depth first and returns the sum of the heights added by this vertex and by
// those reached through it. ParticleTransfer uses that sum to work out how much leaves the source.
float DeformableGround::Raise(std::int32_t vertex, std::int32_t origin, std::int32_t depth, float amount) {
    visited.insert(vertex);
    // A reference, so `at.y` changes as soon as SetHeight runs: `raised` and `added` have to be
    // computed before it.
    const Vector3& at = vertices[static_cast<std::size_t>(vertex)];
    const Vector3& from = vertices[static_cast<std::size_t>(origin)];
    const float dx = at.x - from.x;
    const float dz = at.z - from.z;
    // The distance is measured from the first vertex of the hit, not from the previous step, and
    // ignores height. A depth of 14 is still raised, 15 is not.
    if (dx * dx + dz * dz > radiusSquared || depth > kMaxSpreadDepth) {
        return 0.0f;
    }
    const float raised = at.y + amount;
    float result = 0.0f;
    const auto found = neighbours.find(vertex);
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& next = found != neighbours.end() ? found->second : none;
    if (raised <= heightLimit) {
        SetHeight(vertex, raised);
        filledAmount += amount;
        result = amount;
        if (spreadMode) {
            // Depends on depth alone, not on `amount`: neighbours of the first vertex get 13 *
            // 0.001 = 0.013, those a step further 0.012, and from depth 13 on nothing is added.
            const float spread = static_cast<float>(kMaxSpreadDepth - depth - 1) * kSpreadStep;
            for (const std::int32_t neighbour : next) {
                if (!visited.contains(neighbour)) {
                    result += Raise(neighbour, origin, depth + 1, spread);
                }
            }
        }
    } else {
        // At a limit of 0.15, a vertex at 0.14 given 0.03 takes only 0.01. The other 0.02 is not
        // handed on: each neighbour gets the fixed spill instead, even when the vertex was already
        // full and took nothing.
        const float added = heightLimit - at.y;
        SetHeight(vertex, heightLimit);
        filledAmount += added;
        result = added;
        const float spill = spreadMode ? kOverflowSpread : kOverflow;
        for (const std::int32_t neighbour : next) {
            if (!visited.contains(neighbour)) {
                result += Raise(neighbour, origin, depth + 1, spill);
            }
        }
    }
    // A hit on a surface that is full all round adds nothing, and so causes no mesh upload or
    // collider rebuild.
    if (result > 0.0f) {
        dirty = true;
    }
    return result;
}

void DeformableGround::OnManagedLateUpdate() {
    if (!initialised) {
        return;
    }
    // Read again each frame, so a changed `radius` applies to later hits without another Setup.
    radiusSquared = radius * radius;
    if (dirty && mesh) {
        mesh->SetVertices(vertices);
        mesh->RecalculateBounds();
        // Set anew, so that the collider is rebuilt from the changed heights.
        if (patchCollider) {
            patchCollider->SetSharedMesh(nullptr);
            patchCollider->SetSharedMesh(mesh);
        }
        dirty = false;
    }
}

SITEWORK_COMPONENT(DeformableGround);

} // namespace sitework
