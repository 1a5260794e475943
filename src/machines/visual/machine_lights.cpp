// The lamps of a machine: headlights and tail lights, brake and reversing lights, two groups of flashers, turning
// beacons and work lights.
#include "machines/visual/machine_lights.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/serializer/format_version.h"
#include "engine_api/math/vector4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/pools/pool_kinds.h"
#include "foundation/pools/prefab_pool.h"
#include "machines/core/machine.h"
#include "machines/visual/flag_set_state.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"
#include "world/shading/shader_ids.h"

#include <cmath>

namespace sitework {

namespace {
/// Machine states in which a machine is awake: driven, working, or operated.
constexpr int kAwakeStates = 2 | 4 | 8;
/// Metres ahead of the machine that the headlights light on the road, and at work.
constexpr float kFarHeadlightReach = 16;
constexpr float kNearHeadlightReach = 12;
/// Saves up to this version kept no lamp state.
constexpr FormatVersion kFirstLampStateVersion{0, 7};

/// The global vector of the ground shaders: the level way that the headlights shine, along which they stretch their
/// pool; zero while it is unknown.
PropertyId HeadlightDirectionId() {
    // The property id is looked up once, on the first call, and kept for later ones, since a
    // headlight update asks for it each time.
    static const PropertyId id = Shader::PropertyToID("headlightDirection");
    return id;
}

// The point is a shader global, one value for the whole scene, so whoever writes last places the
// pool. Callers pass `kFarAwayPoint` to take the light off the ground.
void SetHeadlightPosition(const Vector3& point) {
    Shader::Globals().SetVector(ShaderIds::HeadlightPosition(), {point.x, point.y, point.z, 0});
}

// Drops the slope of the machine and brings the rest back to unit length: forward (0.6, 0.8, 0)
// becomes level (0.6, 0, 0) and is published as (1, 0, 0). A machine that points almost straight
// up or down leaves no usable level part, so zero goes out instead of a division by nearly
// nothing.
void SetHeadlightDirection(const Vector3& forward) {
    const Vector3 level{forward.x, 0, forward.z};
    const float length = level.Magnitude();
    const Vector3 way = length > 1e-4f ? level / length : Vector3::Zero();
    Shader::Globals().SetVector(HeadlightDirectionId(), {way.x, 0, way.z, 0});
}

int Kind(PrefabKind kind) {
    return static_cast<int>(kind);
}
} // namespace

// The flag is static and belongs to no single machine. `SetFlags` does not touch it, so the paths
// that find or switch the lights on by hand, by waking or by loading call this themselves.
void MachineLights::ClearLightsOffNight() {
    EnvironmentController::nightWithoutLights = false;
}

void MachineLights::OnInitialize() {
    // Set up again (attached to another machine): the halos taken so far go back first.
    if (lampsSpawned) {
        ReleaseHalos();
        // `OnMachineStateChanged` spawns only when this flag disagrees with the new state. Left
        // true, it would keep an awake machine without lamps after the set-up.
        lampsSpawned = false;
    }
    lampFlags.emplace(lampRenderers, Delegate<void(std::int32_t)>{this, &MachineLights::ApplyFlags});
    const int lamp = Kind(PrefabKind::MachineLamp);
    // The order matters: `kBeaconGroup` and `kWorkLightGroup` are indices into this list. Front
    // and rear flashers share their bits, so that they blink together. Each group points at an
    // anchor list of this object and does not copy it.
    groups = {{
        {&headlightAnchors, Kind(PrefabKind::MachineHeadlight), kLightsOn, std::nullopt, {}, {}},
        {&tailLightAnchors, lamp, kLightsOn, kRed, {}, {}},
        {&brakeLightAnchors, lamp, kBrake, kRed, {}, {}},
        {&reverseLightAnchors, lamp, kReversing, kWhite, {}, {}},
        {&flasherAAnchors, lamp, kFlashersA, kAmber, {}, {}},
        {&flasherBAnchors, lamp, kFlashersB, kAmber, {}, {}},
        {&rearFlasherAAnchors, lamp, kFlashersA, kRed, {}, {}},
        {&rearFlasherBAnchors, lamp, kFlashersB, kRed, {}, {}},
        {&beaconAnchors, Kind(PrefabKind::MachineBeacon), kBeacons, std::nullopt, {}, {}},
        {&workLightAnchors, Kind(PrefabKind::MachineWorkLight), kWorkLights, std::nullopt, {}, {}},
    }};
    // One slot for each anchor, so that index i means the same lamp in `anchors`, `objects` and
    // `halos`. A slot stays null where nothing is spawned.
    for (LampGroup& group : groups) {
        group.objects.assign(group.anchors->size(), {});
        group.halos.assign(group.anchors->size(), {});
    }
    beaconHalos.clear();
    if (HasFlags(kLightsOn)) {
        ClearLightsOffNight();
    }
    // The lights come on at nightfall and go off at daybreak; the player may switch them between.
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance(); environment) {
        environment->AddDayPhaseListener({this, &MachineLights::OnDayPhase});
        listeningToDay = true;
        // Takes up the present phase at once instead of waiting for the listener to be called.
        OnDayPhase(static_cast<int>(environment->GetDayPhase()));
    }
}

