/// One visible part of a machine whose mesh may stay out of memory until the machine is shown: loaded from the
/// content by a path of the part's id and its mesh name, and unloaded when the part is hidden. The machine mesh
/// combiner initialises the parts below a machine, shows and hides them, adds up their counts by material and asks
/// each for its combine instance when it merges a parked machine's meshes.
#pragma once

#include "engine_api/rendering/mesh.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class MeshFilter;
class Renderer;
struct Matrix4x4;

class MachineMeshPart final : public ManagedBehaviour {
public:
    /// Between the part id and the mesh name in the mesh's content path.
    static constexpr std::string_view kPathSeparator = "/";

    std::int32_t partId = 0;
    /// Empty: the part's mesh is its own and is not loaded on demand.
    std::string meshName;
    std::string textA;
    std::string textB;
    /// Kept out of the highlight view.
    bool excludeFromHighlight = false;
    /// The counts of the part's mesh, which the combiner adds up; -1 unknown.
    std::int32_t vertexCount = -1;
    std::int32_t indexCount = -1;

    /// Finds the filter and renderer and puts the part in the highlight view.
    void Init() override;
    /// Shows the part, loading its mesh when it has a name; or hides it, giving back a loaded mesh.
    void SetLoaded(bool loaded);
    /// The part's mesh carried into the space that `rootMatrix` maps the world into; a zero instance, with an
    /// error, while it has no mesh.
    CombineInstance GetCombineInstance(const Matrix4x4& rootMatrix);
    const Ref<MeshFilter>& GetMeshFilter() const { return meshFilter; }
    const Ref<Renderer>& GetRenderer() const { return meshRenderer; }
    std::string MeshPath() const;
    /// The counts, taken from the mesh where the content left them unknown.
    int VertexCount() const;
    int IndexCount() const;

    static void DescribeFields(FieldTable<MachineMeshPart>& fields);

private:
    void AddToHighlight() const;
    void RemoveFromHighlight() const;

    Ref<MeshFilter> meshFilter;
    Ref<Renderer> meshRenderer;
    CombineInstance combineInstance;
};

} // namespace sitework
