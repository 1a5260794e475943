/// The player's options in force: each setter clamps its value and has it applied at once.
#pragma once

#include "data/config/game_options_data.h"
#include "engine_api/objects/event.h"

namespace sitework {

enum class GameOption {
    ControlMode,
    ControlVariant,
    UnitSystem,
    InputSensitivity,
    EffectsVolume,
    MusicVolume,
    DayLength,
    TrafficDensity,
    CameraFollowsMachine,
    CargoMarkers,
    ControlScheme,
    CruiseControlButton,
    SpeedLimitWarnings,
    PromptLevel,
    DriveSwitchOption,
};

/// The parts of the game that an option concerns (camera, audio, finance clock, traffic, HUD, machine) apply it by
/// listening: `Subscribe` hands a new listener every option at once, so a part that comes late still applies the
/// values in force, and a setter never depends on a part being there. Main thread only.
class GameOptions {
public:
    static const GameOptionsData& GetData();
    /// Applies every option of a profile that was just read.
    static void Load(const GameOptionsData& data) { Apply(data); }
    static void Apply(const GameOptionsData& data);
    /// What the options screen's reset and the start of the game give. The cruise-control button keeps its value.
    static void ResetToDefaults();

    /// Called with each option now, in declaration order, and with every option that is set from now on.
    static Subscription Subscribe(Event<GameOption>::Listener listener);

    static std::int32_t GetControlMode() { return GetData().controlMode; }
    static void SetControlMode(std::int32_t mode);
    static std::int32_t GetControlVariant() { return GetData().controlVariant; }
    static void SetControlVariant(std::int32_t variant);
    static std::int32_t GetUnitSystem() { return GetData().unitSystem; }
    static void SetUnitSystem(std::int32_t system);
    static std::int32_t GetInputSensitivity() { return GetData().inputSensitivity; }
    static void SetInputSensitivity(std::int32_t level);
    static std::int32_t GetAudioLevelA() { return GetData().effectsVolume; }
    static void SetAudioLevelA(std::int32_t level);
    static std::int32_t GetAudioLevelB() { return GetData().musicVolume; }
    static void SetAudioLevelB(std::int32_t level);
    static std::int32_t GetDayLength() { return GetData().dayLength; }
    static void SetDayLength(std::int32_t length);
    static std::int32_t GetTrafficDensity() { return GetData().trafficDensity; }
    static void SetTrafficDensity(std::int32_t density);
    static bool GetCameraFollowsMachine() { return GetData().cameraFollowsMachine; }
    static void SetCameraFollowsMachine(bool follows);
    static bool GetCargoMarkers() { return GetData().cargoMarkers; }
    static void SetCargoMarkers(bool shown);
    static std::int32_t GetControlScheme() { return GetData().controlScheme; }
    static void SetControlScheme(std::int32_t scheme);
    static bool GetCruiseControlButton() { return GetData().cruiseControlButton; }
    static void SetCruiseControlButton(bool shown);
    static bool GetSpeedLimitWarnings() { return GetData().speedLimitWarnings; }
    static void SetSpeedLimitWarnings(bool on);
    static std::int32_t GetPromptLevel() { return GetData().promptLevel; }
    static void SetPromptLevel(std::int32_t level);
    static bool GetDriveSwitchOption() { return GetData().driveSwitchOption; }
    static void SetDriveSwitchOption(bool on);

    /// The values that the listeners apply.
    /// Seconds of a finance period: 2700, 3600 or 5400.
    static float GetFinancePeriodSeconds();
    /// Traffic vehicles: 0, 7, 14 or 21.
    static std::int32_t GetTrafficVehicleCount();
    /// The music level in game; outside it, the menu's fixed level.
    static std::int32_t GetEffectiveMusicLevel();
};

} // namespace sitework
