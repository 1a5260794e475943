// The player's options in force: each setter clamps its value and has it applied at once.
#include "data/config/game_options.h"

#include "data/config/game_flags.h"
#include "engine_api/system/engine_static.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sitework {

namespace {

// Upper end of the input sensitivity and of both audio levels; the lower end is 0.
constexpr std::int32_t kMaxLevel = 10;
constexpr std::int32_t kMenuMusicLevel = 6;
// Indexed by the day length. Its size is also the range that SetDayLength accepts, so an added
// entry widens that range by itself, while the fallback of 1 has to stay a valid index.
constexpr std::array<float, 3> kPeriodSeconds{2700.0f, 3600.0f, 5400.0f};
constexpr std::int32_t kVehiclesPerDensityStep = 7;
// Has to name the last enumerator of GameOption: Subscribe counts up to it, and an option declared
// after it would not be handed to a new listener.
constexpr GameOption kLastOption = GameOption::DriveSwitchOption;

// The event carries just the option's name; a listener fetches the value through the getters.
struct OptionsState {
    GameOptionsData data;
    Event<GameOption> changed;
};

EngineStatic<OptionsState> state;

/// Values are tested as unsigned, so a negative one is out of range too.
std::int32_t InRangeOr(std::int32_t value, std::uint32_t count, std::int32_t fallback) {
    // A value of -1 becomes 4294967295 and fails the test, so one comparison covers both ends.
    // With a count of 2 and a fallback of 1, both -1 and 2 give 1.
    return static_cast<std::uint32_t>(value) < count ? value : fallback;
}

// The value is written before the event is raised, so a listener that calls the getter finds the
// new one. An equal value is not filtered out: each call raises the event, and a listener that
// sets the same option again from its callback would start another round.
void Store(std::int32_t GameOptionsData::* field, std::int32_t value, GameOption option) {
    state->data.*field = value;
    state->changed.Raise(option);
}

// The type of the field picks this overload; the order of write and notice is the same.
void Store(bool GameOptionsData::* field, bool value, GameOption option) {
    state->data.*field = value;
    state->changed.Raise(option);
}

} // namespace

const GameOptionsData& GameOptions::GetData() {
    return state->data;
}

// Passes every field through its setter, so unchecked profile values are brought into range and
// listeners hear of each option, changed or not.
void GameOptions::Apply(const GameOptionsData& data) {
    // Goes before the control mode, because mode 1 switches following off. Data with following on
    // and mode 1 therefore ends with following off; set afterwards, it would stay on.
    SetCameraFollowsMachine(data.cameraFollowsMachine);
    SetControlMode(data.controlMode);
    SetControlVariant(data.controlVariant);
    // The first call raised its notice while the old variant was still stored. This one raises it
    // again with the new variant in place, so a listener that reads both finds a matching pair.
    SetControlMode(data.controlMode);
    SetInputSensitivity(data.inputSensitivity);
    SetAudioLevelA(data.effectsVolume);
    SetAudioLevelB(data.musicVolume);
    SetDayLength(data.dayLength);
    SetTrafficDensity(data.trafficDensity);
    SetCargoMarkers(data.cargoMarkers);
    SetControlScheme(data.controlScheme);
    SetCruiseControlButton(data.cruiseControlButton);
    SetPromptLevel(data.promptLevel);
    SetDriveSwitchOption(data.driveSwitchOption);
    SetUnitSystem(data.unitSystem);
    SetSpeedLimitWarnings(data.speedLimitWarnings);
}

void GameOptions::ResetToDefaults() {
    // A freshly built GameOptionsData holds mode 0, so a reset and a default-constructed value
    // differ in this field.
    SetControlMode(1);
    SetControlVariant(0);
    SetUnitSystem(1);
    SetInputSensitivity(5);
    SetAudioLevelA(10);
    SetAudioLevelB(5);
    SetDayLength(1);
    SetCargoMarkers(true);
    SetTrafficDensity(3);
    SetCameraFollowsMachine(false);
    SetControlScheme(0);
    SetSpeedLimitWarnings(true);
    SetPromptLevel(2);
    SetDriveSwitchOption(false);
}

Subscription GameOptions::Subscribe(Event<GameOption>::Listener listener) {
    // The bound is inclusive: 0 to 14 makes fifteen calls.
    for (int option = 0; option <= static_cast<int>(kLastOption); ++option) {
        listener(static_cast<GameOption>(option));
    }
    // Registered after the replay, so an option that the listener sets during those calls does not
    // come back to it through the event. The move also has to wait until the loop has finished
    // with the listener.
    return state->changed.Subscribe(std::move(listener));
}

