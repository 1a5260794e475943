/// The lamps of a machine: headlights and tail lights, brake and reversing lights, two groups of flashers, turning
/// beacons and work lights. The lamp state is a flag set whose bits the player, the day, the machine's state and its
/// driving switch; each group shows its halos while its bit is set. The halos come from the shared prefab pool while
/// the machine is awake and go back to it when the machine idles. The part also moves the headlight point that the
/// ground shaders light, turns the beacons, pulses the work lights and keeps an implement's lights with its host's.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "foundation/containers/flag_set.h"
#include "machines/core/i_state_object_group.h"
#include "machines/core/machine_component.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sitework {

class GameObject;
class LightHalo;
class Renderer;

class MachineLights final : public MachineComponent, public IStateObjectGroup {
public:
    /// Bits of the lamp state.
    enum LampBit : std::int32_t {
        kLightsOn = 1, ///< Headlights and tail lights.
        kBrake = 2,
        kReversing = 4,
        kFlashersA = 16,
        kFlashersB = 32,
        kBeacons = 64,
        kWorkLights = 128,
    };

    static constexpr Color kRed{1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr Color kWhite{0.6f, 0.6f, 0.6f, 1.0f};
    static constexpr Color kAmber{0.48f, 0.345f, 0.19f, 1.0f};

    MachineLights() { order = 65000; }

    std::vector<Ref<Renderer>> lampRenderers;
    std::vector<Ref<Transform>> headlightAnchors;
    std::vector<Ref<Transform>> tailLightAnchors;
    std::vector<Ref<Transform>> brakeLightAnchors;
    std::vector<Ref<Transform>> reverseLightAnchors;
    std::vector<Ref<Transform>> flasherAAnchors;
    std::vector<Ref<Transform>> flasherBAnchors;
    std::vector<Ref<Transform>> rearFlasherAAnchors;
    std::vector<Ref<Transform>> rearFlasherBAnchors;
    /// Seconds a flasher phase lasts.
    float flashInterval = 0.4f;
    /// The anchors turn.
    std::vector<Ref<Transform>> beaconAnchors;
    /// Degrees per second about each local axis.
    Vector3 beaconSpin{0, 300, 0};
    std::vector<Ref<Transform>> workLightAnchors;
    /// The machine state bits that all must be set for the work lights to light.
    std::int32_t workLightStates = 0;
    bool pulseWorkLights = false;
    /// Radians per second of game time.
    float pulseFrequency = 1.0f;
    float pulseExponent = 1.0f;
    /// In these machine states the lit lights also light the reversing lamps.
    std::int32_t reverseWorkStates = 0;
    /// In these machine states (all of them) the headlights light the near point, and only while lit.
    std::int32_t headlightWorkStates = 0;
    /// The machine states in which the beacons turn of themselves, as a digger's do at work; 0: only by hand.
    std::int32_t beaconStates = 0;

    void ToggleLights();
    void ToggleBeacons() { SetFlags(kBeacons, !HasFlags(kBeacons)); }
    bool HasFlags(std::int32_t mask) const { return lampFlags && lampFlags->HasAll(mask); }
    void SetFlags(std::int32_t mask, bool on);
    std::int32_t GetFlags() const { return lampFlags ? lampFlags->Flags() : 0; }
    bool HasBeacons() const { return !beaconAnchors.empty(); }
    bool AreLampsSpawned() const { return lampsSpawned; }
    /// Shows the halos of each group as the flags say.
    void ApplyFlags(std::int32_t flags);
    /// The halos of the group of `bit` (any one of its bits): for owners and tests.
    std::vector<Ref<LightHalo>> HalosOf(std::int32_t bit) const;
    const Vector3& GetHeadlightPoint() const { return headlightPoint; }

    // The implement's lights follow the host's: the group value is the lights-on bit.
    int GetGroupValue() const override { return HasFlags(kLightsOn) ? 1 : 0; }
    void SetGroupValue(int value) override { SetFlags(kLightsOn, value != 0); }

    void OnInitialize() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineUpdate() override;
    void OnMachineLateUpdate() override;
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    static void DescribeFields(FieldTable<MachineLights>& fields);

private:
    /// One group of lamps: its anchors (one of the lists above), its pool kind, its bits and its colour (none keeps
    /// the prefab's).
    struct LampGroup {
        const std::vector<Ref<Transform>>* anchors = nullptr;
        int poolKind = 0;
        std::int32_t bit = 0;
        std::optional<Color> colour;
        std::vector<Ref<GameObject>> objects;
        std::vector<Ref<LightHalo>> halos;
    };
    static constexpr std::size_t kGroupCount = 10;
    /// Where the two groups that the frame animates stand among the groups.
    static constexpr std::size_t kBeaconGroup = 8;
    static constexpr std::size_t kWorkLightGroup = 9;

    void SpawnHalos();
    void ReleaseHalos();
    void OnDayPhase(int phase);
    void UpdateHeadlightPoint();
    /// Once, when the flags change in a state whose frames leave the lamps alone.
    void PlaceLampsOutOfState();
    static void ClearLightsOffNight();

    std::optional<FlagSet> lampFlags;
    std::array<LampGroup, kGroupCount> groups;
    std::vector<Ref<LightHalo>> beaconHalos;
    bool flasherPhase = false;
    float flashTimer = 0;
    Vector3 headlightPoint;
    /// The way that the machine faced when `headlightPoint` was last set.
    Vector3 headlightDirection;
    bool lampsSpawned = false;
    bool listeningToDay = false;
    /// The half of the day that the lamps were last switched for: a refresh of the same one leaves a hand switch alone.
    int followedPhase = 0;
};

} // namespace sitework