void MachineLights::OnDayPhase(int phase) {
    if (phase == followedPhase) {
        return;
    }
    followedPhase = phase;
    // Every phase other than night switches the lights off, so one call serves both nightfall and
    // daybreak.
    SetFlags(kLightsOn, phase == static_cast<int>(DayPhase::Night));
}

// Takes the listener back only if it was added, and only while the environment still exists. The
// lamps hang under the machine's anchors, so they return to the pool here and do not go down with
// the machine.
void MachineLights::OnMachineDestroyed() {
    if (listeningToDay) {
        if (const Ref<EnvironmentController> environment = EnvironmentController::Instance(); environment) {
            environment->RemoveDayPhaseListener({this, &MachineLights::OnDayPhase});
        }
        listeningToDay = false;
    }
    ReleaseHalos();
}

// The flag set exists only from `OnInitialize` on. Before that, calls here do nothing, `HasFlags`
// answers false and `GetFlags` answers 0.
void MachineLights::SetFlags(std::int32_t mask, bool on) {
    if (lampFlags) {
        lampFlags->SetFlags(mask, on);
    }
}

void MachineLights::ToggleLights() {
    const bool on = !HasFlags(kLightsOn);
    SetFlags(kLightsOn, on);
    // The implement is given the host's new value and is not toggled by itself, so the two agree
    // afterwards even if they differed: with the host dark and the implement lit, one call leaves
    // both lit.
    if (GetMachine().HasImplement()) {
        if (const Ref<Machine> implement = GetMachine().GetImplement()) {
            if (const Ref<IStateObjectGroup> lights = implement->Parts().StateObjectGroup()) {
                lights->SetGroupValue(on ? 1 : 0);
            }
        }
    }
    if (on) {
        ClearLightsOffNight();
    }
}

// Takes the whole flag state, not the change, so it can be called again at any time with the same
// result. Empty slots are skipped, which makes it harmless while no lamps are spawned.
void MachineLights::ApplyFlags(std::int32_t flags) {
    for (LampGroup& group : groups) {
        const bool on = (flags & group.bit) != 0;
        for (const Ref<GameObject>& object : group.objects) {
            if (object) {
                object->SetActive(on);
            }
        }
    }
    PlaceLampsOutOfState();
}

void MachineLights::PlaceLampsOutOfState() {
    // The frame's work stops in the states that the lamps take no part in, as a truck's at work. Lamps that come on
    // there (at nightfall, or on waking straight into work, as a game loaded at work does) still light the road
    // ahead and show their halos from where the machine stands, as the last frame of driving would have left them.
    if (!lampsSpawned || IsEnabledInMachineState()) {
        return;
    }
    UpdateHeadlightPoint();
    // The headlight point is already placed; this call updates the occlusion of the halos whose
    // groups are lit.
    OnMachineLateUpdate();
}

