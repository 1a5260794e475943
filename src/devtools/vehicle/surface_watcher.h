/// Raises a flag when the vehicle beside it leaves a reference surface (a road, say) with three wheels or more: for a
/// developer's check of a route. The flag stays raised until whoever reads it lowers it.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <memory>
#include <span>

namespace sitework {

class PhysicMaterial;
class VehicleController;
struct WheelState;

/// The one flag that a surface watcher raises; the first in the scene is the one.
class SurfaceFlag final : public Behaviour {
public:
    static void DescribeFields(FieldTable<SurfaceFlag>& fields);

    bool raised = false;
};

class SurfaceWatcher final : public Behaviour {
public:
    static void DescribeFields(FieldTable<SurfaceWatcher>& fields);

    /// Wheels on the ground on another surface than this count as off it.
    std::shared_ptr<PhysicMaterial> referenceMaterial;
    /// Unset, the vehicle on this object.
    Ref<VehicleController> vehicle;
    /// Unset, the first in the scene.
    Ref<SurfaceFlag> flagHolder;

    /// Grounded wheels whose surface is not the reference.
    static int CountOffSurface(std::span<const WheelState> wheels, const PhysicMaterial* reference);
    static constexpr int kWheelsOff = 3;

protected:
    void Start() override;
    void Update() override;
};

} // namespace sitework
