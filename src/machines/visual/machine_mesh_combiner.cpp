// Draws a machine that stands parked as a few merged meshes instead of its many part renderers: the parts' meshes
// grouped by material into batches that keep 16-bit indices, merged in the machine body's space, and culled as a whole
// once the machine is small on screen.
#include "machines/visual/machine_mesh_combiner.h"

#include "engine_api/math/bounds.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/lod_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/parts/highlight_target.h"
#include "machines/visual/machine_mesh_part.h"

#include <algorithm>

namespace sitework {

namespace {
constexpr std::string_view kCombinedName = "Combined Mesh";
/// The highlight view's group of machine parts.
constexpr int kPartHighlightGroup = 0;
} // namespace

// Collects what the other methods work on. `pieces` is filled only here, so a mesh part added to
// the machine later is not merged.
void MachineMeshCombiner::Awake() {
    MachineComponent::Awake();
    lodGroup = GetGameObject().GetComponent<LODGroup>();
    if (!lodGroup) {
        lodGroup = &GetGameObject().AddComponent<LODGroup>();
    }
    pieces = GetGameObject().GetComponentsInChildren<MachineMeshPart>();
    for (const Ref<MachineMeshPart>& piece : pieces) {
        piece->Init();
    }
    for (const Ref<HighlightTarget>& target : GetGameObject().GetComponentsInChildren<HighlightTarget>()) {
        // Only targets whose set-up succeeds are kept, and `OnMachineDestroyed` hides exactly
        // these again.
        if (target->Setup()) {
            highlightTargets.push_back(target);
            target->Show();
        }
    }
}

void MachineMeshCombiner::OnInitialize() {
    if (!GetMachine().IsActive()) {
        // Splitting first cancels a pending merge and puts shaders, materials and texture back to
        // the state in play, so that the merge starts from a known state.
        Split();
        StartCombine();
    }
    // A merge started above is put off to the end of the frame, and `Combine` measures again when
    // it is done. Until there are merged meshes the size is 1.
    RecalculateBounds();
}

void MachineMeshCombiner::StartCombine() {
    // Lets one merge run at a time and none after the machine is gone, so callers may ask
    // repeatedly.
    if (isCombined || isCombining || machineGone) {
        return;
    }
    combineRoutine = StartCoroutine(CombineRoutine());
}

Routine MachineMeshCombiner::CombineRoutine() {
    isCombining = true;
    co_await EndOfFrame();
    // Things may have changed during the wait: `Split` and `OnMachineDestroyed` clear
    // `isCombining`, which calls the merge off.
    if (isCombined || !isCombining) {
        isCombining = false;
        co_return;
    }
    Combine();
    isCombining = false;
}

// Groups by the identity of the material, in the order in which materials first appear. Pieces
// that are gone or have no renderer are skipped.
MachineMeshCombiner::BatchList MachineMeshCombiner::BuildBatches(const std::vector<Ref<MachineMeshPart>>& pieces) {
    BatchList batches;
    for (const Ref<MachineMeshPart>& piece : pieces) {
        if (!piece || !piece->GetRenderer()) {
            continue;
        }
        const std::shared_ptr<Material> material = piece->GetRenderer()->SharedMaterial();
        auto found =
            std::find_if(batches.begin(), batches.end(), [&](const auto& entry) { return entry.first == material; });
        if (found == batches.end()) {
            batches.emplace_back(material, std::vector<MeshBatch>{});
            // Appending may move the vector's storage and invalidate iterators, so the new entry
            // is looked up afresh.
            found = batches.end() - 1;
        }
        std::vector<MeshBatch>& list = found->second;
        const int vertices = piece->VertexCount();
        const int indices = piece->IndexCount();
        // Only the newest batch is tried; earlier ones are not filled up later. A piece that opens
        // a batch is added without a second check, so each piece must fit the index range by
        // itself.
        if (list.empty() || !list.back().Fits(vertices, indices)) {
            list.emplace_back();
        }
        MeshBatch& batch = list.back();
        // A merged mesh can only be highlighted whole, so one excluded piece keeps its entire
        // batch out of the highlight view.
        batch.noHighlight = batch.noHighlight || piece->excludeFromHighlight;
        batch.pieces.push_back(piece);
        batch.indexCount += indices;
        batch.vertexCount += vertices;
    }
    return batches;
}

void MachineMeshCombiner::Combine() {
    // Must come before the materials are swapped below: the grouping reads each piece's current
    // material, and swapped pieces would land under `parkedMaterial`.
    batchesByMaterial = BuildBatches(pieces);
    combinedFilters.clear();
    std::vector<Ref<Renderer>> renderers;
    for (const ShaderSwap& swap : shaderSwaps) {
        if (swap.material && swap.parkedShader) {
            // The change is made on the shared material, so it reaches everything that draws with
            // it, not only this machine.
            swap.material->SetShader(swap.parkedShader);
        }
    }
    for (const Ref<Renderer>& renderer : swapRenderers) {
        if (renderer && parkedMaterial) {
            renderer->SetSharedMaterial(parkedMaterial);
        }
    }
    for (auto& [material, batches] : batchesByMaterial) {
        bool useParked = false;
        if (bodyMaterial && parkedMaterial && material == bodyMaterial) {
            useParked = true;
            // The parked machine lets its body texture go unless the machine in play paints with the same one.
            const Ref<Machine> current = IMachineFleet::GetCurrentMachine();
            const auto* other =
                current ? dynamic_cast<const MachineMeshCombiner*>(current->GetMeshCombiner().Get()) : nullptr;
            // `other` is null when no machine is in play or it has no such combiner, and the
            // texture then stays loaded. It stays as well when the machine in play is this one, as
            // the paths are equal.
            if (other && other->bodyTexturePath != bodyTexturePath) {
                // The unload needs the texture, so it comes before the material's reference is
                // cleared. The empty slot is what later tells `Split` to load it again.
                Resources::UnloadAsset(material->MainTexture());
                material->SetMainTexture(nullptr);
            }
        }
        for (MeshBatch& batch : batches) {
            BuildBatch(batch, material, useParked, renderers);
        }
    }
    isCombined = true;
    // There is just one level, so below its transition height nothing of the merged machine is
    // drawn.
    lodGroup->SetLevels({LOD{lodTransitionHeight, renderers}});
    RecalculateBounds();
}

void MachineMeshCombiner::BuildBatch(MeshBatch& batch, const std::shared_ptr<Material>& material, bool useParked,
                                     std::vector<Ref<Renderer>>& renderers) {
    // The object sits on the body with no offset of its own, so body space is its mesh's space and
    // the merged mesh moves with the body.
    GameObject& object = GameObject::Create(std::string(kCombinedName), &GetMachine().GetBodyTransform());
    object.GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    object.GetTransform().SetLocalScale(Vector3::One());
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    combinedFilters.emplace_back(&filter);
    if (!batch.mesh) {
        batch.mesh = std::make_shared<Mesh>();
    } else {
        batch.mesh->Clear();
    }
    batch.combineInstances.resize(batch.pieces.size());
    // Takes the body's pose out of each piece's: with an unrotated, unscaled body at x = 10, a
    // piece at x = 12 is merged at x = 2.
    const Matrix4x4 toBody = object.GetTransform().WorldToLocalMatrix();
    for (std::size_t i = 0; i < batch.pieces.size(); ++i) {
        batch.combineInstances[i] = batch.pieces[i]->GetCombineInstance(toBody);
    }
    std::erase_if(batch.combineInstances, [](const CombineInstance& instance) { return !instance.mesh; });
    batch.mesh->CombineMeshes(batch.combineInstances);
    filter.SetSharedMesh(batch.mesh);
    batch.mesh->RecalculateBounds();
    // The pieces are put away only after their meshes have gone into the merged one; `ShowPieces`
    // brings them back on a split.
    for (const Ref<MachineMeshPart>& piece : batch.pieces) {
        piece->SetLoaded(false);
    }
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(useParked ? parkedMaterial : material);
    if (!batch.noHighlight) {
        if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
            world->AddHighlightObject(&renderer, kPartHighlightGroup);
        }
    }
    // Handed back to `Combine`, which puts the renderers of all batches into the one LOD level.
    renderers.emplace_back(&renderer);
}

