// The simplest tracked vehicle: eight wheels in two sides of four, each side on its own torque source, driven by
// commands of -1, 0 or +1 per side.
#include "vehicle/controllers/simple_track_vehicle.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/diff_node.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

namespace sitework {

namespace {
/// Each wheel's share of its side's brake.
constexpr float kBrakeShare = 0.25f;

std::shared_ptr<DiffSettings> LockedDiff() {
    auto settings = std::make_shared<DiffSettings>();
    settings->diffType = DiffType::Locked;
    settings->ratio = 1.0f;
    return settings;
}
} // namespace

SimpleTrackVehicle::SimpleTrackVehicle() : tireFriction(std::make_shared<TireFriction>()) {}
SimpleTrackVehicle::~SimpleTrackVehicle() = default;

void SimpleTrackVehicle::DescribeFields(FieldTable<SimpleTrackVehicle>& fields) {
    fields.Inherit<VehicleController>();
    fields.Add("leftWheels", &SimpleTrackVehicle::leftWheels);
    fields.Add("rightWheels", &SimpleTrackVehicle::rightWheels);
    fields.Add("maxRpm", &SimpleTrackVehicle::maxRpm);
    fields.Add("maxTorque", &SimpleTrackVehicle::maxTorque);
    fields.Add("sideBrakeTorque", &SimpleTrackVehicle::sideBrakeTorque);
}

void SimpleTrackVehicle::ConfigureVehicle() {
    if (!SetTrackWheels(leftWheels, rightWheels, tireFriction)) {
        return;
    }
    leftDrive = std::make_unique<SpeedDriveNode>();
    rightDrive = std::make_unique<SpeedDriveNode>();
    differentials.clear();
    for (int side = 0; side < 2; ++side) {
        const auto wheel = [&](int k) -> SimNode& {
            return *wheelNodes[static_cast<std::size_t>(side * kWheelsPerSide + k)];
        };
        auto front = std::make_unique<DiffNode>(LockedDiff());
        auto rear = std::make_unique<DiffNode>(LockedDiff());
        auto root = std::make_unique<DiffNode>(LockedDiff());
        SimNode::Connect(wheel(0), 0, *front, 0);
        SimNode::Connect(wheel(1), 0, *front, 1);
        SimNode::Connect(wheel(2), 0, *rear, 0);
        SimNode::Connect(wheel(3), 0, *rear, 1);
        SimNode::Connect(*front, 0, *root, 0);
        SimNode::Connect(*rear, 0, *root, 1);
        SimNode::Connect(*root, 0, side == 0 ? *leftDrive : *rightDrive, 0);
        differentials.push_back(std::move(front));
        differentials.push_back(std::move(rear));
        differentials.push_back(std::move(root));
    }
    strictHoldMajority = 1;
}

void SimpleTrackVehicle::OnBeforeDrivetrain() {
    if (!leftDrive || !rightDrive) {
        return;
    }
    const std::array<std::pair<SpeedDriveNode*, int>, 2> sides = {
        {{leftDrive.get(), leftCommand}, {rightDrive.get(), rightCommand}}};
    for (std::size_t side = 0; side < sides.size(); ++side) {
        SpeedDriveNode& drive = *sides[side].first;
        const int command = sides[side].second;
        drive.maxTorque = maxTorque;
        drive.maxRpm = maxRpm;
        drive.command = static_cast<float>((command > 0) - (command < 0));
        for (int i = 0; i < kWheelsPerSide; ++i) {
            wheelNodes[side * kWheelsPerSide + static_cast<std::size_t>(i)]->brakeTorque =
                command != 0 ? 0.0f : sideBrakeTorque * kBrakeShare;
        }
    }
}

SITEWORK_MACHINE_PART(SimpleTrackVehicle);

} // namespace sitework
