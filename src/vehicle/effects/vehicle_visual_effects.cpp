// What a vehicle's model shows of its driver's controls and its state: steering wheel, lamps and needles.
#include "vehicle/effects/vehicle_visual_effects.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/speed_units.h"
#include "machines/core/machine_input.h"
#include "vehicle/core/vehicle_controller.h"

namespace sitework {

namespace {
/// A pedal pressed past a tenth of its travel counts.
constexpr float kPressed = 0.1f;

// Empty references in the list are skipped, so a model can leave a place unassigned.
void SetActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
} // namespace

void VehicleVisualEffects::DescribeFields(FieldTable<VehicleVisualEffects>& fields) {
    fields.Add("vehicle", &VehicleVisualEffects::vehicle);
    fields.Add("steeringWheel", &VehicleVisualEffects::steeringWheel);
    fields.Add("steeringWheelRange", &VehicleVisualEffects::steeringWheelRange);
    fields.Add("brakeLightsOn", &VehicleVisualEffects::brakeLightsOn);
    fields.Add("brakeLightsOff", &VehicleVisualEffects::brakeLightsOff);
    fields.Add("reverseLightsOn", &VehicleVisualEffects::reverseLightsOn);
    fields.Add("reverseLightsOff", &VehicleVisualEffects::reverseLightsOff);
    fields.Add("headLights", &VehicleVisualEffects::headLights);
    fields.Add("headLightsOn", &VehicleVisualEffects::headLightsOn);
    fields.Add("lightsKey", &VehicleVisualEffects::lightsKey);
    fields.Add("rpmNeedle", &VehicleVisualEffects::rpmNeedle);
    fields.Add("maxRpm", &VehicleVisualEffects::maxRpm);
    fields.Add("rpmNeedleMinAngle", &VehicleVisualEffects::rpmNeedleMinAngle);
    fields.Add("rpmNeedleMaxAngle", &VehicleVisualEffects::rpmNeedleMaxAngle);
    fields.Add("speedNeedle", &VehicleVisualEffects::speedNeedle);
    fields.Add("maxSpeed", &VehicleVisualEffects::maxSpeed);
    fields.Add("speedNeedleMinAngle", &VehicleVisualEffects::speedNeedleMinAngle);
    fields.Add("speedNeedleMaxAngle", &VehicleVisualEffects::speedNeedleMaxAngle);
    fields.Add("ignitionOn", &VehicleVisualEffects::ignitionOn);
    fields.Add("ignitionOff", &VehicleVisualEffects::ignitionOff);
    fields.Add("stalledOn", &VehicleVisualEffects::stalledOn);
    fields.Add("stalledOff", &VehicleVisualEffects::stalledOff);
    fields.Add("handbrakeOn", &VehicleVisualEffects::handbrakeOn);
    fields.Add("handbrakeOff", &VehicleVisualEffects::handbrakeOff);
}
SITEWORK_COMPONENT(VehicleVisualEffects);

// An assigned `vehicle` is kept; the search on the same object fills in only an unset one. If that
// finds nothing, `Sample` and `Show` return at once and the model stays as it was made.
void VehicleVisualEffects::Start() {
    if (!vehicle) {
        vehicle = GetComponent<VehicleController>();
    }
    // `Turn` writes whole Euler angles but changes only z, so x and y must come from here. They
    // are read before the first `Turn`; a part that isn't assigned gets a zero rest that is never
    // used.
    wheelRest = steeringWheel ? steeringWheel->LocalEulerAngles() : Vector3();
    speedNeedleRest = speedNeedle ? speedNeedle->LocalEulerAngles() : Vector3();
    rpmNeedleRest = rpmNeedle ? rpmNeedle->LocalEulerAngles() : Vector3();
}

void VehicleVisualEffects::Sample() {
    if (!vehicle) {
        return;
    }
    const VehicleDataBus& bus = vehicle->dataBus;
    const auto settled = [](const FixedStepValue& value) { return value.GetPrevious() == value.GetCurrent(); };
    // An unchanged bus alone is not enough to skip. After a value goes from 10 to 20 the pair
    // holds 10 and 20, and one more push of 20 is needed to make it 20 and 20. Without that push
    // `Show` would sweep from 10 to 20 again in every step.
    if (vehicle == sampledVehicle && bus.Changes() == sampledChanges && settled(steering) && settled(speed) &&
        settled(rpm)) {
        return; // the same values again: nothing would move
    }
    sampledVehicle = vehicle;
    sampledChanges = bus.Changes();
    // `FixedUpdate` and `Show` compare this count to learn that a sample was really pushed, as
    // `Sample` returns nothing.
    ++samples;
    steering.Push(VehicleDataBus::ToAnalogue(bus.Get(StateSlot::SteeringPosition)));
    speed.Push(VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed)));
    rpm.Push(VehicleDataBus::ToPhysical(bus.Get(StateSlot::EngineRpm)));
}

void VehicleVisualEffects::FixedUpdate() {
    const std::uint64_t before = samples;
    Sample();
    // The same values again: while the vehicle waits they stay so, for a write to its bus ends the wait.
    if (samples == before && vehicle) {
        vehicle->WaitAlongside(*this);
    }
}

