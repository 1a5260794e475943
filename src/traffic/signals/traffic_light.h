/// A light by the road that cycles through its phases, one traffic tick a second while traffic runs, and shows the
/// lamp of the current phase as a pooled halo tinted with the traffic's lamp colours, and on its signal head, when it
/// has one, the lens of that phase. Vehicles whose forward ray finds its trigger stop on red and yellow; a machine that
/// drives into it on red has run the light.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collision.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"
#include "traffic/signals/signal_head.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

enum class TrafficLightState : std::int32_t {
    Off = 0,
    Green = 1,
    Yellow = 2,
    Red = 3,
    RedAndYellow = 4,
};
SITEWORK_ENUM_NAMES(TrafficLightState, Off, Green, Yellow, Red, RedAndYellow);

struct TrafficLightPhase {
    /// In ticks.
    std::int32_t duration = 1;
    TrafficLightState state = TrafficLightState::Red;

    static void DescribeFields(FieldTable<TrafficLightPhase>& fields);
};

class TrafficLight : public ManagedBehaviour, public ITriggerListener {
public:
    std::int32_t tickCount = 0;
    std::string lightId;
    std::int32_t phaseIndex = 0;
    std::vector<TrafficLightPhase> phases = {
        {16, TrafficLightState::Red}, {14, TrafficLightState::Green}, {2, TrafficLightState::Yellow}};
    Ref<Transform> redAnchor;
    Ref<Transform> yellowAnchor;
    Ref<Transform> greenAnchor;
    /// The place whose rules the light's fine follows, if any.
    std::string zoneKey;
    /// Running the light costs a fine.
    bool penaltyZone = true;
    /// The head on the light's pole, whose lenses show what the light holds the traffic to.
    Ref<SignalHead> head;

    TrafficLightState CurrentState() const;
    std::int32_t GetTickCount() const { return tickCount; }
    void Tick();
    void ShowState(TrafficLightState state);
    void ReleaseLamps();
    static Ref<GameObject> SpawnLamp(TrafficLightState kind, const Transform& anchor);
    /// What a head shows for a state of the light: red and red with yellow hold the traffic as stop does, and a
    /// light that is off leaves its head as it is.
    static std::optional<SignalState> HeadStateOf(TrafficLightState state);

    static void DescribeFields(FieldTable<TrafficLight>& fields);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<GameObject> redLamp;
    Ref<GameObject> yellowLamp;
    Ref<GameObject> greenLamp;
    bool subscribed = false;
};

} // namespace sitework
