/// A component that shows a mesh at its transform while it is enabled.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/objects/component.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/shadow_casting_mode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class LODGroup;
class Material;
class Mesh;

/// Material n draws sub-mesh n; further materials draw the last sub-mesh again.
class Renderer : public Component {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    static void DescribeFields(FieldTable<Renderer>& fields);

    /// The materials as they are: a change to one shows wherever it is used. With none, `Material::Default` draws.
    std::shared_ptr<Material> SharedMaterial() const;
    const MaterialList& SharedMaterials() const { return materials; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(MaterialList list);

    /// This renderer's own materials. The first call copies the shared ones, which keeps it out of batches.
    const std::shared_ptr<Material>& GetMaterial() { return Materials().front(); }
    const MaterialList& Materials();
    /// Takes the first material as its own, so `GetMaterial` will not copy it.
    void SetMaterial(std::shared_ptr<Material> material);

    /// Values for this renderer alone. With nothing but the shader's instance vector in it, it is still batched.
    const MaterialPropertyBlock& PropertyBlock() const { return properties; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties = block; }

    ShadowCastingMode GetShadowCastingMode() const { return shadowCasting; }
    void SetShadowCastingMode(ShadowCastingMode mode) { shadowCasting = mode; }
    bool ReceivesShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }

    /// The box around the mesh, in world space.
    Bounds GetBounds() const;
    /// The box around `mesh`, the one drawn, in world space: kept until the transform moves or the mesh's own box
    /// changes.
    const Bounds& WorldBounds(const Mesh& mesh) const;

    /// What there is to draw; may be null.
    virtual const Mesh* DrawnMesh() const = 0;
    /// The object's transform, as `GetTransform`, kept beside the boxes so that the cameras' walk need not reach for
    /// the game object.
    const Transform& OwnTransform() const {
        if (ownTransform == nullptr) [[unlikely]] {
            ownTransform = &GetTransform();
        }
        return *ownTransform;
    }

    /// Moves on whenever a renderer starts or stops drawing (enabled or disabled, itself or with its object, added or
    /// destroyed) and whenever an object's layer changes: what is kept of which renderers draw holds while it stands.
    static std::uint64_t DrawingRevision();

    /// The group that decides at which distances this renderer shows, if any.
    const Ref<LODGroup>& Group() const { return group; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The cameras' renderers by layer are walked afresh.
    void OnLayerChanged() override;

private:
    friend class LODGroup;

    // The cameras' walk reads every renderer's flags, transform, mesh and boxes, which come first, right after the
    // base's own, and end within two lines' worth of bytes; only the renderers that it draws read on into the
    // materials and the values.
    bool receiveShadows = true;
    mutable bool keepsBounds = false;
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;
    /// The transform's revision that the world box came from.
    mutable std::uint32_t keptRevision = 0;
    mutable const Transform* ownTransform = nullptr;

protected:
    /// The mesh that the kind of renderer last found to draw, and the count of components destroyed apart from their
    /// objects at the time: it keeps them here, beside what the walk reads anyway.
    mutable const Mesh* keptMesh = nullptr;
    mutable std::uint64_t keptRemovals = 0;

private:
    /// The world box as last worked out, and the mesh's box it came from.
    mutable Bounds keptWorldBounds;
    mutable Bounds keptMeshBounds;
    Ref<LODGroup> group;
    MaterialList materials;
    MaterialPropertyBlock properties;
    std::vector<const Material*> ownMaterials;
};

} // namespace sitework
