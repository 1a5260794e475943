// The bits of what the running game is doing right now: loading, paused, playing, which windows are open.
#include "data/config/game_flags.h"

#include "engine_api/system/engine_static.h"
#include "foundation/events/event_channel_registry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sitework {

namespace {

struct FlagState {
    std::int32_t flags = 0;
    std::int32_t playCovers = 0;
    GameFlagsEvents events;
    Ref<Trackable> sender;
};

EngineStatic<FlagState> state;

constexpr std::array<std::pair<GameFlag, const char*>, 11> kNames{{
    {GameFlag::Busy, "Busy"},
    {GameFlag::Paused, "Paused"},
    {GameFlag::InGame, "InGame"},
    {GameFlag::MapView, "MapView"},
    {GameFlag::WindowSlotA, "WindowSlotA"},
    {GameFlag::WindowSlotB, "WindowSlotB"},
    {GameFlag::HudPanel, "HudPanel"},
    {GameFlag::Showroom, "Showroom"},
    {GameFlag::LeavingGame, "LeavingGame"},
    {GameFlag::CameraFocus, "CameraFocus"},
    {GameFlag::PlayCovered, "PlayCovered"},
}};

} // namespace

std::int32_t GameFlags::Get() {
    return state->flags;
}

void GameFlags::Set(std::int32_t flags) {
    state->flags = flags;
}

void GameFlags::Store(GameFlag flag, bool on) {
    const auto bit = static_cast<std::int32_t>(flag);
    Set(on ? (Get() | bit) : (Get() & ~bit));
}

void GameFlags::SetBusy(bool on) {
    Store(GameFlag::Busy, on);
    EventChannelRegistry::BusyChanged.Raise(state->sender, BusyChangedArgs(on));
    // The game being left is still on the screen while the loading screen comes up over it: what it shows is taken
    // down then too, so that nothing of it stands over the loading screen.
    if (IsInGame() || IsHudPanelOpen() || IsLeavingGame()) {
        Events().popupBlockChanged.Raise(GameFlag::Busy, on);
    }
}

void GameFlags::SetInGame(bool on) {
    Store(GameFlag::InGame, on);
    EventChannelRegistry::InGameChanged.Raise(state->sender, InGameChangedArgs(on));
}

void GameFlags::SetWindowSlotAOpen(bool on) {
    Store(GameFlag::WindowSlotA, on);
    if (IsInGame()) {
        Events().popupBlockChanged.Raise(GameFlag::WindowSlotA, on);
        Events().releaseUnusedAssets.Raise();
    }
}

void GameFlags::SetWindowSlotBOpen(bool on) {
    Store(GameFlag::WindowSlotB, on);
    if (IsInGame()) {
        Events().popupBlockChanged.Raise(GameFlag::WindowSlotB, on);
    }
}

void GameFlags::SetCameraFocusActive(bool on) {
    Store(GameFlag::CameraFocus, on);
    if (IsInGame() && !on) {
        Events().cameraFocusReleased.Raise();
    }
}

void GameFlags::CoverPlay(bool on) {
    // A cover let go after the engine has stopped finds a fresh count and takes nothing from it.
    std::int32_t& covers = state->playCovers;
    const bool wasCovered = covers > 0;
    covers = on ? covers + 1 : std::max(covers - 1, 0);
    const bool covered = covers > 0;
    if (covered != wasCovered) {
        Store(GameFlag::PlayCovered, covered);
        Events().popupBlockChanged.Raise(GameFlag::PlayCovered, covered);
    }
}

bool GameFlags::AllowsVehicleControls() {
    return IsInGameOnly() || IsMapViewActive() || IsShowroomActive();
}

std::string GameFlags::Describe() {
    std::string text;
    for (const auto& [flag, name] : kNames) {
        if (Has(flag)) {
            text += text.empty() ? name : std::string("|") + name;
        }
    }
    return text.empty() ? "None" : text;
}

GameFlagsEvents& GameFlags::Events() {
    return state->events;
}

void GameFlags::SetEventSender(Ref<Trackable> sender) {
    state->sender = sender;
}

Ref<Trackable> GameFlags::GetEventSender() {
    return state->sender;
}

} // namespace sitework
