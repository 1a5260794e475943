/// Shares a picture of the game: it goes, as a PNG named by the moment it was taken, into the player's pictures
/// folder (`XDG_PICTURES_DIR`, under `Sitework`), where the player's own tools take it on; a message given with it
/// is written beside it as a text of the same name. Nothing is shared while the build's sharing is off or the player
/// has not agreed to it (`AppConfig::IsSharingAllowed`). Encoding and writing run on a worker; the outcome comes on
/// the main thread.
#pragma once

#include "engine_api/system/date_time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sitework {

class Texture2D;

class ScreenshotShare {
public:
    static constexpr std::string_view kFolder = "Sitework";
    static constexpr std::string_view kPrefix = "sitework-";
    static constexpr const char* kTimeFormat = "%Y%m%d-%H%M%S";
    static constexpr std::string_view kSuffix = ".png";

    static bool IsSharingAllowed();
    /// `done` gets the picture's path, or an empty one when nothing was shared.
    static void Upload(std::shared_ptr<Texture2D> picture, std::string message,
                       std::function<void(const std::filesystem::path&)> done = {});
    static std::string FileName(const DateTime& time);
    static std::filesystem::path Folder();
};

} // namespace sitework
