// A developer's readout of a vehicle while it drives, as a machine part: every frame it writes the wheels' values, the
// totals, speeds and accelerations, the engine's and the transmission's state and the fuel used into a text, with a
// short gear line, and draws each grounded wheel's contact frame, forces and slip as debug lines.
#include "vehicle/telemetry/vehicle_telemetry.h"

#include "data/config/app_config.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/math_ex.h"
#include "foundation/math/speed_units.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/drivetrain/sim_node.h"
#include "vehicle/telemetry/telemetry_units.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace sitework {

namespace {

/// Late among the machine's parts, once the vehicle has stepped.
constexpr std::int32_t kLateOrder = 2000;
// Half the length of each marker line, which runs this far to both sides of the contact point.
constexpr float kMarkerSize = 0.1f;
constexpr float kFrameLength = 0.5f;
// Metres drawn per newton: a tyre force of 4000 N becomes a line of 4 m.
constexpr float kForceScale = 0.001f;
// Applied after the soft clamp when logScaleForces is on, in place of kForceScale.
constexpr float kLogForceScale = 0.1f;
constexpr float kSlipScale = 0.1f;
constexpr Color kMarkerColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kNormalColour{0.3f, 1.0f, 0.3f, 1.0f};
constexpr Color kForwardColour{0.3f, 0.5f, 1.0f, 1.0f};
constexpr Color kSidewaysColour{1.0f, 0.3f, 0.3f, 1.0f};
constexpr Color kForceColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kHoldColour{0.8f, 0.4f, 1.0f, 1.0f};
constexpr Color kSlipColour{0.2f, 1.0f, 1.0f, 1.0f};
// Indexed by the transmission mode from the data bus, so the order is fixed by those numbers: 4
// reads "Drive".
constexpr std::array<std::string_view, 6> kModes = {"Park", "Manual", "Reverse", "Neutral", "Drive", "Low"};

float Physical(const VehicleDataBus& bus, StateSlot slot) {
    return VehicleDataBus::ToPhysical(bus.Get(slot));
}

} // namespace

VehicleTelemetry::VehicleTelemetry() {
    // It works only while the machine is driven.
    stateMask = Machine::kDriving;
    order = kLateOrder;
}

void VehicleTelemetry::DescribeFields(FieldTable<VehicleTelemetry>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("textOrigin", &VehicleTelemetry::textOrigin);
    fields.Add("visible", &VehicleTelemetry::visible);
    fields.Add("toggleKey", &VehicleTelemetry::toggleKey);
    fields.Add("drawContactFrame", &VehicleTelemetry::drawContactFrame);
    fields.Add("drawContactMarker", &VehicleTelemetry::drawContactMarker);
    fields.Add("drawSlip", &VehicleTelemetry::drawSlip);
    fields.Add("drawTireForce", &VehicleTelemetry::drawTireForce);
    fields.Add("drawSlopeHold", &VehicleTelemetry::drawSlopeHold);
    fields.Add("logScaleForces", &VehicleTelemetry::logScaleForces);
    fields.Add("useWheelHitAsIs", &VehicleTelemetry::useWheelHitAsIs);
    fields.Add("speedFactor", &VehicleTelemetry::speedFactor);
    fields.Add("fuelDensity", &VehicleTelemetry::fuelDensity);
    fields.Add("compressionAsRatio", &VehicleTelemetry::compressionAsRatio);
    fields.Add("loadInNewtons", &VehicleTelemetry::loadInNewtons);
}

// Forward gears are positive, neutral is 0 and reverse gears are negative: 3 gives "3", -1 gives
// "R" and -2 gives "R2".
std::string VehicleTelemetry::GearText(int gear) {
    if (gear > 0) {
        return std::to_string(gear);
    }
    if (gear == 0) {
        return "N";
    }
    return gear == -1 ? "R" : "R" + std::to_string(-gear);
}

// A mode outside the table, such as -1 or 6, gives "?" and does not index past its end.
std::string VehicleTelemetry::TransmissionModeText(int mode) {
    return mode >= 0 && mode < static_cast<int>(kModes.size()) ? std::string(kModes[static_cast<std::size_t>(mode)])
                                                               : std::string("?");
}

void VehicleTelemetry::OnInitialize() {
    if (!AppConfig::IsDebugMenuEnabled()) {
        // No coupling lets the machine tick it: not one call a frame.
        couplingMask = 0;
        return;
    }
    // The cast gives null for a machine whose vehicle part is of another type; the vehicle then
    // stays unset and OnMachineUpdate does nothing.
    if (const Ref<IMachineVehicle> machineVehicle = GetMachine().GetVehicle()) {
        vehicle = dynamic_cast<VehicleController*>(&machineVehicle->VehiclePart());
    }
}

// Rebuilds the texts first and then draws the lines wheel by wheel; neither step depends on the
// visible setting.
void VehicleTelemetry::OnMachineUpdate() {
    if (!vehicle) {
        return;
    }
    Rebuild();
    for (const WheelState& wheel : vehicle->GetWheelStates()) {
        DrawWheelLines(wheel);
    }
}