// Groups that share a bit are gathered together: `kFlashersA` yields the front and the rear halos
// of that phase. Null slots are left out, so positions in the result do not match the anchors.
std::vector<Ref<LightHalo>> MachineLights::HalosOf(std::int32_t bit) const {
    std::vector<Ref<LightHalo>> found;
    for (const LampGroup& group : groups) {
        if ((group.bit & bit) == 0) {
            continue;
        }
        const auto& halos = group.bit == kBeacons ? beaconHalos : group.halos;
        for (const Ref<LightHalo>& halo : halos) {
            if (halo) {
                found.push_back(halo);
            }
        }
    }
    return found;
}

void MachineLights::SpawnHalos() {
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    if (!pool) {
        return;
    }
    for (LampGroup& group : groups) {
        for (std::size_t i = 0; i < group.anchors->size(); ++i) {
            const Ref<Transform>& anchor = (*group.anchors)[i];
            // A missing anchor or a failed spawn leaves the slot null, and the other methods check
            // for that.
            const Ref<GameObject> object = anchor ? pool->Spawn(group.poolKind) : Ref<GameObject>();
            if (!object) {
                continue;
            }
            object->GetTransform().SetParent(anchor, false);
            // An object from the pool may still carry the pose of its last use, so it is set
            // squarely onto its anchor.
            object->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
            group.objects[i] = object;
            // A beacon prefab can hold several halos, on inactive children too, which one slot per
            // anchor could not keep. They go into `beaconHalos`, and the group's own `halos` stay
            // null.
            if (group.bit == kBeacons) {
                for (const Ref<LightHalo>& halo : object->GetComponentsInChildren<LightHalo>(true)) {
                    beaconHalos.push_back(halo);
                }
            } else {
                group.halos[i] = object->GetComponent<LightHalo>();
            }
            // Lamps start dark; the caller must run `ApplyFlags` afterwards to light those whose
            // bits are already set.
            object->SetActive(false);
            // Red, white and amber lamps all come from the same pool kind, so the tint has to be
            // set at each spawn or a lamp could keep the colour of its former place.
            if (group.colour && group.halos[i]) {
                group.halos[i]->tint = *group.colour;
            }
        }
    }
}

// The slots are emptied but not removed, because `SpawnHalos` fills them by index. `beaconHalos`
// grows by appending, so it must be cleared or old halos would stay in it. References are dropped
// even when the pool is already gone.
void MachineLights::ReleaseHalos() {
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    for (LampGroup& group : groups) {
        for (Ref<GameObject>& object : group.objects) {
            if (pool && object) {
                pool->Release(group.poolKind, *object);
            }
            object = nullptr;
        }
        for (Ref<LightHalo>& halo : group.halos) {
            halo = nullptr;
        }
    }
    beaconHalos.clear();
}

void MachineLights::OnMachineStateChanged(int /*oldState*/, int newState) {
    const bool idle = (newState & kAwakeStates) == 0;
    // True only when the machine crosses between idle and awake. Going from idle to state 4 gives
    // false != true, so lamps spawn; going on from 4 to 8 gives false != false, so they are kept.
    if (idle != !lampsSpawned) {
        // Set before `ApplyFlags` runs, because `PlaceLampsOutOfState` returns early while this is
        // false.
        lampsSpawned = !idle;
        if (idle) {
            ReleaseHalos();
        } else {
            SpawnHalos();
            // The flags themselves have not changed, yet the new lamps are all dark, so the state
            // is pushed to them by hand.
            ApplyFlags(GetFlags());
            if (HasFlags(kLightsOn)) {
                ClearLightsOffNight();
            }
            // On waking into a state without bit 2, the lamps that `OnMachineUpdate` drives from
            // braking and reversing are cleared, so that none stays lit from earlier driving.
            if ((newState & 2) == 0) {
                SetFlags(kBrake | kReversing | kFlashersA | kFlashersB, false);
            }
        }
    }
    if (!idle) {
        // Lit when no required bit is missing: with `workLightStates` 6, state 4 leaves 6 & ~4 = 2
        // and they are off, while state 6 leaves 0 and they are on. A value of 0 lights them in
        // every awake state.
        SetFlags(kWorkLights, (workLightStates & ~newState) == 0);
        // Here, unlike the work lights, one matching bit is enough. With states set, a switch by
        // hand holds only until the next change of state.
        if (beaconStates != 0) {
            SetFlags(kBeacons, (newState & beaconStates) != 0);
        }
    }
    if (newState == Machine::kIdle) {
        SetHeadlightPosition(ShaderIds::kFarAwayPoint);
    }
}

