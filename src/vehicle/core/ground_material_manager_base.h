/// The scene's look-up from a ground's physics material to its `GroundMaterial`. Vehicles hold it by this base and
/// look up every wheel contact through the cache, which repeats the look-up only when the material changes. A vehicle
/// that is given none takes the scene's (`Scene`), which each manager makes known as it wakes.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <memory>

namespace sitework {

class PhysicMaterial;
class VehicleController;
struct GroundMaterial;

class GroundMaterialManagerBase : public Behaviour {
public:
    virtual const GroundMaterial* GetGroundMaterial(const PhysicMaterial* material,
                                                    const VehicleController* vehicle) = 0;

    /// When `material` differs from `cachedMaterial`, caches it and its record; otherwise leaves both as they are.
    static void GetCachedGroundMaterial(GroundMaterialManagerBase& manager, const PhysicMaterial* material,
                                        const VehicleController* vehicle, const PhysicMaterial*& cachedMaterial,
                                        const GroundMaterial*& cachedResult);

    /// The first manager to wake of those whose object is active now, or none: a vehicle that starts asks for it
    /// without a search of the scene.
    static Ref<GroundMaterialManagerBase> Scene();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace sitework