// Each renderer leaves the highlight view before its object is destroyed, so that the view keeps
// no entry for it. The list is cleared at the end so that later measuring finds no old meshes.
void MachineMeshCombiner::DestroyCombined() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    for (const Ref<MeshFilter>& filter : combinedFilters) {
        if (!filter) {
            continue;
        }
        if (world) {
            world->RemoveHighlightObject(filter->GetGameObject().GetComponent<Renderer>());
        }
        Destroy(&filter->GetGameObject());
    }
    combinedFilters.clear();
}

// Can be called in any state. Merged objects are removed only if there are some, while a pending
// merge is stopped and shaders, materials and texture are restored each time.
void MachineMeshCombiner::Split() {
    if (combineRoutine.IsRunning()) {
        combineRoutine.Stop();
    }
    combineRoutine = {};
    isCombining = false;
    if (isCombined) {
        if (lodGroup) {
            // The levels refer to the merged renderers, so they are emptied before those are
            // destroyed.
            lodGroup->SetLevels({});
        }
        DestroyCombined();
        isCombined = false;
        ShowPieces(true);
    }
    for (const ShaderSwap& swap : shaderSwaps) {
        if (swap.material && swap.activeShader) {
            swap.material->SetShader(swap.activeShader);
        }
    }
    // Every listed renderer gets `bodyMaterial`, whatever it wore before, so the list should hold
    // only renderers that wear it in play.
    for (const Ref<Renderer>& renderer : swapRenderers) {
        if (renderer && bodyMaterial) {
            renderer->SetSharedMaterial(bodyMaterial);
        }
    }
    // Loads only when the slot is empty, which is how `Combine` leaves it after letting the
    // texture go; a texture that was kept is not loaded again.
    if (bodyMaterial && !bodyMaterial->MainTexture() && !bodyTexturePath.empty()) {
        bodyMaterial->SetMainTexture(Resources::Load<Texture2D>(bodyTexturePath));
    }
}

