// The simplest tracked vehicle: eight wheels in two sides of four, each side on its own torque source, driven by
// commands of -1, 0 or +1 per side.
#include "vehicle/controllers/simple_track_vehicle.h"

#include "engine_api/resources/field_table.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

namespace sitework {

namespace {
/// Each wheel's share of its side's brake.
constexpr float kBrakeShare = 0.25f;

constexpr DiffSettings kLockedDiff = {.diffType = DiffType::Locked, .ratio = 1.0f};
} // namespace

void SimpleTrackVehicle::DescribeFields(FieldTable<SimpleTrackVehicle>& fields) {
    fields.Inherit<TwoTrackVehicle>();
    fields.Add("maxRpm", &SimpleTrackVehicle::maxRpm);
    fields.Add("maxTorque", &SimpleTrackVehicle::maxTorque);
    fields.Add("sideBrakeTorque", &SimpleTrackVehicle::sideBrakeTorque);
}

void SimpleTrackVehicle::ConfigureVehicle() {
    BuildTracks(kLockedDiff, kLockedDiff);
}

void SimpleTrackVehicle::OnBeforeDrivetrain() {
    if (!HasDrives()) {
        return;
    }
    const std::array<int, kSides> commands = {leftCommand, rightCommand};
    for (std::size_t side = 0; side < kSides; ++side) {
        SpeedDriveNode& drive = SideDrive(side);
        const int command = commands[side];
        drive.maxTorque = maxTorque;
        drive.maxRpm = maxRpm;
        drive.command = static_cast<float>((command > 0) - (command < 0));
        for (const auto& node : SideWheelNodes(side)) {
            node->brakeTorque = command != 0 ? 0.0f : sideBrakeTorque * kBrakeShare;
        }
    }
}

SITEWORK_MACHINE_PART(SimpleTrackVehicle);

} // namespace sitework