void MachineLights::OnMachineUpdate() {
    Machine& machine = GetMachine();
    const float dt = Time::DeltaTime();
    SetFlags(kBrake, machine.IsBraking());
    // The reversing lamps have two causes, joined in one call; two separate calls would undo each
    // other.
    const bool lit = HasFlags(kLightsOn) && (machine.GetState() & reverseWorkStates) != 0;
    const bool reversing = machine.IsReversing();
    SetFlags(kReversing, lit || reversing);
    if (reversing) {
        flashTimer += dt;
        // The timer restarts from 0 and drops the excess, so a phase ends on the first frame past
        // the interval: at 0.4 seconds and frames of 0.25, it flips at 0.5.
        if (flashTimer > flashInterval) {
            flasherPhase = !flasherPhase;
            SetFlags(kFlashersA | kFlashersB, flasherPhase);
            flashTimer = 0;
        }
    } else {
        SetFlags(kFlashersA | kFlashersB, false);
    }
    // `objects` has as many slots as `beaconAnchors`, so its size bounds the index into the
    // anchors. They turn whether or not the beacons are lit, and the lamps turn with them as
    // children.
    const LampGroup& beacons = groups[kBeaconGroup];
    for (std::size_t i = 0; i < beacons.objects.size(); ++i) {
        if (const Ref<Transform>& anchor = beaconAnchors[i]) {
            anchor->Rotate(beaconSpin * dt, Space::Self);
        }
    }
    const LampGroup& workLights = groups[kWorkLightGroup];
    if (pulseWorkLights) {
        // The sine is moved from -1..1 to 0..1 before the power, so the base is never negative and
        // fractional exponents work. A sine of 0 gives 0.5, and with an exponent of 2 an intensity
        // of 0.25; higher exponents shorten the bright part.
        const float pulse = std::pow(std::sin(Time::Now() * pulseFrequency) * 0.5f + 0.5f, pulseExponent);
        for (const Ref<LightHalo>& halo : workLights.halos) {
            if (halo) {
                halo->SetIntensity(pulse);
            }
        }
    }
    UpdateHeadlightPoint();
}

void MachineLights::UpdateHeadlightPoint() {
    if (!HasFlags(kLightsOn) || GameFlags::IsMapViewActive()) {
        // Only the shader's value moves away. `headlightPoint` is kept, so a pool held at work
        // returns to its place when the lights come on again or the map closes.
        SetHeadlightPosition(ShaderIds::kFarAwayPoint);
        return;
    }
    const Machine& machine = GetMachine();
    const Transform& body = machine.GetBodyTransform();
    const int state = machine.GetState();
    // At work the pool stays where the driving left it; a machine that has not driven since it came back into play
    // at work, as a game loaded at work brings it, lights the ground ahead as it did when it stopped there.
    const bool heldAtWork = headlightWorkStates != 0 && (state & headlightWorkStates) == headlightWorkStates;
    // Three outcomes: held at work in one of `reverseWorkStates`, the pool follows at the near
    // reach; held otherwise, it keeps its stored place; not held, it follows at the far reach. A
    // machine at the origin that faces (0, 0, 1) lights (0, 0, 12) in the first case and (0, 0,
    // 16) in the last.
    if (heldAtWork && (state & reverseWorkStates) != 0) {
        headlightPoint = body.Position() + body.Forward() * kNearHeadlightReach;
        headlightDirection = body.Forward();
    } else if (!heldAtWork || headlightDirection == Vector3::Zero()) {
        headlightPoint = body.Position() + body.Forward() * kFarHeadlightReach;
        headlightDirection = body.Forward();
    }
    SetHeadlightPosition(headlightPoint);
    SetHeadlightDirection(headlightDirection);
}