void MachineMeshCombiner::ShowPieces(bool visible) {
    for (const Ref<MachineMeshPart>& piece : pieces) {
        if (piece) {
            piece->SetLoaded(visible);
        }
    }
}

void MachineMeshCombiner::RecalculateBounds() {
    if (!lodGroup) {
        return;
    }
    // The group's size is the largest extent of what it draws, in the part's own space.
    float size = 0;
    const Transform& own = GetTransform();
    for (const Ref<MeshFilter>& filter : combinedFilters) {
        if (filter && filter->SharedMesh()) {
            const Bounds bounds = filter->SharedMesh()->GetBounds();
            // Extents are half sizes, hence the doubling, and the vector transforms apply rotation
            // and scale but no position. Extents (1, 0.5, 3) with equal axes give (2, 1, 6) and a
            // size of 6. Rotation can turn components negative, so absolute values are compared.
            const Vector3 extent =
                own.InverseTransformVector(filter->GetTransform().TransformVector(bounds.extents * 2.0f));
            size = std::max({size, std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)});
        }
    }
    // With nothing merged the size falls back to 1, so the group never gets a size of zero.
    lodGroup->SetSize(size > 0 ? size : 1.0f);
}

void MachineMeshCombiner::OnMachineDestroyed() {
    // A machine that goes in the frame in which it was left, as one sent to the depot from the fleet page, builds no
    // merged meshes any more: built at the frame's end, they would stand in the highlight view after the machine.
    machineGone = true;
    if (combineRoutine.IsRunning()) {
        combineRoutine.Stop();
    }
    combineRoutine = {};
    isCombining = false;
    for (const Ref<HighlightTarget>& target : highlightTargets) {
        if (target) {
            target->Hide();
        }
    }
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world) {
        return;
    }
    // Which renderers have to leave the highlight view depends on what is drawn: the merged ones
    // after a merge, the pieces' own otherwise.
    if (isCombined) {
        for (const Ref<MeshFilter>& filter : combinedFilters) {
            if (filter) {
                world->RemoveHighlightObject(filter->GetGameObject().GetComponent<Renderer>());
            }
        }
    } else {
        for (const Ref<MachineMeshPart>& piece : pieces) {
            if (piece && piece->GetRenderer()) {
                world->RemoveHighlightObject(piece->GetRenderer());
            }
        }
    }
}

// An entry takes effect in a direction only if the material and that direction's shader are set;
// `Combine` uses `parkedShader` and `Split` uses `activeShader`.
void ShaderSwap::DescribeFields(FieldTable<ShaderSwap>& fields) {
    fields.Add("material", &ShaderSwap::material);
    fields.Add("parkedShader", &ShaderSwap::parkedShader);
    fields.Add("activeShader", &ShaderSwap::activeShader);
}

void MachineMeshCombiner::DescribeFields(FieldTable<MachineMeshCombiner>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("bodyMaterial", &MachineMeshCombiner::bodyMaterial);
    // The path must name the texture that `bodyMaterial` wears in play, because `Split` reloads
    // from it and `Combine` compares it with that of the machine in play.
    fields.Add("bodyTexturePath", &MachineMeshCombiner::bodyTexturePath);
    fields.Add("parkedMaterial", &MachineMeshCombiner::parkedMaterial);
    fields.Add("lodTransitionHeight", &MachineMeshCombiner::lodTransitionHeight);
    fields.Add("shaderSwaps", &MachineMeshCombiner::shaderSwaps);
    fields.Add("swapRenderers", &MachineMeshCombiner::swapRenderers);
}

SITEWORK_MACHINE_PART(MachineMeshCombiner);

} // namespace sitework