// One row of fixed-width columns, so that the wheels line up below each other. The units of
// compression and load follow the same two switches that Rebuild names in the header row.
std::string VehicleTelemetry::WheelLine(const WheelState& wheel) const {
    const std::string name = wheel.wheelCollider ? wheel.wheelCollider->GetGameObject().Name() : std::string("Wheel");
    const float rpm = wheel.angularVelocity * SimNode::RadPerSecToRpm;
    const float compression = compressionAsRatio ? wheel.compressionRatio : wheel.compression;
    std::string line = fmt::format("{:<20} {:7.0f} {:6.1f} {:6.2f}", name, rpm, wheel.steerAngle, compression);
    if (!wheel.grounded) {
        // A wheel off the ground has a blank of the load column's width, which keeps its three
        // torques under those of the other wheels; tyre force and slip are left out.
        return line + fmt::format("  {:>8} {:8.0f} {:8.0f} {:8.0f}", "", wheel.driveTorque, wheel.brakeTorque,
                                  wheel.reactionTorque);
    }
    // The load is in newtons; 5000 N shows as about 510 kg.
    const float load = loadInNewtons ? wheel.load : wheel.load * telemetry_units::kNewtonsToKilograms;
    // The wheel is held on a slope while its hold force acts.
    const bool held = wheel.holdForce.SqrMagnitude() > 0.0f;
    return line + fmt::format("  {:8.0f} {:8.0f} {:8.0f} {:8.0f} {:8.0f} {:8.0f} {:6.2f} {:6.2f} {} {:5.2f}", load,
                              wheel.driveTorque, wheel.brakeTorque, wheel.reactionTorque, wheel.tireForce.x,
                              wheel.tireForce.y, wheel.lateralSlipVelocity, wheel.longitudinalSlipVelocity,
                              held ? "H" : " ", wheel.combinedSlip);
}

// Composes the whole readout anew from the wheel states, the body and the data bus, then the short
// gear line. It needs the vehicle, which OnMachineUpdate checks.
void VehicleTelemetry::Rebuild() {
    const VehicleDataBus& bus = vehicle->dataBus;
    std::string out = fmt::format("{} ({})  compression {}, load {}\n", GetMachine().GetGameObject().Name(),
                                  headerNumber, compressionAsRatio ? "share" : "m", loadInNewtons ? "N" : "kg");
    float total = 0.0f;
    for (const WheelState& wheel : vehicle->GetWheelStates()) {
        out += WheelLine(wheel) + "\n";
        // An airborne wheel counts as zero, matching its blank load column. The sum stays in
        // newtons whatever loadInNewtons says, because the total is printed in both units.
        total += wheel.grounded ? wheel.load : 0.0f;
    }
    out += fmt::format("Total load {:.0f} N ({:.0f} kg)\n", total, total * telemetry_units::kNewtonsToKilograms);

    const Rigidbody* body = vehicle->GetBody();
    const Vector3 velocity = body ? body->Velocity() : Vector3::Zero();
    const Transform& transform = GetTransform();
    // The velocity is projected on this part's own axes, so the result is signed: reversing gives
    // a negative speed. Moving at 10 m/s, 30 degrees to the right of forward, gives 8.66 forward
    // and 5.00 lateral.
    const float forward = Vector3::Dot(velocity, transform.Forward());
    const float lateral = Vector3::Dot(velocity, transform.Right());
    const Vector3 acceleration = vehicle->GetAcceleration();
    const float yawRate = body ? body->AngularVelocity().y : 0.0f;
    out += fmt::format("Speed {:.2f} m/s, lateral {:.2f}, |v| {:.2f}, {:.1f} km/h, {:.1f} mph, drift {:.1f}\n", forward,
                       lateral, velocity.Magnitude(), forward * kKmhPerMetrePerSecond,
                       forward * telemetry_units::kMphPerMetrePerSecond, vehicle->GetDriftAngle());
    out += fmt::format("Acceleration {:.2f} {:.2f} {:.2f} ({:.2f} g), yaw rate {:.2f}\n", acceleration.x,
                       acceleration.y, acceleration.z, acceleration.Magnitude() / telemetry_units::kGravity, yawRate);

    // A negative share stands for no reading and prints "-"; 0.456 prints "46%".
    const auto percent = [](float share) {
        return share < 0.0f ? std::string("-") : fmt::format("{:.0f}%", share * 100.0f);
    };
    // The key is tested first, so an engine switched off reads "off" even if its stalled flag is
    // set.
    const std::string engineState = bus.Get(InputSlot::Key) < 0              ? "off"
                                    : bus.Get(StateSlot::EngineStalled) != 0 ? "stalled"
                                                                             : "running";
    out += fmt::format("Engine {} load {}, torque {:.0f} N m, power {:.0f} kW, clutch {:.0f} N m lock {}\n",
                       engineState, percent(Physical(bus, StateSlot::EngineLoad)),
                       Physical(bus, StateSlot::EngineTorque), Physical(bus, StateSlot::EnginePower),
                       Physical(bus, StateSlot::ClutchTorque), percent(Physical(bus, StateSlot::ClutchLock)));
    if (bus.Get(InputSlot::Retarder) > 0) {
        out += fmt::format("Retarder {:.0f} N m\n", Physical(bus, StateSlot::RetarderTorque));
    }
    // Clamped for printing. The test below reads the raw value again, because after the clamp a
    // negative rate could not be told from a true zero.
    const float rate = std::max(Physical(bus, StateSlot::FuelRate), 0.0f);
    // Consumption over distance divides by the forward speed, so below the threshold a dash is
    // printed and no huge or infinite figure.
    if (forward > kConsumptionSpeed && Physical(bus, StateSlot::FuelRate) >= 0.0f) {
        // Grams a second over metres a second is g/m, the same as kg/km; times 100 and divided by
        // the density it becomes litres per 100 km. With a density of 0.8 and a speedFactor of 1,
        // 2 g/s at 20 m/s is 10 kg or 12.5 l.
        out += fmt::format("Fuel {:.2f} g/s, {:.1f} l/100 km\n", rate,
                           rate * 100.0f / forward / fuelDensity / speedFactor);
    } else {
        out += fmt::format("Fuel {:.2f} g/s, - l/100 km\n", rate);
    }
    text = std::move(out);
    // Every line ends in a newline, so counting them gives the number of lines, which varies with
    // the wheels and the retarder. It counts in text, since out has just been moved from.
    lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n'));

    // Reads for example "2500 rpm  3  Drive", with the retarder's step and the ABS and LIMIT marks
    // appended while they apply.
    gearText =
        fmt::format("{:.0f} rpm  {}  {}", Physical(bus, StateSlot::EngineRpm), GearText(bus.Get(StateSlot::Gear)),
                    TransmissionModeText(bus.Get(StateSlot::TransmissionMode)));
    if (bus.Get(InputSlot::Retarder) > 0) {
        gearText += fmt::format("  R{}", bus.Get(InputSlot::Retarder));
    }
    if (bus.Get(StateSlot::AntiLock) != 0) {
        gearText += "  ABS";
    }
    if (bus.Get(StateSlot::Governor) != 0) {
        gearText += "  LIMIT";
    }
}

