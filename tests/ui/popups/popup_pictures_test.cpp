/*
 * Opens popups, a context menu and the loading overlay with sample content and saves a PNG of the
 * screen, once for each of two screen sizes. The fixture restarts the engine at the size given by
 * the parameter and sets up the popup prefab together with a page and a window. A test asks for
 * its popup, and Save() lets it settle before the file is written. Code checks only a few things,
 * such as the parts of a title standing on one line and a message's picture being switched on and
 * off; the look is left to the eye.
 */
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "ui/context_menu/context_menu.h"
#include "ui/context_menu/context_menu_provider.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/checklist_popup_view.h"
#include "ui/popups/code_entry_dialog.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/mission_result_data.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// Draws the popups and the loading overlay at the phone and the tablet size, over a busy page, for a person to
/// look at; each must draw without an error.
class PopupPicturesTest : public test::UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    PopupPicturesTest() {
        // The base constructor has already started an engine at 1136 by 640. This restart has to
        // come before anything is created, as the objects below belong to the new engine.
        RestartOnScreen(GetParam().first, GetParam().second);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        // Something behind the popups, so that the backdrop shows.
        Spawn(R"(
name: Page
RectTransform: {}
Canvas: {referenceSize: $theme.referenceSize}
Image: {color: $theme.color.backdrop}
children:
  - name: Window
    prefab: ui/window
    RectTransform: {anchor: Center, size: [900, 520]}
)");
        RunFrames(2);
    }

    /// The title's two parts, its first word and the rest, stand on one line, one after the other, the way the other
    /// dialogs write their titles.
    void ExpectTitleOnOneLine(std::string_view view) {
        GameObject& popups = *GameObject::Find("Popups");
        const auto corners = [&](std::string_view part) {
            return Find(popups, fmt::format("{}/Panel/Frame/Title/{}", view, part))
                .GetComponent<RectTransform>()
                ->WorldCorners();
        };
        const auto first = corners("First");
        const auto rest = corners("Rest");
        EXPECT_NEAR(first[0].y, rest[0].y, 0.5f) << view;
        EXPECT_NEAR(first[1].y, rest[1].y, 0.5f) << view;
        // Corner 2 is the upper right and corner 0 the lower left, so the right edge of the first
        // word must end before the left edge of the rest.
        EXPECT_LT(first[2].x, rest[0].x) << view;
    }

    void Save(std::string_view name) {
        // The wait lets the popup finish coming up, so that it is not caught halfway. The file is
        // named after the popup and the screen, such as confirm_1136x640.png, so two tests passing
        // the same name would overwrite each other's picture.
        RunSeconds(0.6);
        engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() /
                               fmt::format("pictures/ui/{}_{}x{}.png", name, GetParam().first, GetParam().second));
    }
};

TEST_P(PopupPicturesTest, Confirmation) {
    PopupManager::ShowConfirm("Sell machine",
                              "The tipper truck goes back to the dealer for $ 18,400. Its cargo stays on the site.", {},
                              {}, "Sell", "Keep");
    Save("confirm");
}

TEST_P(PopupPicturesTest, Information) {
    PopupManager::ShowInfo("The machine needs fuel before it can start the job. Drive it to the gas station.");
    Save("info");
}

TEST_P(PopupPicturesTest, ToastAndNotice) {
    // The notice and the toast have views of their own, so one picture can hold both; each has to
    // outlast the wait in Save().
    PopupManager::ShowNotice("Deliver 3 loads of gravel to the north site");
    PopupManager::ShowToast("Game saved");
    Save("toast");
}

TEST_P(PopupPicturesTest, LevelUp) {
    PopupManager::ShowLevelUp(7, false);
    Save("level_up");
}

TEST_P(PopupPicturesTest, BonusLevel) {
    PopupManager::ShowLevelUp(4, true);
    Save("bonus_level");
}

