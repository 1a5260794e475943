// Shares a picture of the game: it goes, as a PNG named by the moment it was taken, into the player's pictures folder
// (`XDG_PICTURES_DIR`, under `Sitework`), where the player's own tools take it on; a message given with it is written
// beside it as a text of the same name.
#include "services/social/screenshot_share.h"

#include "data/config/app_config.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "foundation/tasks/task_library_host.h"
#include "services/device/desktop.h"

#include <fmt/format.h>

namespace sitework {

bool ScreenshotShare::IsSharingAllowed() {
    return AppConfig::IsSharingAllowed();
}

std::string ScreenshotShare::FileName(const DateTime& time) {
    return fmt::format("{}{}{}", kPrefix, time.ToString(kTimeFormat), kSuffix);
}

std::filesystem::path ScreenshotShare::Folder() {
    const std::filesystem::path pictures = Desktop::PicturesFolder();
    return pictures.empty() ? std::filesystem::path() : pictures / kFolder;
}

void ScreenshotShare::Upload(std::shared_ptr<Texture2D> picture, std::string message,
                             std::function<void(const std::filesystem::path&)> done) {
    const std::filesystem::path folder = Folder();
    if (!IsSharingAllowed() || !picture || folder.empty()) {
        if (done) {
            done({});
        }
        return;
    }
    const std::filesystem::path file = folder / FileName(DateTime::Now());
    const Texture2D* pixels = picture.get();
    // The pixels stay with the handler, which lets them go on the main thread once the work has ended.
    TaskLibraryHost::RunInBackground<bool>(
        [pixels, file, message = std::move(message)] {
            const std::vector<std::uint8_t> png = pixels->EncodeToPNG();
            WriteFileAtomically(file, png);
            if (!message.empty()) {
                std::filesystem::path text = file;
                text.replace_extension(".txt");
                WriteFileAtomically(text, AsBytes(message));
            }
            return true;
        },
        [picture, file, done = std::move(done)](ResultTask<bool>& written) {
            const bool shared = written.Result();
            if (shared) {
                Log::Info("picture shared into {}", file.string());
            } else {
                Log::Warning("the picture could not be written to {}", file.string());
            }
            if (done) {
                done(shared ? file : std::filesystem::path());
            }
        });
}

} // namespace sitework
