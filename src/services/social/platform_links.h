/// The game's links outward: its page, opened in the desktop's browser, and two short notices sent to addresses of
/// the settings with a text that is percent-encoded onto the address. With an address unset, nothing is opened or
/// sent. The social network's own kit has no place on a desktop: its start only notes that the game is ready.
#pragma once

#include <string_view>

namespace sitework {

class PlatformLinks {
public:
    static constexpr std::string_view kPageAddressKey = "services.links.pageAddress";
    static constexpr std::string_view kFirstPingKey = "services.links.firstPingAddress";
    static constexpr std::string_view kSecondPingKey = "services.links.secondPingAddress";

    static void SetReady();
    static bool IsReady();
    /// False when no page is set or the desktop could not open it.
    static bool OpenPlatformLink();
    /// Fire and forget: the answer is not looked at.
    static void SendPingA(std::string_view text);
    static void SendPingB(std::string_view text);
};

} // namespace sitework