// Draws from the contact point, so a wheel in the air has no lines.
void VehicleTelemetry::DrawWheelLines(const WheelState& wheel) const {
    if (!wheel.grounded) {
        return;
    }
    WheelHit hit = wheel.groundHit;
    // Unless the stored hit is to be used as it is, the collider is asked for a fresh one. Just
    // its point and normal are taken over; the forward and sideways directions stay those of the
    // wheel state, in which the forces below are expressed. If the query fails, the stored hit is
    // kept whole.
    if (WheelHit measured; !useWheelHitAsIs && wheel.wheelCollider && wheel.wheelCollider->GetGroundHit(measured)) {
        hit.point = measured.point;
        hit.normal = measured.normal;
    }
    const Vector3& p = hit.point;
    if (drawContactMarker) {
        for (const Vector3& axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
            Debug::DrawLine(p - axis * kMarkerSize, p + axis * kMarkerSize, kMarkerColour);
        }
    }
    if (drawContactFrame) {
        Debug::DrawLine(p, p + hit.normal * kFrameLength, kNormalColour);
        Debug::DrawLine(p, p + hit.forwardDir * kFrameLength, kForwardColour);
        Debug::DrawLine(p, p + hit.sidewaysDir * kFrameLength, kSidewaysColour);
    }
    // In the wheel's plane y runs forward and x sideways: a force of (300, 4000) N is drawn 4 m
    // forward and 0.3 m sideways on the linear scale.
    const auto force = [&](const Vector2& value) {
        const Vector3 f = hit.forwardDir * value.y + hit.sidewaysDir * value.x;
        return logScaleForces ? MathEx::SoftClampMagnitude(f) * kLogForceScale : f * kForceScale;
    };
    if (drawSlopeHold) {
        Debug::DrawLine(p, p + force(wheel.slopeHold), kHoldColour);
    }
    if (drawTireForce) {
        Debug::DrawLine(p, p + force(wheel.tireForce), kForceColour);
    }
    if (drawSlip) {
        const float radius = wheel.wheelCollider ? wheel.wheelCollider->radius : 0.0f;
        // Forward slip is the ground speed less the rolling speed: at 10 m/s a wheel of 0.3 m
        // turning at 30 rad/s rolls at 9 m/s and slips by 1 m/s. A wheel that spins faster than it
        // travels gives a line pointing backwards.
        const Vector3 slip = hit.forwardDir * (wheel.localVelocity.y - wheel.angularVelocity * radius) +
                             hit.sidewaysDir * wheel.localVelocity.x;
        // The soft-clamped slip is drawn without a further factor, unlike the forces; on the
        // linear scale 1 m/s is 0.1 m long.
        Debug::DrawLine(p, p + (logScaleForces ? MathEx::SoftClampMagnitude(slip) : slip * kSlipScale), kSlipColour);
    }
}

SITEWORK_MACHINE_PART(VehicleTelemetry);

} // namespace sitework
