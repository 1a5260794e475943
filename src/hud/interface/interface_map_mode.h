/// The map mode of the game's interface: the paused town seen from above, with the map panel over it and the HUD
/// hidden, and the pages of the places that the map offers.
#pragma once

#include <cstdint>

namespace sitework {

class Location;

class InterfaceMapMode {
public:
    /// Shows the map; nothing happens outside the game or while it is shown.
    static void EnterMapMode(bool hideHud, bool sound);
    /// Back from the map to the game, behind the loading overlay when asked.
    static void LeaveMenuMode(bool viaLoadingScreen, bool showHud, bool sound);
    static void SetMapMode(bool on, bool hud, bool sound, bool viaLoadingScreen);
    /// The career menu's window that a place of the kind opens; 0 for a kind with none.
    static std::int32_t LocationPageFor(std::int32_t kind);
    static void OpenLocationPage(const Location& location);
    /// Whether a place of the kind has a page: the career menu's, or its own in the place view.
    static bool HasLocationPage(std::int32_t kind);
};

} // namespace sitework