TEST_P(PopupPicturesTest, MissionResult) {
    using enum StageResultState;
    // The stages mix three states, two completed, one partly completed and one not started, so a
    // single picture shows them side by side.
    MissionResultData data = MissionResultData::Make("yard_pit", "Dig the yard pit", MissionResultState::Completed,
                                                     {{"Drive to the dig site", Completed, 95.0f, 1'500, 40},
                                                      {"Dig out the pit", Completed, 612.0f, 12'500, 260},
                                                      {"Load the tipper", PartlyCompleted, 340.0f, 4'200, 90},
                                                      {"Level the ground", NotStarted, 0.0f, 0, 0}});
    // The factors are set before the data is moved into the call; data must not be read after
    // that.
    data.moneyFactor = 1.1f;
    data.experienceFactor = 1.1f;
    PopupManager::ShowMissionPopup(std::move(data));
    Save("mission_result");
}

TEST_P(PopupPicturesTest, MessagePanelAndCodeEntry) {
    PopupManager::ShowInstruction("Drive the excavator to the dig site: hold the gas pedal and steer with the wheel.");
    PopupManager::ShowTextInput("Send the company", "Type the six digits printed on the gate's sign.", {}, {});
    Save("code_entry");
    // Checked after Save(), when the layout has had its time to settle.
    ExpectTitleOnOneLine("Code Entry View");
}

TEST_P(PopupPicturesTest, MissionMessageWithItsPicture) {
    PopupManager::ShowMissionMessage("Load the gravel at the supplier's silo, then bring it to the yard.",
                                     Resources::Load<Sprite>("ui/icons/excavator"));
    RunFrames(2);
    // The cast from the manager's general view reaches the panel's own picture, which the checks
    // below need.
    const Ref<MessagePanel> panel = PopupManager::Instance()->instructionView.As<MessagePanel>();
    ASSERT_TRUE(panel->picture);
    EXPECT_TRUE(panel->picture->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(panel->picture->GetSprite());
    Save("mission_message_picture");
    // The same panel shows the next message, so it has to be gone first. The last check then
    // proves that the earlier picture does not stay on for a message without one.
    panel->Close(false);
    RunSeconds(1);
    PopupManager::ShowInstruction("A message without a picture keeps the whole width.");
    RunFrames(2);
    EXPECT_FALSE(panel->picture->GetGameObject().IsActiveSelf());
}

TEST_P(PopupPicturesTest, CodeBlocksAndPictureShare) {
    PopupManager::ShowDoubleTextInput("Enter code", "Type the two blocks of your transfer code.", {}, {});
    RunFrames(3);
    const Ref<CodeEntryDialog> code = PopupManager::Instance()->doubleTextInputView.As<CodeEntryDialog>();
    code->firstField->SetText("ab12");
    Save("code_blocks");
    ExpectTitleOnOneLine("Code Blocks View");
    // The code view would otherwise still be open when the picture share is asked for.
    code->OnCancel();
    // A picture of a quarter of the reference size, in the accent colour with a darker band.
    auto picture = std::make_shared<Texture2D>(320, 180);
    // One colour for each pixel, 320 x 180 or 57,600 in all; the fill below recolours the first
    // 320 x 60, a third of them.
    std::vector<Color32> pixels(320 * 180, Color32(245, 184, 0, 255));
    std::fill(pixels.begin(), pixels.begin() + 320 * 60, Color32(60, 70, 80, 255));
    picture->SetPixels32(pixels);
    picture->Apply();
    PopupManager::ShowImage(picture);
    Save("picture_share");
}

TEST_P(PopupPicturesTest, LoadingOverlay) {
    Instantiate(Resources::LoadPrefab("ui/loading/loading_screen"));
    RunFrames();
    LoadingScreen::Show(
        [](int frames) -> Routine {
            // The count is a parameter and not a capture, because the lambda is a temporary that
            // is gone after the Show() statement. A coroutine keeps its parameters in its own
            // frame, but a capture would be read from the destroyed lambda. The 300 frames have to
            // outlast the 2 seconds below and the wait in Save().
            for (int i = 0; i < frames; ++i) {
                co_await NextFrame();
            }
        }(300),
        {}, {}, false, kLoadingMessage | kLoadingHint | kLoadingProgressBar | kLoadingPlainBackground, true);
    LoadingScreen::SetMessage("Loading the north site");
    LoadingScreen::SetProgress(0.6f);
    RunSeconds(2);
    Save("loading");
}

/// A machine's menu of three actions, one of them disabled.
class PictureProvider : public Behaviour, public IContextMenuProvider {
public:
    std::int32_t GetPickPriority() const override { return 1; }
    bool IsContextMenuAvailable() const override { return true; }
    // The test hands this provider to the manager directly, so it offers no colliders.
    std::span<const Ref<Collider>> GetContextColliders() const override { return {}; }
    std::int32_t GetContextKind() const override { return kContextMachine; }
    std::string GetContextCaption() const override { return "Tipper truck T-12"; }
    const std::vector<ContextMenuEntry>& GetContextEntries() override {
        // Filled on the first call and kept, so later calls return the same list and the reference
        // stays good as long as the component lives. Slot 6 is the disabled one.
        if (entries.empty()) {
            for (int slot : {0, 1, 2, 6}) {
                ContextMenuEntry entry({});
                entry.slot = slot;
                entry.label = "Drive";
                entry.enabled = slot != 6;
                entries.push_back(entry);
            }
        }
        return entries;
    }
    void OnContextActionUsed(std::int32_t) override {}

    std::vector<ContextMenuEntry> entries;
};

TEST_P(PopupPicturesTest, Checklist) {
    PopupManager::ShowChecklist("Before the first job", {{.done = true, .text = "Fill the tank at the fuel station"},
                                                         {.text = "Pick up the bricks at the supplier"},
                                                         {.text = "Deliver them to the site"}});
    RunFrames(3);
    const Ref<ChecklistPopupView> view = PopupManager::Instance()->checklistView.As<ChecklistPopupView>();
    // The picture is taken after two continues, not of the view as it first opens.
    view->OnContinue();
    view->OnContinue();
    Save("checklist");
}

TEST_P(PopupPicturesTest, ContextMenu) {
    auto& provider = GameObject::Create("Truck").AddComponent<PictureProvider>();
    // Given as parts of the screen, so the place is alike at both sizes: (568, 288) on 1136 by 640
    // and (1024, 691.2) on 2048 by 1536.
    PopupManager::OpenContextMenuAt({GetParam().first * 0.5f, GetParam().second * 0.45f});
    RunSeconds(0.3);
    PopupManager::OpenContextMenu(&provider);
    Save("context_menu");
}

// The two screens differ in shape as well as size, about 16:9 against 4:3. The names made here end
// the test names, as in Screens/PopupPicturesTest.Checklist/2048x1536; GoogleTest wants them
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, PopupPicturesTest, testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

} // namespace
} // namespace sitework
