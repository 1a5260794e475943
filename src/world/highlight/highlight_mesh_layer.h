/// The second layer of the highlight view, the stage preview: meshes drawn with a material per key while the view
/// shows a site stage to come. Machines and missions fill it; ending the preview empties it.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "world/highlight/highlight_mesh_entry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class Material;
class Mesh;
class MeshFilter;
class Transform;

class HighlightMeshLayer final : public ManagedBehaviour {
public:
    /// The path of a key's material is this followed by the key in decimal.
    static constexpr std::string_view kMaterialPrefix = "materials/highlight/preview_";

    static void DescribeFields(FieldTable<HighlightMeshLayer>& fields);

    void AddObject(const MeshFilter& filter, std::int32_t key);
    void AddMeshAt(std::shared_ptr<const Mesh> mesh, Ref<Transform> transform, std::int32_t key);
    void AddMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix, std::int32_t key);
    bool HasContent() const { return !entries.empty(); }
    /// The materials stay loaded.
    void Clear() { entries.clear(); }
    /// Queues the entries for this frame, the last first.
    void Draw();
    const std::vector<HighlightMeshEntry>& GetEntries() const { return entries; }
    /// The key's material, loaded once; none when the path holds none, and that is kept too.
    const std::shared_ptr<Material>& EnsureMaterial(std::int32_t key);

private:
    std::vector<HighlightMeshEntry> entries;
    std::map<std::int32_t, std::shared_ptr<Material>> materials;
};

} // namespace sitework
