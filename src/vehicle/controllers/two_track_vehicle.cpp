// A vehicle on two tracks of four road wheels each, each side driven by its own torque source through a tree of
// three differentials.
#include "vehicle/controllers/two_track_vehicle.h"

#include "engine_api/resources/field_table.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/diff_node.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

namespace sitework {

// Builds the drivetrain that tracked vehicles share. A derived class calls BuildTracks with its
// differential settings; that sets up the wheels, makes one drive per side and lets BuildSide join
// four wheel nodes to each. SideWheelNodes defines which nodes belong to which side, so the wiring
// and later per-side work agree.
TwoTrackVehicle::TwoTrackVehicle() : tireFriction(std::make_shared<TireFriction>()) {}

TwoTrackVehicle::~TwoTrackVehicle() = default;

void TwoTrackVehicle::DescribeFields(FieldTable<TwoTrackVehicle>& fields) {
    fields.Inherit<VehicleController>();
    fields.Add("leftWheels", &TwoTrackVehicle::leftWheels);
    fields.Add("rightWheels", &TwoTrackVehicle::rightWheels);
    fields.Add("trackBridgeAngle", &TwoTrackVehicle::trackBridgeAngle);
}

bool TwoTrackVehicle::BuildTracks(const DiffSettings& wheelPairs, const DiffSettings& side) {
    // Must succeed first: the loop below dereferences every wheel, and BuildSide needs the wheel
    // nodes.
    if (!SetTrackWheels(leftWheels, rightWheels, tireFriction)) {
        return false;
    }
    for (const auto* wheels : {&leftWheels, &rightWheels}) {
        for (const Ref<VehicleWheelCollider>& wheel : *wheels) {
            wheel->SetBridgeAngle(trackBridgeAngle);
        }
    }
    leftDrive = std::make_unique<SpeedDriveNode>();
    rightDrive = std::make_unique<SpeedDriveNode>();
    // Drops the differentials of an earlier build, so the list holds just the three of each side.
    differentials.clear();
    for (std::size_t s = 0; s < kSides; ++s) {
        BuildSide(SideDrive(s), s, wheelPairs, side);
    }
    strictHoldMajority = 1;
    return true;
}

void TwoTrackVehicle::BuildSide(SpeedDriveNode& drive, std::size_t side, const DiffSettings& wheelPairs,
                                const DiffSettings& sideSettings) {
    const std::span<const std::unique_ptr<WheelSimNode>> wheels = SideWheelNodes(side);
    // Each differential gets its own copy of the settings, so changing one later leaves the others
    // alone.
    auto front = std::make_unique<DiffNode>(std::make_shared<DiffSettings>(wheelPairs));
    auto rear = std::make_unique<DiffNode>(std::make_shared<DiffSettings>(wheelPairs));
    auto root = std::make_unique<DiffNode>(std::make_shared<DiffSettings>(sideSettings));
    SimNode::Connect(*wheels[0], 0, *front, 0);
    SimNode::Connect(*wheels[1], 0, *front, 1);
    SimNode::Connect(*wheels[2], 0, *rear, 0);
    SimNode::Connect(*wheels[3], 0, *rear, 1);
    SimNode::Connect(*front, 0, *root, 0);
    SimNode::Connect(*rear, 0, *root, 1);
    SimNode::Connect(*root, 0, drive, 0);
    // Moving the pointers leaves the nodes at their addresses, so the connections made above stay
    // good as the list grows.
    differentials.push_back(std::move(front));
    differentials.push_back(std::move(rear));
    differentials.push_back(std::move(root));
}

std::span<const std::unique_ptr<WheelSimNode>> TwoTrackVehicle::SideWheelNodes(std::size_t side) const {
    // Side 0 covers nodes 0 to 3 and side 1 nodes 4 to 7. The nodes must already exist, as subspan
    // does not check its range, and the view must not outlive a resize.
    return std::span(wheelNodes).subspan(side * kWheelsPerSide, kWheelsPerSide);
}

} // namespace sitework
