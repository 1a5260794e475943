#include "camera_input/input/player_input.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "game_interface.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/hud_button_control.h"
#include "hud/core/hud_controller.h"
#include "hud/map/minimap.h"
#include "hud/widgets/speed_display_widget.h"
#include "machines/controls/control_layout.h"
#include "machines/core/machine.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/screen_rects.h"
#include "ui/ui_test_support.h"

#include <fmt/format.h>

#include <array>

namespace sitework {
namespace {

using test::Corners;
using test::Overlap;

/// The HUD of the game with its popups over it, on screens of several shapes, while the introduction's longest
/// message shows.
class MessagePanelLayoutTest : public test::UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    MessagePanelLayoutTest() {
        RestartOnScreen(GetParam().first, GetParam().second);
        SaveSlotManager::SelectSlot(1);
        GameObject::Create("Player Input").AddComponent<PlayerInput>();
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        Spawn(test::GameInterface());
        RunFrames();
        GameFlags::SetInGame(true);
        RunFrames();
        hud = HudController::Instance();
        panel = PopupManager::Instance()->instructionView.As<MessagePanel>();
    }

    ~MessagePanelLayoutTest() override { GameFlags::Set(0); }

    /// The controls of a road machine in that state: the truck's pedals and steering while it drives, or the crane
    /// truck's three sticks at work, its third above the left one.
    void SetupControls(std::int32_t state) {
        ControlLayout layout(MachineKind::Road, Machine::kDriving | Machine::kWorking);
        layout.AddBits(state,
                       state == Machine::kWorking ? 256 | 512 | 1024 | ControlLayout::kStateToggleBit : 2 | 4 | 16);
        hud->SetupControls(state, layout);
    }

    /// The introduction's longest message, the left stick's at the excavator, over the goal's notice, with the
    /// machine's controls for its state.
    void ShowLongestMessage(std::int32_t state) {
        SetupControls(state);
        PopupManager::ShowNotice(LocalizationManager::GetTextByName("IntroDriveGoal"));
        PopupManager::ShowInstruction(LocalizationManager::GetTextByName("IntroLeftStick"));
        RunSeconds(0.6);
    }

    std::string Screen() const { return fmt::format("{}x{}", GetParam().first, GetParam().second); }

