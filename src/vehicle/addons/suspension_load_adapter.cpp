// Retunes the suspension springs of chosen axles to the load they carry.
#include "vehicle/addons/suspension_load_adapter.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"

#include <cmath>

namespace sitework {

namespace {
/// m/s below which the vehicle stands.
constexpr float kStanding = 0.05f;
/// Seconds that must pass between two adaptations asked for at once.
constexpr float kLeastGap = 1;
} // namespace

void SuspensionLoadAdapter::DescribeFields(FieldTable<SuspensionLoadAdapter>& fields) {
    fields.Add("vehicle", &SuspensionLoadAdapter::vehicle);
    fields.Add("axles", &SuspensionLoadAdapter::axles);
    fields.Add("travel", &SuspensionLoadAdapter::travel);
    fields.Add("targetCompression", &SuspensionLoadAdapter::targetCompression);
    fields.Add("adaptRate", &SuspensionLoadAdapter::adaptRate);
    fields.Add("adaptWithEngineOff", &SuspensionLoadAdapter::adaptWithEngineOff);
    fields.Add("minSpringRate", &SuspensionLoadAdapter::minSpringRate);
    fields.Add("maxSpringRate", &SuspensionLoadAdapter::maxSpringRate);
    fields.Add("standingInterval", &SuspensionLoadAdapter::standingInterval);
    fields.Add("movingInterval", &SuspensionLoadAdapter::movingInterval);
}
SITEWORK_COMPONENT(SuspensionLoadAdapter);

// Starts from nothing each time: entries are dropped and the sampling restarts. OnDisable puts the
// springs back to their first rates, so the next listing reads those as the initial rates again.
void SuspensionLoadAdapter::OnEnable() {
    controller = vehicle ? vehicle->GetComponent<VehicleController>() : GetComponent<VehicleController>();
    loadSum = 0;
    sampleCount = 0;
    entries.clear();
    // The vehicle fills in its wheels when it starts, which may come after this: the springs are listed then.
    listed = false;
}

// Returns false while the controller or its wheels are missing, and Step then tries again on the
// next physics step. Once wheels exist, the search runs a single time per enabling, whatever it
// finds.
bool SuspensionLoadAdapter::ListSprings() {
    if (!controller || controller->GetWheelStates().empty()) {
        return false;
    }
    listed = true;
    std::span<WheelState> states = controller->GetWheelStates();
    const auto axleCount = static_cast<std::int32_t>(states.size() / 2);
    float total = 0;
    for (const std::int32_t axle : axles) {
        if (axle < 0 || axle >= axleCount) {
            continue;
        }
        for (const std::int32_t wheel : {2 * axle, 2 * axle + 1}) {
            WheelState& state = states[static_cast<std::size_t>(wheel)];
            if (!state.wheelCollider) {
                continue;
            }
            const float rate = state.wheelCollider->springRate;
            // The target starts at the present rate, so no spring moves before the first Adapt.
            // The state pointer refers into the controller's own wheel array and holds only while
            // that array stays in place.
            entries.push_back({&state, state.wheelCollider, 0, rate, rate});
            total += rate;
        }
    }
    // The shares are divided by this total, so it must not be near zero. The entries go before the
    // component is switched off, which leaves OnDisable nothing to restore.
    if (total < 1) {
        Log::Warning(*this, "{}: the suspension load adapter has no springs to adapt", GetGameObject().Name());
        entries.clear();
        SetEnabled(false);
        return false;
    }
    for (WheelEntry& entry : entries) {
        // Springs of 60000, 60000, 40000 and 40000 N/m total 200000, giving shares of 0.3, 0.3,
        // 0.2 and 0.2.
        entry.share = entry.initialRate / total;
    }
    return true;
}

void SuspensionLoadAdapter::OnDisable() {
    for (const WheelEntry& entry : entries) {
        if (entry.collider) {
            entry.collider->SetSpringRate(entry.initialRate);
        }
    }
}

void SuspensionLoadAdapter::FixedUpdate() {
    Step(Time::FixedTime(), Time::FixedDeltaTime());
}

// True means no adapting now because the engine is off. It also throws away the samples and
// restarts the interval, so loads measured before the stop do not count after the next start.
bool SuspensionLoadAdapter::EngineHolds(float now) {
    if (adaptWithEngineOff || !controller || controller->dataBus.Get(StateSlot::EngineRunning) != 0) {
        return false;
    }
    loadSum = 0;
    sampleCount = 0;
    lastAdaptation = now;
    return true;
}

void SuspensionLoadAdapter::Adapt(float now) {
    if (sampleCount > 0) {
        // The wheels' loads are in the scaled forces of the vehicle physics; the spring rates are not.
        const float scale = VehicleWheelCollider::SpringScale > 0 ? VehicleWheelCollider::SpringScale : 1.0f;
        // Each sample is the summed load of all listed wheels, so this is the mean load of the
        // whole group, not of one wheel.
        const float load = loadSum / static_cast<float>(sampleCount) / scale;
        for (WheelEntry& entry : entries) {
            // Spring rate is load over compression, split by share. A load of 60000 N at 0.5 of
            // 0.25 m travel needs 480000 N/m in all; a wheel with a share of 0.25 gets 120000,
            // within the default bounds.
            entry.targetRate =
                Mathf::Clamp(load / (targetCompression * travel) * entry.share, minSpringRate, maxSpringRate);
        }
    }
    loadSum = 0;
    sampleCount = 0;
    lastAdaptation = now;
}

void SuspensionLoadAdapter::AdaptNow() {
    const float now = Time::FixedTime();
    if (!EngineHolds(now) && now - lastAdaptation >= kLeastGap) {
        Adapt(now);
    }
}

void SuspensionLoadAdapter::Step(float now, float deltaTime) {
    if (!listed && !ListSprings()) {
        return;
    }
    if (entries.empty() || EngineHolds(now)) {
        return;
    }
    for (const WheelEntry& entry : entries) {
        loadSum += entry.state->load;
    }
    ++sampleCount;
    const float speed = std::abs(VehicleDataBus::ToPhysical(controller->dataBus.Get(StateSlot::Speed)));
    // The speed of this very step picks the interval. With the default intervals, a vehicle that
    // halts after 20 s of driving adapts at once, using the samples gathered on the way.
    const float interval = speed < kStanding ? standingInterval : movingInterval;
    if (now - lastAdaptation >= interval) {
        Adapt(now);
    }
    for (const WheelEntry& entry : entries) {
        if (entry.collider) {
            // Through the wheel's setter: the suspension takes a spring written into the field only at its set-up.
            const float rate = entry.collider->springRate;
            // The step is a share of the present rate: 100000 N/m at an adaptRate of 1 and a step
            // of 0.02 s may change by 2000 N/m. MoveTowards stops at the target without
            // overshooting.
            const float next = Mathf::MoveTowards(rate, entry.targetRate, rate * adaptRate * deltaTime);
            if (next != rate) {
                entry.collider->SetSpringRate(next);
            }
        }
    }
}

} // namespace sitework
