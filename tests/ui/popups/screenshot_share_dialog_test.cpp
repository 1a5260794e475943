/*
 * Tests the dialog that shares a picture with a comment, opened through PopupManager from the
 * game's popup prefab. The fixture puts its own function in place of the uploader, so a share ends
 * in two members that the tests read. Sharing and cancelling both leave the dialog open until its
 * fade is over.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/screenshot_share_dialog.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The picture share of the game's popups, with a sharer that keeps what it was given.
class ScreenshotShareDialogTest : public test::UITest {
protected:
    // The uploader is a static of the dialog's class, so each test puts in one bound to its own
    // fixture. The view is checked with EXPECT because GoogleTest's ASSERT macros cannot be used
    // in a constructor.
    ScreenshotShareDialogTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames();
        view = dynamic_cast<ScreenshotShareDialog*>(PopupManager::Instance()->imageView.Get());
        EXPECT_TRUE(view);
        *ScreenshotShareDialog::uploader = [this](const std::shared_ptr<Texture2D>& picture,
                                                  const std::string& comment) {
            shared = picture;
            sharedComment = comment;
        };
    }

    void Show(int width, int height) {
        picture = std::make_shared<Texture2D>(width, height);
        PopupManager::ShowImage(picture);
        RunFrames(3);
    }

    ScreenshotShareDialog* view = nullptr;
    std::shared_ptr<Texture2D> picture;
    // Stays null until the uploader runs, which is how the cancel test sees that nothing was
    // shared.
    std::shared_ptr<Texture2D> shared;
    std::string sharedComment;
};

TEST(ScreenshotSharePreview, ThePictureIsLaidOut800Wide) {
    // 800 x 900 / 1600 gives 450, and 800 x 768 / 1024 gives 600.
    EXPECT_FLOAT_EQ(ScreenshotShareDialog::PreviewHeight(1600, 900), 450.0f);
    EXPECT_FLOAT_EQ(ScreenshotShareDialog::PreviewHeight(1024, 768), 600.0f);
}

TEST_F(ScreenshotShareDialogTest, ShareHandsOverThePictureAndTheCommentThenFadesOut) {
    Show(1600, 900);
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->titleFirst->GetText(), "Share");
    EXPECT_EQ(view->titleRest->GetText(), "your picture");
    EXPECT_FLOAT_EQ(view->previewLayout->PreferredHeight(), 450.0f);
    view->comment->SetText("Our first pit");
    EXPECT_EQ(view->counterText->GetText(), "(13 / 140)");

    view->OnShare();
    // Compares the pointers, not the pixels: the dialog hands over the very texture it was shown.
    EXPECT_EQ(shared, picture);
    EXPECT_EQ(sharedComment, "Our first pit");
    EXPECT_TRUE(view->IsOpen()) << "it fades out first";
    RunSeconds(0.4f);
    EXPECT_FALSE(view->IsOpen());
}

TEST_F(ScreenshotShareDialogTest, CancelSharesNothingAndClosesOnceFaded) {
    Show(1024, 768);
    ASSERT_TRUE(view->IsOpen());
    Tap(view->cancelButton->GetGameObject());
    // Still open after 0.1 seconds and closed after 0.3 more, so the fade has to end in between.
    RunSeconds(0.1f);
    EXPECT_TRUE(view->IsOpen()) << "still fading";
    RunSeconds(0.3f);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(shared);
}

} // namespace
} // namespace sitework
