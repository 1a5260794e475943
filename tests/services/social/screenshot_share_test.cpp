/*
 * Shares a small texture through ScreenshotShare and looks at the files it leaves in the pictures
 * folder. The fixture points HOME at a temporary folder and writes the folder settings there, so
 * Desktop::PicturesFolder answers from them. AppConfig decides whether a share is allowed and is
 * shared by the whole process, as the environment is, so the destructor puts both back.
 */
#include "data/config/app_config.h"
#include "engine_api/rendering/texture2d.h"
#include "foundation/io/whole_file.h"
#include "services/device/desktop.h"
#include "services/social/screenshot_share.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace sitework {
namespace {

/// A home folder of its own, whose folder settings name the pictures folder `Bilder`.
class ScreenshotShareTest : public test::EngineTest {
protected:
    // Both variables are kept before either is changed. XDG_CONFIG_HOME must be unset, or the
    // settings would be looked for there and not in `.config` under the new HOME.
    ScreenshotShareTest() {
        Keep("HOME");
        Keep("XDG_CONFIG_HOME");
        setenv("HOME", home.Path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        WriteFileAtomically(home.Path() / ".config" / "user-dirs.dirs",
                            AsBytes("# the user's folders\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"));
    }
    // A variable that was not set before is removed again, since setting it to an empty text would
    // not be the same state.
    ~ScreenshotShareTest() override {
        for (const auto& [name, value] : kept) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        AppConfig::Apply({});
    }
    void Keep(const char* name) {
        const char* value = std::getenv(name);
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Hands back the path given to the callback, running at most 30 frames for it. An empty path
    // is a real answer, a refusal, so a callback that never came yields a path that is not empty
    // and fails the tests for refusal.
    std::filesystem::path Share(std::string message) {
        std::optional<std::filesystem::path> result;
        auto picture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGB24, false);
        ScreenshotShare::Upload(picture, std::move(message),
                                [&result](const std::filesystem::path& shared) { result = shared; });
        for (int frame = 0; frame < 30 && !result; ++frame) {
            RunFrames(1);
        }
        return result.value_or("never answered");
    }

    test::TemporaryDirectory home;
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

TEST_F(ScreenshotShareTest, APictureGoesIntoThePicturesFolderOfTheUsersSettingsWithItsMessageBeside) {
    EXPECT_EQ(Desktop::PicturesFolder(), home.Path() / "Bilder");
    AppConfig::Apply({.sharing = true, .analyticsConsent = true});
    const std::filesystem::path shared = Share("The new yard");
    ASSERT_EQ(shared.parent_path(), home.Path() / "Bilder" / "Sitework");
    EXPECT_TRUE(shared.filename().string().starts_with("sitework-"));
    const Bytes png = ReadFile(shared);
    // The PNG signature is eight bytes long with `P` as its second, so the size is asserted before
    // the byte is read.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::filesystem::path text = shared;
    text.replace_extension(".txt");
    EXPECT_EQ(ReadFile(text), Bytes(AsBytes("The new yard").begin(), AsBytes("The new yard").end()));

    // Clears away the first share's text, so that a `.txt` found below could come from the second
    // share alone.
    std::filesystem::remove_all(home.Path() / "Bilder");
    const std::filesystem::path plain = Share("");
    text = plain;
    EXPECT_FALSE(std::filesystem::exists(text.replace_extension(".txt"))) << "no message, no text";
}

TEST_F(ScreenshotShareTest, NothingIsSharedWithoutTheBuildsSharingOrThePlayersConsent) {
    AppConfig::Apply({.sharing = true, .analyticsConsent = false});
    EXPECT_TRUE(Share("x").empty());
    AppConfig::Apply({.sharing = false, .analyticsConsent = true});
    EXPECT_TRUE(Share("x").empty());
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "Bilder"));
    // Without the settings file the folder falls back to `Pictures` under HOME.
    std::filesystem::remove(home.Path() / ".config" / "user-dirs.dirs");
    EXPECT_EQ(Desktop::PicturesFolder(), home.Path() / "Pictures");
}

} // namespace
} // namespace sitework
