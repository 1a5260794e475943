/// What the pictures of the career screens share: a fresh engine on the screen size of the test's parameter with the
/// texts and an interface host, the first save slot in a folder of its own, a camera that clears to a plain colour,
/// and the popups; each picture is saved under the baked content's `pictures/<folder>/` for a person to look at.
#pragma once

#include "career/save/save_slot_manager.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "support/temporary_directory.h"
#include "ui/ui_test_support.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace sitework::test {

class ScreenPictureTest : public UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    explicit ScreenPictureTest(std::string_view pictureFolder) : pictureFolder(pictureFolder) {
        RestartOnScreen(GetParam().first, GetParam().second);
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    }

    /// Lets the screen settle, then draws and saves it as `<name>_<width>x<height>.png`.
    void Picture(std::string_view name) {
        RunSeconds(0.6);
        ASSERT_TRUE(engine::CaptureScreen());
        engine::SaveScreenshot(
            engine::build_info::BakedContentDirectory().parent_path() /
            fmt::format("pictures/{}/{}_{}x{}.png", pictureFolder, name, GetParam().first, GetParam().second));
    }

    TemporaryDirectory folder;

private:
    std::string_view pictureFolder;
};

/// The two screens' names in the tests' own names, as "1136x640".
inline std::string ScreenSizeName(const testing::TestParamInfo<std::pair<int, int>>& info) {
    return fmt::format("{}x{}", info.param.first, info.param.second);
}

} // namespace sitework::test