    Ref<HudController> hud;
    Ref<MessagePanel> panel;
};

TEST_P(MessagePanelLayoutTest, TheLongestMessageReadsAtTheBodySizeClearOfTheTopButtonsAndTheNotice) {
    ShowLongestMessage(Machine::kDriving);
    const RectTransform& label = RectTransform::Of(*panel->label);
    EXPECT_LE(panel->label->PreferredHeight(), label.Size().y + 0.5f) << Screen() << ": the text shrinks to fit";
    const Corners box = RectTransform::Of(*panel->root).WorldCorners();
    const Corners buttons = RectTransform::Of(hud->travelButton->GetGameObject()).WorldCorners();
    const Corners notice = RectTransform::Of(*PopupManager::Instance()->noticeView->noticeRect).WorldCorners();
    EXPECT_LT(box[2].y, buttons[0].y) << Screen() << ": the panel stands below the top buttons";
    EXPECT_GT(box[0].y, notice[2].y) << Screen() << ": the panel ends above the goal's notice";

    // A short message takes a short panel.
    panel->Close(false);
    RunSeconds(1);
    PopupManager::ShowInstruction(LocalizationManager::GetTextByName("IntroArmDone"));
    RunSeconds(0.6);
    EXPECT_LT(RectTransform::Of(*panel->root).Size().y, 100.0f) << Screen();
}

TEST_P(MessagePanelLayoutTest, TheThirdStickAndTheMessageBesideItLeaveEachOtherClear) {
    // The crane truck at work: its third stick above the left one, where its knob goes up to the edge of its travel.
    ShowLongestMessage(Machine::kWorking);
    ASSERT_TRUE(hud->thirdStick->GetGameObject().IsActiveInHierarchy());
    const Corners reach = RectTransform::Of(*hud->thirdStick->hintGroup).WorldCorners();
    const Corners box = RectTransform::Of(*panel->root).WorldCorners();
    EXPECT_FALSE(Overlap(reach, box)) << Screen() << ": the panel covers the stick's reach";
    EXPECT_FALSE(Overlap(RectTransform::Of(hud->minimap->GetGameObject()).WorldCorners(), box))
        << Screen() << ": the panel covers the map";
    const RectTransform& label = RectTransform::Of(*panel->label);
    EXPECT_LE(panel->label->PreferredHeight(), label.Size().y * 1.25f) << Screen() << ": the text shrinks far";

    // Back to driving, the third stick goes and the panel comes back to the corner.
    hud->SetupControls(Machine::kDriving, ControlLayout(MachineKind::Road, Machine::kDriving));
    RunFrames(2);
    const Corners corner = RectTransform::Of(*panel->root).WorldCorners();
    EXPECT_LT(corner[0].x, reach[0].x + 1) << Screen();
}

TEST_P(MessagePanelLayoutTest, AThirdStickThatComesWhileTheMessageIsUpMovesItAtOnce) {
    ShowLongestMessage(Machine::kDriving);
    ASSERT_FALSE(hud->thirdStick->GetGameObject().IsActiveInHierarchy());
    const Corners before = RectTransform::Of(*panel->root).WorldCorners();

    // The crane truck goes to work under the message: its third stick shows where the panel stood.
    SetupControls(Machine::kWorking);
    ASSERT_TRUE(hud->thirdStick->GetGameObject().IsActiveInHierarchy());
    const Corners reach = RectTransform::Of(*hud->thirdStick->hintGroup).WorldCorners();
    const Corners moved = RectTransform::Of(*panel->root).WorldCorners();
    EXPECT_FALSE(Overlap(reach, moved)) << Screen() << ": the panel makes way in the frame the stick comes";
    if (Overlap(reach, before)) {
        EXPECT_GT(moved[0].x, before[0].x) << Screen() << ": it moves right of the stick";
    } else {
        EXPECT_EQ(moved[0].x, before[0].x) << Screen() << ": on a tall screen the stick is below it, and it stays";
    }
    EXPECT_FALSE(Overlap(RectTransform::Of(hud->minimap->GetGameObject()).WorldCorners(), moved)) << Screen();
}

TEST_P(MessagePanelLayoutTest, TheHudGoingGivesTheMessageBackItsCorner) {
    ShowLongestMessage(Machine::kDriving);
    const Corners home = RectTransform::Of(*panel->root).WorldCorners();
    SetupControls(Machine::kWorking);

    hud->SetShown(false);
    const Corners gone = RectTransform::Of(*panel->root).WorldCorners();
    EXPECT_EQ(gone[0].x, home[0].x) << Screen() << ": the stick has gone with the HUD";
    EXPECT_GE(gone[2].x, home[2].x) << Screen() << ": and so has the map";
}

TEST_P(MessagePanelLayoutTest, AScreenThatChangesSizeUnderTheMessageLeavesItClearOfTheThirdStick) {
    ShowLongestMessage(Machine::kWorking);
    // A tall screen puts the stick below the panel and a wide one beside it: to the other shape, then a frame.
    const bool tall = GetParam().first * 3 <= GetParam().second * 4;
    Screen::SetResolution(tall ? 1920 : 1024, tall ? 1080 : 768);
    RunFrames(2);
    const Corners reach = RectTransform::Of(*hud->thirdStick->hintGroup).WorldCorners();
    const Corners box = RectTransform::Of(*panel->root).WorldCorners();
    EXPECT_FALSE(Overlap(reach, box)) << Screen() << " resized: the panel covers the stick's reach";
    EXPECT_FALSE(Overlap(RectTransform::Of(hud->minimap->GetGameObject()).WorldCorners(), box)) << Screen();
}

// A toast, such as the reminder of unspent perk points, stays a few seconds while the player drives or works on: it
// covers none of the controls of any machine, nor the buttons at the top, the map or the goal's notice.
TEST_P(MessagePanelLayoutTest, AToastCoversNoControlOfAnyMachineNorTheGoal) {
    struct Case {
        const char* machine;
        ControlLayout layout;
        std::int32_t state;
    };
    const auto layout = [](MachineKind kind, std::int32_t bits) {
        ControlLayout made(kind, Machine::kDriving | Machine::kWorking);
        made.AddBits(Machine::kDriving, bits);
        made.AddBits(Machine::kWorking, 256 | 512 | 1024 | 4096 | ControlLayout::kStateToggleBit);
        return made;
    };
    const Case cases[] = {
        {"a truck driving", layout(MachineKind::Road, 2 | 4 | 16), Machine::kDriving},
        {"a dozer driving, with its blade lever", layout(MachineKind::Tracked, 32 | 64 | 4096), Machine::kDriving},
        {"a machine at work on three sticks and a lever", layout(MachineKind::Road, 2 | 4 | 16), Machine::kWorking},
    };
    PopupManager::ShowNotice(LocalizationManager::GetTextByName("IntroDriveGoal"));
    for (const Case& c : cases) {
        hud->SetupControls(c.state, c.layout);
        PopupManager::ShowToast("You have 1 perk point to spend", 0, false, 3.0f);
        RunSeconds(0.6);
        const Corners toast = RectTransform::Of(*PopupManager::Instance()->toastView->root).WorldCorners();
        std::vector<const RectTransform*> covered{
            &RectTransform::Of(*hud->travelButton), &RectTransform::Of(*hud->minimap),
            &RectTransform::Of(*hud->speedPanel),
            &RectTransform::Of(*PopupManager::Instance()->noticeView->noticeRect)};
        for (const Ref<OnScreenControl>& control : hud->GetControls()) {
            covered.push_back(&RectTransform::Of(*control));
        }
        int shown = 0;
        for (const RectTransform* rect : covered) {
            if (rect->GetGameObject().IsActiveInHierarchy()) {
                ++shown;
                EXPECT_FALSE(Overlap(toast, rect->WorldCorners()))
                    << Screen() << ", " << c.machine << ": the toast covers " << rect->GetGameObject().Name();
            }
        }
        EXPECT_GE(shown, 5) << c.machine;
        PopupManager::Instance()->toastView->DoClose(false);
        RunSeconds(0.5);
    }
}

TEST_P(MessagePanelLayoutTest, TheTurnLeverOfAHangingLoadStandsOffTheMiddleClearOfTheCranesOtherControls) {
    // The crane truck at work with a load on its hook: Hook, now Release, and the lever that turns the load. A crane's
    // view shows the spot under the load below the middle of the picture, where nothing may stand.
    SetupControls(Machine::kWorking);
    hud->ShowAttachButton(true, true, 2);
    hud->SetAttachHolding(true);
    hud->ShowReleaseButton(true, true);
    RunFrames();
    ASSERT_TRUE(hud->releaseButton->GetGameObject().IsActiveInHierarchy());
    const Corners lever = RectTransform::Of(hud->releaseButton->GetGameObject()).WorldCorners();
    const float middle = static_cast<float>(Screen::Width()) / 2;
    EXPECT_TRUE(lever[0].x > middle || lever[2].x < middle) << Screen() << ": the lever stands in the middle";
    for (GameObject* other : std::array{&hud->attachButton->GetGameObject(), &hud->leftStick->GetGameObject(),
                                        &hud->rightStick->GetGameObject(), &hud->thirdStick->GetGameObject(),
                                        &hud->stateButton->GetGameObject()}) {
        ASSERT_TRUE(other->IsActiveInHierarchy()) << other->Name();
        EXPECT_FALSE(Overlap(lever, RectTransform::Of(*other).WorldCorners()))
            << Screen() << ": the lever covers " << other->Name();
    }
}

TEST_P(MessagePanelLayoutTest, TheTrucksGraphsStandBetweenTheGoalsNoticeAndTheSpeedDisplay) {
    // The developer's graphs of the truck, started while the introduction's goal shows in the middle of the screen:
    // their panel, a canvas of its own over the HUD, taken out of the truck that carries it.
    SetupControls(Machine::kDriving);
    PopupManager::ShowNotice(LocalizationManager::GetTextByName("IntroDriveGoal"));
    const Ref<GameObject> truck = Resources::LoadPrefab("machines/flatbed_truck");
    const Ref<Transform> panelTemplate = truck->GetTransform().Find("Body/Telemetry/Panel");
    ASSERT_TRUE(panelTemplate);
    const Ref<GameObject> graphs = Instantiate(Ref<GameObject>(&panelTemplate->GetGameObject()));
    graphs->SetActive(true);
    RunSeconds(0.6);
    const Corners notice = RectTransform::Of(*PopupManager::Instance()->noticeView->noticeRect).WorldCorners();
    const Corners speed = RectTransform::Of(*hud->speedPanel).WorldCorners();
    for (const char* part : {"Graph", "Legend"}) {
        const Ref<Transform> found = graphs->GetTransform().Find(part);
        ASSERT_TRUE(found) << part;
        const Corners box = RectTransform::Of(found->GetGameObject()).WorldCorners();
        EXPECT_FALSE(Overlap(box, notice)) << Screen() << ": the " << part << " covers the goal's notice";
        EXPECT_FALSE(Overlap(box, speed)) << Screen() << ": the " << part << " covers the speed display";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MessagePanelLayoutTest,
                         testing::Values(std::pair{1136, 640}, std::pair{1280, 720}, std::pair{1024, 768},
                                         std::pair{1920, 1080}, std::pair{3440, 1440}, std::pair{1080, 1920},
                                         std::pair{640, 360}));

} // namespace
} // namespace sitework
