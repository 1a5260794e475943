/// How one kind of placed prop (a bench, a bus shelter) is drawn and collided: its meshes and materials, drawn
/// through a command buffer of its own for each shown placement, a tint from the prop palette shared by all
/// placements of the kind, and the collider box of each placement. Meshes of one material are drawn as one.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "world/meshes/merged_meshes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class CommandBuffer;
class Material;
class Mesh;

class PlacedPropKind {
public:
    /// A kind detached for at most this many frames keeps its tint when it shows again.
    static constexpr int kTintKeepFrames = 900;
    static constexpr int kNeverDetached = -1;

    static void DescribeFields(FieldTable<PlacedPropKind>& fields);

    std::int32_t kindId = 0;
    std::shared_ptr<Mesh> mainMesh;
    std::shared_ptr<Material> mainMaterial;
    std::vector<std::shared_ptr<Mesh>> extraMeshes;
    std::vector<std::shared_ptr<Material>> extraMaterials;
    /// The main mesh is drawn, with the tint.
    bool drawMainMesh = true;
    Vector3 boxSize;
    Vector3 boxCenter;

    /// Builds, attaches to the main camera and returns the buffer of one placement.
    std::shared_ptr<CommandBuffer> Attach(const Vector3& position, const Quaternion& rotation);
    void Detach(const std::shared_ptr<CommandBuffer>& buffer);

    const Color& Tint() const { return tint; }
    int LastDetachFrame() const { return lastDetachFrame; }

private:
    MergedMeshes mergedMeshes;
    int lastDetachFrame = kNeverDetached;
    Color tint = Color::White();
};

} // namespace sitework
