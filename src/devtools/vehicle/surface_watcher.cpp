// A flag raised when a vehicle leaves its reference surface.
#include "devtools/vehicle/surface_watcher.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/physic_material.h"
#include "engine_api/resources/field_table.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/wheel_state.h"

#include <algorithm>

namespace sitework {

// Compares the material under a vehicle's grounded wheels with a reference in each update, and
// raises a separate flag object once enough of them differ. Start fills the links that were left
// unset, and Update does nothing while the flag or the vehicle is missing.
void SurfaceFlag::DescribeFields(FieldTable<SurfaceFlag>& fields) {
    fields.Add("raised", &SurfaceFlag::raised);
}
SITEWORK_COMPONENT(SurfaceFlag);

void SurfaceWatcher::DescribeFields(FieldTable<SurfaceWatcher>& fields) {
    fields.Add("referenceMaterial", &SurfaceWatcher::referenceMaterial);
    fields.Add("vehicle", &SurfaceWatcher::vehicle);
    fields.Add("flagHolder", &SurfaceWatcher::flagHolder);
}
SITEWORK_COMPONENT(SurfaceWatcher);

int SurfaceWatcher::CountOffSurface(std::span<const WheelState> wheels, const PhysicMaterial* reference) {
    // Materials compare by address, so an equal copy is another surface. Wheels in the air are
    // left out: two on grass and two lifted give 2, below kWheelsOff.
    return static_cast<int>(std::ranges::count_if(wheels, [reference](const WheelState& wheel) {
        return wheel.grounded && wheel.lastPhysicMaterial != reference;
    }));
}

void SurfaceWatcher::Start() {
    if (!flagHolder) {
        flagHolder = FindObjectOfType<SurfaceFlag>();
    }
    if (!vehicle) {
        vehicle = GetComponent<VehicleController>();
    }
}

void SurfaceWatcher::Update() {
    if (flagHolder && vehicle && CountOffSurface(vehicle->GetWheelStates(), referenceMaterial.get()) >= kWheelsOff) {
        flagHolder->raised = true;
    }
}

} // namespace sitework