void MachineLights::OnMachineLateUpdate() {
    // Dark groups are passed over, so occlusion is worked out only for halos that show.
    for (const LampGroup& group : groups) {
        if (!HasFlags(group.bit)) {
            continue;
        }
        const auto& halos = group.bit == kBeacons ? beaconHalos : group.halos;
        for (const Ref<LightHalo>& halo : halos) {
            if (halo) {
                halo->UpdateOcclusion();
            }
        }
    }
}

void MachineLights::WriteSaveState() {
    auto state = std::make_shared<FlagSetState>();
    // The part's own state object is in place before the base method runs; the typed local pointer
    // stays at hand to fill in the flags.
    saveState = state;
    MachineComponent::WriteSaveState();
    state->flags = GetFlags();
}

void MachineLights::ReadSaveState() {
    MachineComponent::ReadSaveState();
    // The cast gives null for an absent state or one of another type, and the lamps then keep the
    // flags they have.
    const auto* state = dynamic_cast<const FlagSetState*>(saveState.get());
    if (!state || !lampFlags || !(SaveSlotManager::GetCurrentGameState().GetSaveVersion() > kFirstLampStateVersion)) {
        return;
    }
    // Replaces the whole set, including what the time of day switched at set-up.
    lampFlags->SetAll(state->flags);
    if (HasFlags(kLightsOn)) {
        ClearLightsOffNight();
    }
}

// Each string is the name under which the field table knows a field, separate from the member's
// name: renaming a member does not require a new string.
void MachineLights::DescribeFields(FieldTable<MachineLights>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("lampRenderers", &MachineLights::lampRenderers);
    fields.Add("headlightAnchors", &MachineLights::headlightAnchors);
    fields.Add("tailLightAnchors", &MachineLights::tailLightAnchors);
    fields.Add("brakeLightAnchors", &MachineLights::brakeLightAnchors);
    fields.Add("reverseLightAnchors", &MachineLights::reverseLightAnchors);
    fields.Add("flasherAAnchors", &MachineLights::flasherAAnchors);
    fields.Add("flasherBAnchors", &MachineLights::flasherBAnchors);
    fields.Add("rearFlasherAAnchors", &MachineLights::rearFlasherAAnchors);
    fields.Add("rearFlasherBAnchors", &MachineLights::rearFlasherBAnchors);
    fields.Add("flashInterval", &MachineLights::flashInterval);
    fields.Add("beaconAnchors", &MachineLights::beaconAnchors);
    fields.Add("beaconSpin", &MachineLights::beaconSpin);
    fields.Add("workLightAnchors", &MachineLights::workLightAnchors);
    fields.AddFlags<MachineState>("workLightStates", &MachineLights::workLightStates);
    fields.Add("pulseWorkLights", &MachineLights::pulseWorkLights);
    fields.Add("pulseFrequency", &MachineLights::pulseFrequency);
    fields.Add("pulseExponent", &MachineLights::pulseExponent);
    fields.Add("reverseWorkStates", &MachineLights::reverseWorkStates);
    fields.AddFlags<MachineState>("headlightWorkStates", &MachineLights::headlightWorkStates);
    fields.AddFlags<MachineState>("beaconStates", &MachineLights::beaconStates);
}

SITEWORK_MACHINE_PART(MachineLights);

} // namespace sitework
