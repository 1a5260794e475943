// The scene's table of ground materials: the first record whose physics material matches, else the fallback.
#include "vehicle/core/ground_material_manager.h"

#include "engine_api/physics/physic_material.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "vehicle/effects/ground_marks_renderer.h"
#include "vehicle/effects/ground_particle_emitter.h"

#include <algorithm>
#include <vector>

namespace sitework {

namespace {

/// The managers that have woken and are not destroyed, in the order that they woke.
EngineStatic<std::vector<Ref<GroundMaterialManagerBase>>> awakeManagers;

} // namespace

void GroundMaterial::DescribeFields(FieldTable<GroundMaterial>& fields) {
    fields.Add("physicMaterial", &GroundMaterial::physicMaterial);
    fields.Add("grip", &GroundMaterial::grip);
    fields.Add("drag", &GroundMaterial::drag);
    fields.Add("marksRenderer", &GroundMaterial::marksRenderer);
    fields.Add("particleEmitter", &GroundMaterial::particleEmitter);
    fields.Add("surfaceKind", &GroundMaterial::surfaceKind);
}

// The key is the material's address alone, so a call with another manager or vehicle but the same
// material keeps the old record. A null material that meets a null `cachedMaterial` also returns
// early, leaving `cachedResult` as the caller set it.
void GroundMaterialManagerBase::GetCachedGroundMaterial(GroundMaterialManagerBase& manager,
                                                        const PhysicMaterial* material,
                                                        const VehicleController* vehicle,
                                                        const PhysicMaterial*& cachedMaterial,
                                                        const GroundMaterial*& cachedResult) {
    if (material == cachedMaterial) {
        return;
    }
    cachedMaterial = material;
    cachedResult = manager.GetGroundMaterial(material, vehicle);
}

Ref<GroundMaterialManagerBase> GroundMaterialManagerBase::Scene() {
    for (const Ref<GroundMaterialManagerBase>& manager : *awakeManagers) {
        // Inactive managers are passed over but stay listed, so one that is switched on again can
        // be found. With A inactive and B active, woken in that order, B is returned; once A is
        // active again, A is.
        if (manager && manager->GetGameObject().IsActiveInHierarchy()) {
            return manager;
        }
    }
    return {};
}

void GroundMaterialManagerBase::Awake() {
    awakeManagers->emplace_back(this);
}

void GroundMaterialManagerBase::OnDestroy() {
    // Empty references are swept out along with this manager.
    std::erase_if(*awakeManagers,
                  [this](const Ref<GroundMaterialManagerBase>& manager) { return !manager || manager.Get() == this; });
}

// The result is never null, but it points into this manager: resizing `groundMaterials` or
// destroying the manager leaves the pointers that wheels keep between steps dangling.
const GroundMaterial* GroundMaterialManager::GetGroundMaterial(const PhysicMaterial* material,
                                                               const VehicleController* /*vehicle*/) {
    for (const GroundMaterial& record : groundMaterials) {
        // Materials match by address, not by content. A null material matches a record with no
        // physics material before it reaches the fallback: with records {A, none, A}, null gives
        // the second and A the first.
        if (record.physicMaterial.get() == material) {
            return &record;
        }
    }
    return &fallback;
}

void GroundMaterialManager::DescribeFields(FieldTable<GroundMaterialManager>& fields) {
    fields.Add("groundMaterials", &GroundMaterialManager::groundMaterials);
    fields.Add("fallback", &GroundMaterialManager::fallback);
}

SITEWORK_COMPONENT(GroundMaterialManager);

} // namespace sitework