void VehicleVisualEffects::Update() {
    // The key is asked for only while the vehicle is driven, and `IsDriven` also covers an unset
    // vehicle. It is read per frame and not per physics step, since a frame can hold no step or
    // several.
    Show(FixedStepValue::GetFraction(), IsDriven() && ReadsLightsKey());
}

bool VehicleVisualEffects::IsDriven() const {
    return vehicle && vehicle->IsInitialized() && vehicle->IsOwnerActive();
}

bool VehicleVisualEffects::ReadsLightsKey() const {
    // Through the machines' own input, as every other control of the machine: none while a menu or a text field
    // holds the keyboard.
    IMachineInput* input = MachineInput::Get().axes;
    return input && input->GetKeyDown(lightsKey);
}

void VehicleVisualEffects::Turn(Transform& transform, const Vector3& rest, float z, float& shown) {
    // `shown` starts as NaN, which differs from every number, so the first call always writes the
    // pose.
    if (z != shown) {
        shown = z;
        transform.SetLocalEulerAngles({rest.x, rest.y, z});
    }
}

void VehicleVisualEffects::Show(float fraction, bool lightsKeyDown) {
    if (!vehicle) {
        return;
    }
    const VehicleDataBus& bus = vehicle->dataBus;
    const auto settled = [](const FixedStepValue& value) { return value.GetPrevious() == value.GetCurrent(); };
    // While a value still moves between two samples, `fraction` alone changes the pose, so frames
    // are skipped only once all three pairs have settled. `shownLamps` is empty until the first
    // pass, which therefore always goes through.
    if (!lightsKeyDown && shownLamps && vehicle == shownVehicle && bus.Changes() == shownChanges &&
        samples == shownSamples && settled(steering) && settled(speed) && settled(rpm)) {
        return; // nothing sampled or written since, at any point of the step: all stands as it was shown
    }
    shownVehicle = vehicle;
    shownChanges = bus.Changes();
    shownSamples = samples;
    // A negative key slot means off; zero counts as on. Off darkens the brake, reversing, stall
    // and handbrake lamps below, but leaves the headlights and the needles alone.
    const bool off = bus.Get(InputSlot::Key) < 0;
    if (steeringWheel) {
        // The minus sign turns the wheel against the sign of the steering: with a range of 420, a
        // steering of 1 gives -210 degrees and -1 gives 210. The angle replaces the rest pose's z
        // and is not added to it.
        Turn(*steeringWheel, wheelRest, steeringWheelRange * -0.5f * steering.Interpolate(fraction), shownSteering);
    }
    const bool braking = !off && VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Brake)) > kPressed;
    const bool reverse = !off && bus.Get(InputSlot::Gear) < 0;
    // Toggled before `lamps` is put together, so the change shows in this same frame.
    if (lightsKeyDown) {
        headLightsOn = !headLightsOn;
    }
    const bool stalled = !off && bus.Get(StateSlot::EngineStalled) != 0;
    if (speedNeedle) {
        // The sampled speed is in metres per second and `maxSpeed` in km/h. At 55 km/h of 220 the
        // share is 0.25, which between 0 and -270 degrees puts the needle at -67.5. Above the
        // maximum the clamp holds it at the end of the scale.
        const float share = Mathf::Clamp01(speed.Interpolate(fraction) * kKmhPerMetrePerSecond / maxSpeed);
        Turn(*speedNeedle, speedNeedleRest, Mathf::Lerp(speedNeedleMinAngle, speedNeedleMaxAngle, share), shownSpeed);
    }
    if (rpmNeedle) {
        const float share = Mathf::Clamp01(rpm.Interpolate(fraction) / maxRpm);
        Turn(*rpmNeedle, rpmNeedleRest, Mathf::Lerp(rpmNeedleMinAngle, rpmNeedleMaxAngle, share), shownRpm);
    }
    const bool handbrake = !off && VehicleDataBus::ToAnalogue(bus.Get(InputSlot::Handbrake)) > kPressed;
    // Filled by position: the order must match the members of `Lamps`, and as all are bool the
    // compiler would not notice two that were swapped.
    const Lamps lamps{braking, reverse, headLightsOn, off, stalled, handbrake};
    // An empty optional equals no `Lamps` value, so the first pass sets every lamp, including
    // those that are to be dark.
    if (lamps == shownLamps) {
        return; // the lamps are only this component's: what it lit stays lit
    }
    shownLamps = lamps;
    SetActive(brakeLightsOn, braking);
    SetActive(brakeLightsOff, !braking);
    SetActive(reverseLightsOn, reverse);
    SetActive(reverseLightsOff, !reverse);
    SetActive(headLights, headLightsOn);
    SetActive(ignitionOn, !off);
    SetActive(ignitionOff, off);
    SetActive(stalledOn, stalled);
    SetActive(stalledOff, !stalled);
    SetActive(handbrakeOn, handbrake);
    SetActive(handbrakeOff, !handbrake);
}

} // namespace sitework