void GameOptions::SetControlMode(std::int32_t mode) {
    Store(&GameOptionsData::controlMode, InRangeOr(mode, 2, 1), GameOption::ControlMode);
    // Tests the stored mode instead of the argument: a mode of 5 falls back to 1 and must switch
    // following off as well. The second test spares listeners a camera notice when following is
    // already off.
    if (GetControlMode() == 1 && GetCameraFollowsMachine()) {
        SetCameraFollowsMachine(false);
    }
}

void GameOptions::SetControlVariant(std::int32_t variant) {
    Store(&GameOptionsData::controlVariant, InRangeOr(variant, 2, 0), GameOption::ControlVariant);
}

void GameOptions::SetUnitSystem(std::int32_t system) {
    Store(&GameOptionsData::unitSystem, InRangeOr(system, 2, 1), GameOption::UnitSystem);
}

void GameOptions::SetInputSensitivity(std::int32_t level) {
    // Clamped to the nearer end, unlike the options that are choices from a list: 14 becomes 10
    // and -3 becomes 0.
    Store(&GameOptionsData::inputSensitivity, std::clamp(level, 0, kMaxLevel), GameOption::InputSensitivity);
}

void GameOptions::SetAudioLevelA(std::int32_t level) {
    Store(&GameOptionsData::effectsVolume, std::clamp(level, 0, kMaxLevel), GameOption::EffectsVolume);
}

void GameOptions::SetAudioLevelB(std::int32_t level) {
    Store(&GameOptionsData::musicVolume, std::clamp(level, 0, kMaxLevel), GameOption::MusicVolume);
}

void GameOptions::SetDayLength(std::int32_t length) {
    // An unknown length falls back to the normal one: 3 is stored as 1, which gives a period of
    // 3600 seconds.
    Store(&GameOptionsData::dayLength, InRangeOr(length, kPeriodSeconds.size(), 1), GameOption::DayLength);
}

void GameOptions::SetTrafficDensity(std::int32_t density) {
    // Any value outside 0 to 3 means full traffic, negative ones included.
    Store(&GameOptionsData::trafficDensity, InRangeOr(density, 4, 3), GameOption::TrafficDensity);
}

// Does not look at the control mode. Mode 1 switches following off at the moment when the mode is
// set, so a later call here can switch it on again.
void GameOptions::SetCameraFollowsMachine(bool follows) {
    Store(&GameOptionsData::cameraFollowsMachine, follows, GameOption::CameraFollowsMachine);
}

void GameOptions::SetCargoMarkers(bool shown) {
    Store(&GameOptionsData::cargoMarkers, shown, GameOption::CargoMarkers);
}

void GameOptions::SetControlScheme(std::int32_t scheme) {
    Store(&GameOptionsData::controlScheme, InRangeOr(scheme, 3, 0), GameOption::ControlScheme);
}

void GameOptions::SetCruiseControlButton(bool shown) {
    Store(&GameOptionsData::cruiseControlButton, shown, GameOption::CruiseControlButton);
}

void GameOptions::SetSpeedLimitWarnings(bool on) {
    Store(&GameOptionsData::speedLimitWarnings, on, GameOption::SpeedLimitWarnings);
}

void GameOptions::SetPromptLevel(std::int32_t level) {
    Store(&GameOptionsData::promptLevel, InRangeOr(level, 3, 2), GameOption::PromptLevel);
}

void GameOptions::SetDriveSwitchOption(bool on) {
    Store(&GameOptionsData::driveSwitchOption, on, GameOption::DriveSwitchOption);
}

float GameOptions::GetFinancePeriodSeconds() {
    // The index needs no check: the stored length starts at 1 and SetDayLength lets through just
    // 0, 1 and 2.
    return kPeriodSeconds[static_cast<std::size_t>(GetDayLength())];
}

std::int32_t GameOptions::GetTrafficVehicleCount() {
    return GetTrafficDensity() * kVehiclesPerDensityStep;
}

std::int32_t GameOptions::GetEffectiveMusicLevel() {
    // Entering or leaving the game raises no MusicVolume notice from this class, so whoever plays
    // the music has to ask again at that moment.
    return GameFlags::IsInGame() ? GetAudioLevelB() : kMenuMusicLevel;
}

} // namespace sitework
