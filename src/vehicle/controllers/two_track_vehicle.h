/// A vehicle on two tracks of four road wheels each: the left side's wheels are wheel states and nodes 0-3, the right
/// side's 4-7, and each side is driven by its own torque source through a tree of three differentials. The tracked
/// vehicles build on it and say how the sides are driven.
#pragma once

#include "vehicle/core/vehicle_controller.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

struct DiffSettings;
class SpeedDriveNode;
class TireFriction;
class VehicleWheelCollider;

class TwoTrackVehicle : public VehicleController {
public:
    static constexpr int kWheelsPerSide = 4;
    static constexpr int kSides = 2;

    /// Front to back.
    std::array<Ref<VehicleWheelCollider>, kWheelsPerSide> leftWheels;
    std::array<Ref<VehicleWheelCollider>, kWheelsPerSide> rightWheels;
    /// Shared by all wheel nodes.
    std::shared_ptr<TireFriction> tireFriction;
    /// Degrees of slope against the machine beyond which the belt under a road wheel bridges the ground, such as the
    /// end face of a cut, and meets it with its own face (`VehicleWheelCollider::SetBridgeAngle`); 90: never, each
    /// road wheel meets the ground along its normal.
    float trackBridgeAngle = 90.0f;

    ~TwoTrackVehicle() override;

    SpeedDriveNode* GetLeftDrive() const { return leftDrive.get(); }
    SpeedDriveNode* GetRightDrive() const { return rightDrive.get(); }

    static void DescribeFields(FieldTable<TwoTrackVehicle>& fields);

protected:
    TwoTrackVehicle();

    /// The wheels, both sources and a tree for each side: its first two differentials (`wheelPairs`) each join two
    /// wheels, front pair then rear pair, and the third (`side`) joins those two to the source. Every differential has
    /// its own copy of the settings. False, with an error and nothing built, when a wheel is missing.
    bool BuildTracks(const DiffSettings& wheelPairs, const DiffSettings& side);
    /// The four wheel nodes of side 0 (left) or 1 (right), front to back.
    std::span<const std::unique_ptr<WheelSimNode>> SideWheelNodes(std::size_t side) const;
    /// The source of side 0 (left) or 1 (right); both are present once the tracks are built.
    SpeedDriveNode& SideDrive(std::size_t side) const { return side == 0 ? *leftDrive : *rightDrive; }
    bool HasDrives() const { return leftDrive && rightDrive; }

private:
    void BuildSide(SpeedDriveNode& drive, std::size_t side, const DiffSettings& wheelPairs,
                   const DiffSettings& sideSettings);

    std::unique_ptr<SpeedDriveNode> leftDrive;
    std::unique_ptr<SpeedDriveNode> rightDrive;
    std::vector<std::unique_ptr<SimNode>> differentials;
};

} // namespace sitework
