/// Draws a machine that stands parked as a few merged meshes instead of its many part renderers: the parts' meshes
/// grouped by material into batches that keep 16-bit indices, merged in the machine body's space, and culled as a
/// whole once the machine is small on screen. Taking control of the machine splits it into its parts again; leaving
/// it combines it once more. Purely an optimisation: the machine looks the same either way.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/rendering/mesh.h"
#include "machines/core/i_mesh_combiner.h"
#include "machines/core/machine_component.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

class LODGroup;
class Material;
class HighlightTarget;
class MachineMeshPart;
class Mesh;
class MeshFilter;
class Renderer;
class Shader;

/// A material whose shader is swapped for a cheaper one while the machine is combined.
struct ShaderSwap {
    std::shared_ptr<Material> material;
    std::shared_ptr<Shader> parkedShader;
    std::shared_ptr<Shader> activeShader;

    static void DescribeFields(FieldTable<ShaderSwap>& fields);
};

/// The pieces that become one merged mesh.
struct MeshBatch {
    /// Below these a merged mesh keeps 16-bit indices.
    static constexpr int kVertexLimit = 65536;
    static constexpr int kIndexLimit = 196606;

    std::vector<Ref<MachineMeshPart>> pieces;
    int vertexCount = 0;
    int indexCount = 0;
    bool noHighlight = false;
    std::shared_ptr<Mesh> mesh;
    std::vector<CombineInstance> combineInstances;

    /// Whether a piece of these counts still fits.
    bool Fits(int vertices, int indices) const {
        return vertexCount + vertices < kVertexLimit && indexCount + indices < kIndexLimit;
    }
};

class MachineMeshCombiner final : public MachineComponent, public IMeshCombiner {
public:
    using BatchList = std::vector<std::pair<std::shared_ptr<Material>, std::vector<MeshBatch>>>;

    MachineMeshCombiner() { stateMask = 14; }

    std::shared_ptr<Material> bodyMaterial;
    /// Content path of the body material's main texture, loaded again when the material has lost it.
    std::string bodyTexturePath;
    std::shared_ptr<Material> parkedMaterial;
    /// The share of the view's height below which the combined machine is not drawn.
    float lodTransitionHeight = 0.01f;
    std::vector<ShaderSwap> shaderSwaps;
    std::vector<Ref<Renderer>> swapRenderers;

    void StartCombine() override;
    void Split() override;
    void RecalculateBounds() override;
    void ShowPieces(bool visible);

    bool IsCombined() const { return isCombined; }
    bool IsCombining() const { return isCombining; }
    const BatchList& Batches() const { return batchesByMaterial; }
    const std::vector<Ref<MeshFilter>>& CombinedFilters() const { return combinedFilters; }
    /// Groups the pieces by material into batches, in piece order, a new batch starting where a piece would break
    /// a limit.
    static BatchList BuildBatches(const std::vector<Ref<MachineMeshPart>>& pieces);

    void OnInitialize() override;
    void OnMachineDestroyed() override;

    static void DescribeFields(FieldTable<MachineMeshCombiner>& fields);

protected:
    void Awake() override;

private:
    Routine CombineRoutine();
    void Combine();
    void BuildBatch(MeshBatch& batch, const std::shared_ptr<Material>& material, bool useParked,
                    std::vector<Ref<Renderer>>& renderers);
    void DestroyCombined();

    bool isCombined = false;
    bool isCombining = false;
    /// The machine is going: it combines nothing any more.
    bool machineGone = false;
    BatchList batchesByMaterial;
    Ref<LODGroup> lodGroup;
    std::vector<Ref<MachineMeshPart>> pieces;
    /// The pieces outside the merged meshes that the machine's highlight draws as well, such as its hoses.
    std::vector<Ref<HighlightTarget>> highlightTargets;
    std::vector<Ref<MeshFilter>> combinedFilters;
    Coroutine combineRoutine;
};

} // namespace sitework
