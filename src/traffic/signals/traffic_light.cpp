// A light by the road that cycles through its phases, one traffic tick a second while traffic runs, and shows the lamp
// of the current phase as a pooled halo tinted with the traffic's lamp colours.
#include "traffic/signals/traffic_light.h"

#include "engine_api/physics/collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/guid.h"
#include "foundation/pools/prefab_pool.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "world/halos/light_halo.h"

namespace sitework {

void TrafficLightPhase::DescribeFields(FieldTable<TrafficLightPhase>& fields) {
    fields.Add("duration", &TrafficLightPhase::duration);
    fields.Add("state", &TrafficLightPhase::state);
}

TrafficLightState TrafficLight::CurrentState() const {
    if (phases.empty()) {
        return TrafficLightState::Off;
    }
    return phases[static_cast<std::size_t>(phaseIndex) % phases.size()].state;
}

void TrafficLight::Start() {
    ManagedBehaviour::Start();
    lightId = Guid::NewGuid().ToString();
    if (!subscribed) {
        OnEnable();
    } else {
        ShowState(CurrentState());
    }
}

void TrafficLight::OnEnable() {
    if (const Ref<TrafficManager> traffic = TrafficManager::Instance(); traffic && !subscribed) {
        traffic->tick.Add({this, &TrafficLight::Tick});
        subscribed = true;
    }
    ShowState(CurrentState());
}

void TrafficLight::OnDisable() {
    if (const Ref<TrafficManager> traffic = TrafficManager::Instance(); traffic && subscribed) {
        traffic->tick.Remove({this, &TrafficLight::Tick});
    }
    subscribed = false;
    ReleaseLamps();
}

void TrafficLight::Tick() {
    if (phases.empty()) {
        return;
    }
    ++tickCount;
    const std::size_t current = static_cast<std::size_t>(phaseIndex) % phases.size();
    if (tickCount >= phases[current].duration) {
        phaseIndex = static_cast<std::int32_t>((current + 1) % phases.size());
        tickCount = 0;
        ShowState(CurrentState());
    }
}

std::optional<SignalState> TrafficLight::HeadStateOf(TrafficLightState state) {
    switch (state) {
    case TrafficLightState::Green: return SignalState::Go;
    case TrafficLightState::Yellow: return SignalState::Caution;
    case TrafficLightState::Red:
    case TrafficLightState::RedAndYellow: return SignalState::Stop;
    case TrafficLightState::Off: break;
    }
    return std::nullopt;
}

void TrafficLight::ShowState(TrafficLightState state) {
    ReleaseLamps();
    if (const std::optional<SignalState> shown = HeadStateOf(state); shown && head) {
        head->SetState(*shown, false);
    }
    const auto spawn = [](TrafficLightState kind, const Ref<Transform>& anchor) {
        return anchor ? SpawnLamp(kind, *anchor) : Ref<GameObject>();
    };
    switch (state) {
    case TrafficLightState::Green: greenLamp = spawn(TrafficLightState::Green, greenAnchor); break;
    case TrafficLightState::Yellow: yellowLamp = spawn(TrafficLightState::Yellow, yellowAnchor); break;
    case TrafficLightState::Red: redLamp = spawn(TrafficLightState::Red, redAnchor); break;
    case TrafficLightState::RedAndYellow:
        redLamp = spawn(TrafficLightState::Red, redAnchor);
        yellowLamp = spawn(TrafficLightState::Yellow, yellowAnchor);
        break;
    case TrafficLightState::Off: break;
    }
}

Ref<GameObject> TrafficLight::SpawnLamp(TrafficLightState kind, const Transform& anchor) {
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    const Ref<GameObject> lamp = pool ? pool->Spawn(PrefabKind::LampHalo) : Ref<GameObject>();
    if (!lamp) {
        return {};
    }
    lamp->GetTransform().SetPositionAndRotation(anchor.Position(), anchor.Rotation());
    if (const Ref<LightHalo> halo = lamp->GetComponent<LightHalo>()) {
        halo->CachePose();
        const Ref<TrafficManager> traffic = TrafficManager::Instance();
        const Color colour = !traffic                            ? Color::White()
                             : kind == TrafficLightState::Red    ? traffic->redLampColour
                             : kind == TrafficLightState::Yellow ? traffic->yellowLampColour
                                                                 : traffic->greenLampColour;
        halo->tint = colour;
    }
    return lamp;
}

void TrafficLight::ReleaseLamps() {
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    for (Ref<GameObject>* lamp : {&redLamp, &greenLamp, &yellowLamp}) {
        if (*lamp && pool) {
            pool->Release(PrefabKind::LampHalo, **lamp);
        }
        *lamp = {};
    }
}

void TrafficLight::OnTriggerEnter(Collider& other) {
    const Ref<Rigidbody> body = other.AttachedRigidbody();
    const Ref<TrafficVehicle> vehicle =
        body ? body->GetComponent<TrafficVehicle>() : other.GetComponent<TrafficVehicle>();
    if (vehicle) {
        vehicle->SetSignalContact(*this);
    }
}

void TrafficLight::DescribeFields(FieldTable<TrafficLight>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("phaseIndex", &TrafficLight::phaseIndex);
    fields.Add("tickCount", &TrafficLight::tickCount);
    fields.Add("phases", &TrafficLight::phases);
    fields.Add("redAnchor", &TrafficLight::redAnchor);
    fields.Add("yellowAnchor", &TrafficLight::yellowAnchor);
    fields.Add("greenAnchor", &TrafficLight::greenAnchor);
    fields.Add("zoneKey", &TrafficLight::zoneKey);
    fields.Add("penaltyZone", &TrafficLight::penaltyZone);
    fields.Add("head", &TrafficLight::head);
}
SITEWORK_COMPONENT(TrafficLight);

} // namespace sitework
