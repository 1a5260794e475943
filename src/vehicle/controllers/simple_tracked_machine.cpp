// The drive of a tracked digger: eight road wheels in two sides of four, each side driven by its own torque source
// through a small differential tree.
#include "vehicle/controllers/simple_tracked_machine.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/math/speed_units.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/diff_node.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

#include <cmath>

namespace sitework {

namespace {
// Turns the two side commands into wheel steering, drive and braking, and publishes smoothed
// engine figures. ConfigureVehicle builds the drives and hands them their limits; the later hooks
// work from the commands that SetCommands stores. OnSuspensionUpdated sets the steer angles,
// OnBeforeDrivetrain chooses between braking, limiting and driving, and OnAfterForces reads the
// drives' torque back for the data bus. The last two do nothing until the drives exist.
constexpr float kHighSpeedCommand = 0.6f;
constexpr float kSideLock = 0.99f;
/// Degrees of pitch beyond which the machine counts as standing on a slope.
constexpr float kLevelPitch = 1.0f;
constexpr float kFullTurn = 360.0f;
/// The share of the ground's normal along the direction of travel, sin 0.1 degrees, beyond which the ground falls
/// away ahead of the machine.
constexpr float kLevelGroundFall = 0.0017f;
constexpr float kSpinBrakeShare = 0.5f;
constexpr float kHalf = 0.5f;

/// The side trees' differentials, which all but lock; the one next to the source adds the final drive.
constexpr DiffSettings SideDiffSettings(float ratio) {
    return {.diffType = DiffType::LockFraction, .ratio = ratio, .driveLock = kSideLock, .coastLock = kSideLock};
}
} // namespace

void SimpleTrackedMachine::DescribeFields(FieldTable<SimpleTrackedMachine>& fields) {
    fields.Inherit<TwoTrackVehicle>();
    fields.Add("turnSteerAngle", &SimpleTrackedMachine::turnSteerAngle);
    fields.Add("spinLimit", &SimpleTrackedMachine::spinLimit);
    fields.Add("commandRate", &SimpleTrackedMachine::commandRate);
    fields.Add("smoothTorque", &SimpleTrackedMachine::smoothTorque);
    fields.Add("torqueRate", &SimpleTrackedMachine::torqueRate);
    fields.Add("maxRpm", &SimpleTrackedMachine::maxRpm);
    fields.Add("torquePerSide", &SimpleTrackedMachine::torquePerSide);
    fields.Add("torqueMultiplier", &SimpleTrackedMachine::torqueMultiplier);
    fields.Add("loadTorqueFactor", &SimpleTrackedMachine::loadTorqueFactor);
    fields.Add("highSpeedMode", &SimpleTrackedMachine::highSpeedMode);
    fields.Add("highSpeedDelay", &SimpleTrackedMachine::highSpeedDelay);
    fields.Add("lowSpeedLimit", &SimpleTrackedMachine::lowSpeedLimit);
    fields.Add("highSpeedLimit", &SimpleTrackedMachine::highSpeedLimit);
    fields.Add("finalDriveRatio", &SimpleTrackedMachine::finalDriveRatio);
    fields.Add("parkingBrakeTorque", &SimpleTrackedMachine::parkingBrakeTorque);
    fields.Add("reverseSpeed", &SimpleTrackedMachine::reverseSpeed);
    fields.Add("idleRpm", &SimpleTrackedMachine::idleRpm);
    fields.Add("rpmRate", &SimpleTrackedMachine::rpmRate);
    fields.Add("loadRate", &SimpleTrackedMachine::loadRate);
}

// A drive without an owning machine is accepted. One on a machine of another kind stops here with
// an error, before any drive is built.
void SimpleTrackedMachine::ConfigureVehicle() {
    const Ref<Machine> owner = GetMachineRef();
    if (owner && owner->machineKind != MachineKind::Tracked) {
        Log::Error(*this, "{}: the tracked drive belongs on a tracked machine", GetGameObject().Name());
        return;
    }
    // The wheel pairs keep ratio 1, and only the differential next to each source takes the final
    // drive ratio. This has to succeed before SideDrive is used below, since it creates the
    // drives.
    if (!BuildTracks(SideDiffSettings(1.0f), SideDiffSettings(finalDriveRatio))) {
        return;
    }
    // With the defaults this is 1900 * 10 = 19000. It is stored because OnBeforeDrivetrain sets a
    // drive's torque to 0 while the body spins too fast, and needs the full figure to restore it
    // afterwards.
    driveTorque = torquePerSide * torqueMultiplier;
    for (std::size_t side = 0; side < kSides; ++side) {
        SpeedDriveNode& drive = SideDrive(side);
        drive.maxTorque = driveTorque;
        drive.maxRpm = maxRpm;
        drive.commandRate = commandRate;
        drive.smoothTorque = smoothTorque;
        drive.torqueRate = torqueRate;
        drive.loadTorqueFactor = loadTorqueFactor;
    }
}

// The shares are never negative, so one wheel pattern serves both directions of a turn. A share of
// 0 leaves that side's wheels straight.
void SimpleTrackedMachine::OnSuspensionUpdated() {
    const float a = leftCommand;
    const float b = rightCommand;
    const float full = static_cast<float>(turnSteerAngle);
    // The half angle is taken in whole degrees, as the setting is.
    const float half = static_cast<float>(turnSteerAngle / 2);
    // A setting of 55 has a half of 27, so at a share of 1 the left wheels get 55, 27, -27 and
    // -55, and the right wheels the mirror image.
    const std::array<float, kWheelsPerSide> leftPattern = {full, half, -half, -full};
    const std::array<float, kWheelsPerSide> rightPattern = {-full, -half, half, full};
    float leftShare = 0.0f;
    float rightShare = 0.0f;
    // Tracks running against each other steer both sides, each by the size of its own command.
    if (a != 0.0f && b != 0.0f && (a > 0.0f) != (b > 0.0f)) {
        leftShare = std::fabs(a);
        rightShare = std::fabs(b);
    } else if (a != b) {
        // Otherwise only the side with the larger command steers, by the difference: commands of 1
        // and 0.5 give the left side a share of 0.5, so its first wheel turns 27.5 degrees. Equal
        // commands skip this and straighten every wheel.
        if (std::fabs(a) > std::fabs(b)) {
            leftShare = std::fabs(a - b);
        } else {
            rightShare = std::fabs(b - a);
        }
    }
    for (int i = 0; i < kWheelsPerSide; ++i) {
        // The left side's states come first and the right side's follow, the same layout by which
        // SideWheelNodes splits the nodes.
        wheelStates[static_cast<std::size_t>(i)].steerAngle = leftShare * leftPattern[static_cast<std::size_t>(i)];
        wheelStates[static_cast<std::size_t>(kWheelsPerSide + i)].steerAngle =
            rightShare * rightPattern[static_cast<std::size_t>(i)];
    }
}

float SimpleTrackedMachine::SignedSpeedKmh() const {
    const Ref<Machine> owner = GetMachineRef();
    // Without an owning machine the controller's own forward speed stands in, converted to km/h so
    // that both paths share the unit of the limits.
    return owner ? owner->GetSpeedKmh() : GetForwardSpeed() * kKmhPerMetrePerSecond;
}

bool SimpleTrackedMachine::GroundFallsAway(float speed) const {
    Vector3 normals;
    for (const WheelState& wheel : wheelStates) {
        if (wheel.grounded) {
            normals += wheel.groundHit.normal;
        }
    }
    // With no wheel on the ground the sum stays zero and has no direction to compare.
    if (normals == Vector3()) {
        return false;
    }
    // The normal leans the way the ground falls: its share along the heading, seen from above.
    const Vector3 forward = GetBodyTransform().Forward();
    const Vector3 heading = Vector3(forward.x, 0.0f, forward.z).Normalized();
    const float fall = Vector3::Dot(normals.Normalized(), heading);
    // Reversing flips the sign. Where the ground falls 1 degree straight ahead the share is about
    // 0.017, which passes when driving forwards and fails when backing up.
    return (speed > 0.0f ? fall : -fall) > kLevelGroundFall;
}

void SimpleTrackedMachine::SetBrakes(float torque) {
    for (const auto& node : wheelNodes) {
        node->brakeTorque = torque;
    }
}

void SimpleTrackedMachine::SetLowRange(bool on) {
    GetLeftDrive()->lowRange = on;
    GetRightDrive()->lowRange = on;
}

// The cases are tried in a fixed order and the first match ends the step: no command, rolling
// against the command, the machine's own overspeed checks, the speed limit, then normal driving.
// Only normal driving writes new commands to the drives and leaves the low range, so a case added
// earlier takes precedence over it.
void SimpleTrackedMachine::OnBeforeDrivetrain() {
    if (!HasDrives()) {
        return;
    }
    const float a = leftCommand;
    const float b = rightCommand;
    if (highSpeedMode) {
        // Both sides must stay at 0.6 or more without a break. A single step below that clears the
        // timer and brings the low limit back at once, so with the defaults the change from 4.7 to
        // 9.4 km/h needs a fresh 10 seconds.
        if (a >= kHighSpeedCommand && b >= kHighSpeedCommand) {
            highSpeedTimer += Time::DeltaTime();
        } else {
            highSpeedTimer = 0.0f;
            speedLimit = lowSpeedLimit;
        }
        if (highSpeedTimer > highSpeedDelay) {
            speedLimit = highSpeedLimit;
        }
    }

    if (a == 0.0f && b == 0.0f) {
        SetLowRange(true);
        SetBrakes(parkingBrakeTorque);
        return;
    }
    const float speed = SignedSpeedKmh();
    // Applies only when both sides agree on a direction; a turn on the spot or with one side
    // stopped passes by. The small margin keeps a speed hovering around zero from setting the
    // brakes.
    if ((a > 0.0f && b > 0.0f && speed < -reverseSpeed) || (a < 0.0f && b < 0.0f && speed > reverseSpeed)) {
        SetBrakes(parkingBrakeTorque);
        return;
    }
    const Ref<Machine> owner = GetMachineRef();
    if (owner && (owner->IsOverSpeedThreshold() || owner->IsOverSpeedLimit())) {
        SetLowRange(true);
        const float t = SimSolver::GetDeltaTime();
        for (const auto& node : wheelNodes) {
            // The brakes build up here instead of biting at once: from a reading of 0, a step of
            // 0.02 s gives 7500 * 0.02 = 150 N m.
            node->brakeTorque = Mathf::Lerp(node->GetBrakeTorque(), parkingBrakeTorque, t);
        }
        return;
    }
    // A limit of 0 means none is set, which is how it stays while highSpeedMode is off. The
    // absolute speed makes it hold in reverse too.
    if (speedLimit != 0.0f && std::fabs(speed) > speedLimit) {
        SetLowRange(true);
        // On a slope the brakes hold it to the limit. Ground too gentle to tip the body past the pitch test still
        // carries the machine on down it with its drive cut: that counts as a slope too.
        const float pitch = GetBodyTransform().EulerAngles().x;
        // Pitch is read as 0 to 360 degrees, so level ground lies at both ends of the range: 0.5
        // and 359.5 pass as level, while 5 and 355 count as a slope.
        if ((pitch > kLevelPitch && pitch < kFullTurn - kLevelPitch) || GroundFallsAway(speed)) {
            SetBrakes(parkingBrakeTorque);
        }
        return;
    }

    SetLowRange(false);
    // The limit is compared with the square, so the default 0.5 trips at an angular speed of about
    // 0.71. Rotation about any axis counts, and without a body nothing does.
    const bool spinning = GetBody() && GetBody()->AngularVelocity().SqrMagnitude() > spinLimit;
    const std::array<float, kSides> commands = {a, b};
    for (std::size_t side = 0; side < kSides; ++side) {
        for (const auto& node : SideWheelNodes(side)) {
            node->brakeTorque = spinning ? parkingBrakeTorque * kSpinBrakeShare : 0.0f;
        }
        SpeedDriveNode& drive = SideDrive(side);
        // The command below is still written while the torque is 0, so the drive has the current
        // one when its torque returns.
        drive.maxTorque = spinning ? 0.0f : driveTorque;
        drive.command = commands[side];
    }
}

void SimpleTrackedMachine::OnAfterForces() {
    if (!HasDrives()) {
        return;
    }
    const float step = Time::DeltaTime();
    // Absolute values keep the two sides from cancelling out when they pull in opposite
    // directions.
    const float torque = std::fabs(GetLeftDrive()->GetOutputs()[0]->driveTorque) +
                         std::fabs(GetRightDrive()->GetOutputs()[0]->driveTorque);
    // The ceiling is the torque of one side without the multiplier, though both sides are summed.
    // torquePerSide must not be negative, since std::clamp needs its bounds in order.
    const float load = std::clamp(torque, 0.0f, torquePerSide);
    shownLoad = Mathf::Lerp(shownLoad, load, step * loadRate);
    dataBus.Set(StateSlot::EngineTorque, VehicleDataBus::FromPhysical(shownLoad));
    const float a = leftCommand;
    const float b = rightCommand;
    // The mean size of both commands places the target between idle and top: one side at full and
    // the other at 0 gives 600 + 800 * 0.5 = 1000 rpm.
    const float target = Mathf::Lerp(idleRpm, maxRpm, (std::fabs(a) + std::fabs(b)) * kHalf);
    shownRpm = Mathf::Lerp(shownRpm, target, step * rpmRate);
    dataBus.Set(StateSlot::EngineRpm, VehicleDataBus::FromPhysical(shownRpm));
    // Reverse is reported only when both sides run backwards; a turn on the spot stays at 0.
    dataBus.Set(StateSlot::Gear, a < 0.0f && b < 0.0f ? -1 : 0);
}

bool SimpleTrackedMachine::TakeStill(StillPicture& picture, float time) const {
    // The load it shows is read from the drives' connections, which are in the picture only while they are stepped.
    if (!solver.Steps(GetLeftDrive()) || !solver.Steps(GetRightDrive())) {
        return false;
    }
    // These are the commands, stored values and settings that OnAfterForces works from. A new
    // input to its figures belongs in this list as well.
    for (const float value :
         {leftCommand, rightCommand, shownLoad, shownRpm, torquePerSide, loadRate, idleRpm, maxRpm, rpmRate}) {
        picture.Add(value);
    }
    return VehicleController::TakeStill(picture, time);
}

void SimpleTrackedMachine::SetCommands(float left, float right) {
    // Repeating the same commands must not count as a change, so a caller may write them every
    // frame. Assigning the fields directly would skip the notice below.
    if (left == leftCommand && right == rightCommand) {
        return;
    }
    leftCommand = left;
    rightCommand = right;
    NoteCommandChange();
}

void SimpleTrackedMachine::OnActivationChanged(int previousState, int newState) {
    VehicleController::OnActivationChanged(previousState, newState);
    HoldBrakeWhileWorking(newState);
}

SITEWORK_MACHINE_PART(SimpleTrackedMachine);

} // namespace sitework
