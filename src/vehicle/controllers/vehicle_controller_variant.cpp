// Wheel physics for a body that has wheels but no drivetrain and follows another vehicle: the rear body of an
// articulated machine.
#include "vehicle/controllers/vehicle_controller_variant.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

namespace sitework {

namespace {
/// With neither throttle nor brake on the main vehicle, its followers brake this much.
constexpr float kRestingBrake = 0.2f;

// An axle marked unbraked would also come out as 0 here, in the middle of the balance, so
// `ConfigureVehicle` has to skip it before asking for a position.
int BalancePosition(int brakeMode) {
    switch (brakeMode) {
    case WheelAxle::kFrontEnd: return 1;
    case WheelAxle::kRearEnd: return -1;
    default: return 0;
    }
}
} // namespace

void WheelAxle::DescribeFields(FieldTable<WheelAxle>& fields) {
    fields.Add("leftWheel", &WheelAxle::leftWheel);
    fields.Add("rightWheel", &WheelAxle::rightWheel);
    fields.Add("brakeMode", &WheelAxle::brakeMode);
}

// One friction object is made here and handed to every wheel node in `ConfigureVehicle`, so a
// change to it reaches all wheels at once.
VehicleControllerVariant::VehicleControllerVariant() : tireFriction(std::make_shared<TireFriction>()) {
    holdSpeed = 0.0f;
    solverSubsteps = 1;
    useRungeKutta = true;
    disableContactReports = true;
}

VehicleControllerVariant::~VehicleControllerVariant() = default;

void VehicleControllerVariant::DescribeFields(FieldTable<VehicleControllerVariant>& fields) {
    fields.Inherit<VehicleController>();
    fields.Add("mainVehicle", &VehicleControllerVariant::mainVehicle);
    fields.Add("axles", &VehicleControllerVariant::axles);
    fields.Add("brakeSettings", &VehicleControllerVariant::brakeSettings);
    fields.Add("contactReports", &VehicleControllerVariant::contactReports);
}

// Lays the axles out in pairs, left before right: axle 1 has its left wheel at index 2 and its
// right wheel at 3, in the wheel states and the wheel nodes alike. The brakes are wired after all
// axles have passed the wheel check.
void VehicleControllerVariant::ConfigureVehicle() {
    disableContactReports = !contactReports;
    // Must come before the loop, which indexes the states and nodes and leaves each collider with
    // a pointer into `wheelStates`; resizing the states later could leave those pointers dangling.
    SetWheelCount(static_cast<int>(axles.size()) * 2);
    for (std::size_t i = 0; i < axles.size(); ++i) {
        if (!axles[i].leftWheel || !axles[i].rightWheel) {
            Log::Error(*this, "{}: axle {} lacks a wheel", GetGameObject().Name(), i);
            return;
        }
        const std::array<VehicleWheelCollider*, 2> sides = {axles[i].leftWheel.Get(), axles[i].rightWheel.Get()};
        for (std::size_t side = 0; side < 2; ++side) {
            WheelState& state = wheelStates[2 * i + side];
            state.wheelCollider = *sides[side];
            state.wheelTag = 0;
            sides[side]->wheelState = &state;
            WheelSimNode& node = *wheelNodes[2 * i + side];
            node.friction = tireFriction;
            node.radius = sides[side]->radius;
            node.mass = sides[side]->mass;
        }
    }
    // Points at the member without owning it: the empty owner means that nothing is deleted when
    // the pointer goes, and later edits of `brakeSettings` show through it.
    brakes.settings = std::shared_ptr<BrakeSettings>(std::shared_ptr<void>(), &brakeSettings);
    for (std::size_t i = 0; i < axles.size(); ++i) {
        if (axles[i].brakeMode == WheelAxle::kUnbraked) {
            continue;
        }
        brakes.AddEntry(*wheelNodes[2 * i], BalancePosition(axles[i].brakeMode));
        brakes.AddEntry(*wheelNodes[2 * i + 1], BalancePosition(axles[i].brakeMode));
    }
}

// The two hooks below use `mainVehicle` without a check, so no step may run while it is unset.
// Clearing the initialised flag also keeps the error from being logged again in every step.
void VehicleControllerVariant::FixedUpdate() {
    if (!mainVehicle) {
        if (IsInitialised()) {
            Log::Error(*this, "{}: the following body names no main vehicle", GetGameObject().Name());
            SetInitialised(false);
        }
        return;
    }
    FixedStep();
}

// Copies the settings anew on each call, so a change made on the main vehicle while running
// carries over. The wheel states then go to the main vehicle, which applies its loads to them.
void VehicleControllerVariant::OnSuspensionUpdated() {
    // The forces follow the main vehicle's settings.
    const VehicleController& main = *mainVehicle;
    smoothLateralForce = main.smoothLateralForce;
    lateralForceSmoothingRate = main.lateralForceSmoothingRate;
    clampForces = main.clampForces;
    forceClampMin = main.forceClampMin;
    forceClampMax = main.forceClampMax;
    counterForceMinSpeed = main.counterForceMinSpeed;
    counterForceFactor = main.counterForceFactor;
    counterForceActive = main.IsCounterForceActive();
    useCustomCounterForceFactor = main.useCustomCounterForceFactor;
    customCounterForceFactor = main.customCounterForceFactor;

    mainVehicle->ApplyWheelLoads(wheelStates);
}

void VehicleControllerVariant::OnBeforeDrivetrain() {
    const VehicleDataBus& bus = mainVehicle->dataBus;
    float brake = VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Brake));
    // Compares the raw bus values, so the slightest pedal ends the resting brake: a brake input of
    // 0.1 brakes with 0.1, not 0.2, and throttle alone lets the wheels roll free.
    if (bus.Get(InputSlot::Throttle) == 0 && bus.Get(InputSlot::Brake) == 0) {
        // A main vehicle that crept on where it stood holds with all its brakes, and the body that it pulls along
        // holds with it: on its resting brake alone the pair would creep on down a slope.
        brake = mainVehicle->IsHoldingStill() ? 1.0f : kRestingBrake;
    }
    brakes.brakeInput = brake;
    brakes.handbrakeInput = VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Handbrake));
    brakes.Evaluate(SimSolver::GetTime());
}

SITEWORK_MACHINE_PART(VehicleControllerVariant);

} // namespace sitework
