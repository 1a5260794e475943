/// What the game asks of the player's desktop: opening a web page in the browser, and where the player's pictures
/// go. The page is handed to the desktop's opener (`xdg-open`) as one argument, run directly and never through a
/// shell, and only an HTTPS address is handed on.
#pragma once

#include <filesystem>
#include <string_view>

namespace sitework {

class Desktop {
public:
    /// False when the address is not HTTPS or the opener could not be started; the page opens on its own time.
    static bool OpenAddress(std::string_view url);
    /// The player's pictures folder: `XDG_PICTURES_DIR` of the user's folder settings, else `~/Pictures`.
    static std::filesystem::path PicturesFolder();
};

} // namespace sitework
