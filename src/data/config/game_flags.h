/// The bits of what the running game is doing right now: loading, paused, playing, which windows are open. Never saved.
#pragma once

#include "engine_api/objects/event.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>

namespace sitework {

enum class GameFlag : std::int32_t {
    Busy = 1,
    Paused = 2,
    InGame = 4,
    MapView = 8,
    WindowSlotA = 16,
    WindowSlotB = 32,
    HudPanel = 64,
    Showroom = 128,
    LeavingGame = 256,
    CameraFocus = 512,
};

/// Who hears of the changes that the popups and the asset streamer react to. In-game and busy are raised on the
/// event channels `InGameChanged` and `BusyChanged`.
struct GameFlagsEvents {
    /// A bit that holds popups back changed while the game or the menu panel is up: busy, window slot A or B.
    Event<GameFlag, bool> popupBlockChanged;
    /// Window slot A changed in game: what nothing references any more may be released now.
    Event<> releaseUnusedAssets;
    /// The scripted camera focus ended in game: popups held back may show.
    Event<> cameraFocusReleased;
};

/// Every setter stores and then notifies, even when the bit was already so. Main thread only.
class GameFlags {
public:
    static std::int32_t Get();
    /// Stores the whole set as it is, telling nobody.
    static void Set(std::int32_t flags);

    static bool Has(GameFlag flag) { return (Get() & static_cast<std::int32_t>(flag)) != 0; }

    static bool IsBusy() { return Has(GameFlag::Busy); }
    static bool IsPaused() { return Has(GameFlag::Paused); }
    static bool IsInGame() { return Has(GameFlag::InGame); }
    static bool IsMapViewActive() { return Has(GameFlag::MapView); }
    static bool IsWindowSlotAOpen() { return Has(GameFlag::WindowSlotA); }
    static bool IsWindowSlotBOpen() { return Has(GameFlag::WindowSlotB); }
    static bool IsHudPanelOpen() { return Has(GameFlag::HudPanel); }
    static bool IsShowroomActive() { return Has(GameFlag::Showroom); }
    static bool IsLeavingGame() { return Has(GameFlag::LeavingGame); }
    static bool IsCameraFocusActive() { return Has(GameFlag::CameraFocus); }

    static void SetBusy(bool on);
    /// Only `GameController::SetPaused` calls this, as it also stops the clock.
    static void SetPaused(bool on) { Store(GameFlag::Paused, on); }
    static void SetInGame(bool on);
    static void SetMapViewActive(bool on) { Store(GameFlag::MapView, on); }
    static void SetWindowSlotAOpen(bool on);
    static void SetWindowSlotBOpen(bool on);
    static void SetHudPanelOpen(bool on) { Store(GameFlag::HudPanel, on); }
    static void SetShowroomActive(bool on) { Store(GameFlag::Showroom, on); }
    static void SetLeavingGame(bool on) { Store(GameFlag::LeavingGame, on); }
    static void SetCameraFocusActive(bool on);

    /// Playing, and nothing else at all.
    static bool IsInGameOnly() { return Get() == static_cast<std::int32_t>(GameFlag::InGame); }
    /// Playing and nothing else, or in the map view or the showroom whatever else holds.
    static bool AllowsVehicleControls();

    /// The names of the bits that are set, such as "InGame|Paused"; "None" when none is.
    static std::string Describe();

    static GameFlagsEvents& Events();
    /// The game controller, named as the sender of the two channels.
    static void SetEventSender(Ref<Trackable> sender);
    static Ref<Trackable> GetEventSender();

private:
    static void Store(GameFlag flag, bool on);
};

} // namespace sitework
