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
    /// Counted: set while any list, the map or a menu covers the play, however many are open over one another.
    PlayCovered = 1024,
};

/// Who hears of the changes that the popups and the asset streamer react to. In-game and busy are raised on the
/// event channels `InGameChanged` and `BusyChanged`.
struct GameFlagsEvents {
    /// A bit that holds popups back changed while the game or the menu panel is up: busy, window slot A or B; and the
    /// play being covered, wherever it changes.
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
    static bool IsPlayCovered() { return Has(GameFlag::PlayCovered); }

    static void SetBusy(bool on);
    /// Stores the bit alone; `GameController::SetPaused` also stops the clock and tells the channel.
    static void SetPaused(bool on) { Store(GameFlag::Paused, on); }
    static void SetInGame(bool on);
    static void SetMapViewActive(bool on) { Store(GameFlag::MapView, on); }
    static void SetWindowSlotAOpen(bool on);
    static void SetWindowSlotBOpen(bool on);
    static void SetHudPanelOpen(bool on) { Store(GameFlag::HudPanel, on); }
    static void SetShowroomActive(bool on) { Store(GameFlag::Showroom, on); }
    static void SetLeavingGame(bool on) { Store(GameFlag::LeavingGame, on); }
    static void SetCameraFocusActive(bool on);
    /// One cover more or fewer over the play; the bit is set while any is held, and told as it changes. Held through
    /// `PlayCover`, which covers once whatever it is asked.
    static void CoverPlay(bool on);

    /// Playing, and nothing else at all; a list over the play leaves it playing.
    static bool IsInGameOnly() {
        return (Get() & ~static_cast<std::int32_t>(GameFlag::PlayCovered)) ==
               static_cast<std::int32_t>(GameFlag::InGame);
    }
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

/// One owner's cover over the play: the list, the map, a menu that hides the HUD. It counts once however often it is
/// held, and lets go with its owner.
class PlayCover {
public:
    PlayCover() = default;
    PlayCover(const PlayCover&) = delete;
    PlayCover& operator=(const PlayCover&) = delete;
    ~PlayCover() { Hold(false); }

    void Hold(bool on) {
        if (on != held) {
            held = on;
            GameFlags::CoverPlay(on);
        }
    }
    bool IsHeld() const { return held; }

private:
    bool held = false;
};

} // namespace sitework
