// The simplest wheeled vehicle: four wheels, the front two steered, the rear two driven by one torque source through a
// differential, with analogue throttle, brake and steering.
#include "vehicle/controllers/simple_wheel_vehicle.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/diff_node.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

#include <algorithm>
#include <array>

namespace sitework {

// Carries throttle, brake and steering to four wheels through a small drivetrain. ConfigureVehicle
// ties the wheel colliders to their states and nodes and joins the rear pair to the drive through
// the differential. After that, OnSuspensionUpdated writes the steer angles and OnBeforeDrivetrain
// passes on the pedals and limits. Both return early if the set-up stopped at a missing wheel.
SimpleWheelVehicle::SimpleWheelVehicle() : tireFriction(std::make_shared<TireFriction>()) {}
// Defined here because the header only declares DiffNode and SpeedDriveNode, and destroying their
// unique_ptr members needs the complete types.
SimpleWheelVehicle::~SimpleWheelVehicle() = default;

void SimpleWheelVehicle::DescribeFields(FieldTable<SimpleWheelVehicle>& fields) {
    fields.Inherit<VehicleController>();
    fields.Add("frontLeftWheel", &SimpleWheelVehicle::frontLeftWheel);
    fields.Add("frontRightWheel", &SimpleWheelVehicle::frontRightWheel);
    fields.Add("rearLeftWheel", &SimpleWheelVehicle::rearLeftWheel);
    fields.Add("rearRightWheel", &SimpleWheelVehicle::rearRightWheel);
    fields.Add("maxTorque", &SimpleWheelVehicle::maxTorque);
    fields.Add("maxBrakeTorque", &SimpleWheelVehicle::maxBrakeTorque);
    fields.Add("maxSteerAngle", &SimpleWheelVehicle::maxSteerAngle);
    fields.Add("maxRpm", &SimpleWheelVehicle::maxRpm);
}

void SimpleWheelVehicle::ConfigureVehicle() {
    // The order matters: steering uses indices 0 and 1, and the differential joins 2 and 3.
    const std::array<VehicleWheelCollider*, 4> wheels = {frontLeftWheel.Get(), frontRightWheel.Get(),
                                                         rearLeftWheel.Get(), rearRightWheel.Get()};
    // Checked before anything is changed, so a missing wheel leaves no half-built drivetrain.
    if (std::find(wheels.begin(), wheels.end(), nullptr) != wheels.end()) {
        Log::Error(*this, "{}: a wheel of the vehicle is missing", GetGameObject().Name());
        return;
    }
    SetWheelCount(4);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelState& state = wheelStates[i];
        state.wheelCollider = *wheels[i];
        state.wheelTag = i < 2 ? 1 : 0;
        // The collider keeps a pointer to this element, so wheelStates must not be resized while
        // the collider uses it.
        wheels[i]->wheelState = &state;
        WheelSimNode& node = *wheelNodes[i];
        node.friction = tireFriction;
        node.radius = wheels[i]->radius;
        node.mass = wheels[i]->mass;
    }
    drive = std::make_unique<SpeedDriveNode>();
    auto settings = std::make_shared<DiffSettings>();
    settings->ratio = 1.0f;
    differential = std::make_unique<DiffNode>(std::move(settings));
    SimNode::Connect(*wheelNodes[2], 0, *differential, 0);
    SimNode::Connect(*wheelNodes[3], 0, *differential, 1);
    SimNode::Connect(*differential, 0, *drive, 0);
}

void SimpleWheelVehicle::OnSuspensionUpdated() {
    if (GetWheelCount() < 2) {
        return;
    }
    // Both front wheels take the same angle: an input of -0.5 gives -22.5 degrees at the default.
    // The input is not clamped here.
    wheelStates[0].steerAngle = steering * maxSteerAngle;
    wheelStates[1].steerAngle = steering * maxSteerAngle;
}

void SimpleWheelVehicle::OnBeforeDrivetrain() {
    if (!drive) {
        return;
    }
    // The limits are copied along with the throttle at each call, so changing them later still
    // takes effect.
    drive->command = throttle;
    drive->maxTorque = maxTorque;
    drive->maxRpm = maxRpm;
    for (const auto& node : wheelNodes) {
        // Front wheels brake as hard as rear ones: half brake puts 500 N m on each at the default.
        node->brakeTorque = brake * maxBrakeTorque;
    }
}

SITEWORK_MACHINE_PART(SimpleWheelVehicle);

} // namespace sitework
