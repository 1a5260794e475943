// The camera button's picture: it reads the game view without the HUD at the end of a frame and hands it to the
// sharing service, or writes it as a numbered file among the player's pictures on a worker, then says where it went.
#include "hud/core/hud_screenshot.h"

#include "data/localization/localization.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "foundation/io/file_store.h"
#include "foundation/tasks/task_library_host.h"
#include "hud/core/hud_controller.h"
#include "services/social/screenshot_share.h"
#include "texts/hud.h"
#include "texts/services.h"
#include "ui/popups/popup_manager.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace sitework {
namespace {

/// The notice that tells where a picture went.
constexpr std::int32_t kPictureToastId = -80;
constexpr float kPictureToastSeconds = 4.0f;

EngineStatic<Event<bool>> taking;

} // namespace

Event<bool>& HudScreenshot::Taking() {
    return *taking;
}

Routine HudScreenshot::Capture() {
    // The picture stays on the device and is shown to the player alone: it needs no consent to share anything.
    hud.SetVisible(false, true);
    Taking().Raise(true);
    PopupManager::ShowScreenshotOverlay(true);
    co_await EndOfFrame();
    const int width = Screen::Width();
    const int height = Screen::Height();
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
    texture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    PopupManager::ShowScreenshotOverlay(false);
    hud.SetVisible(true, true);
    Taking().Raise(false);
    // Where the build shares pictures and the player agreed, it goes to the player's pictures folder.
    if (ScreenshotShare::IsSharingAllowed()) {
        ScreenshotShare::Upload(texture, {}, [](const std::filesystem::path& shared) {
            if (!shared.empty()) {
                PopupManager::ShowToast(Localization::Format(text::kScreenshotSavedNotice, shared.string()),
                                        kPictureToastId, true, kPictureToastSeconds);
            }
        });
        co_return;
    }
    // Kept among the player's files, numbered by the moment it was taken.
    const std::filesystem::path folder = FileStore::PersistentDataPath() / "pictures";
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path file = folder / fmt::format("picture-{}.png", stamp);
    // Encoding and writing take long enough to stall a frame, so a worker does them; the pixels stay with the
    // handler that reports the outcome, which lets them go on the main thread once the work has ended.
    const Texture2D* pixels = texture.get();
    TaskLibraryHost::RunInBackground<bool>(
        [pixels, folder, file] {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            const std::vector<std::uint8_t> png = pixels->EncodeToPNG();
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            return static_cast<bool>(out);
        },
        [texture, file](ResultTask<bool>& written) {
            if (written.Result()) {
                PopupManager::ShowToast(
                    fmt::format("{} {}", Localization::GetText(text::kHudPictureSaved), file.string()), kPictureToastId,
                    true, kPictureToastSeconds);
            } else {
                Log::Warning("the picture could not be written to {}", file.string());
            }
        });
}
} // namespace sitework
