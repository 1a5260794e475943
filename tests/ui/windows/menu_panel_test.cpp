/*
 * Checks that a menu panel collects its windows by id, shows one page at a time, finds its way
 * back, and returns the pause, camera and HUD it took. The test windows write each hook they run
 * to a shared list, as in "1 fill", so tests can compare the exact order of calls. The fixture's
 * Init already writes notes and raises two warnings, which is why most tests that read the notes
 * clear them first.
 */
#include "ui/ui_test_support.h"
#include "ui/windows/menu_panel.h"
#include "ui/windows/ui_window.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

/// Writes down the hooks that run, by window id.
class NotedWindow : public UIWindow {
public:
    // Static, since the windows are made from the canvas text and cannot be handed a list. It must
    // be set before a hook runs.
    static inline std::vector<std::string>* notes = nullptr;

    static void DescribeFields(FieldTable<NotedWindow>& fields) { fields.Inherit<UIWindow>(); }

protected:
    void Initialize() override { Note("init"); }
    void Populate() override { Note("fill"); }
    void ClearContent() override { Note("clear"); }

private:
    void Note(std::string_view what) const { notes->push_back(fmt::format("{} {}", windowId, what)); }
};
SITEWORK_COMPONENT(NotedWindow);

class MenuPanelTest : public test::UITest {
protected:
    MenuPanelTest() {
        // Set before the panel's Init, which makes the windows write at once.
        NotedWindow::notes = &notes;
        GameObject& canvas = SpawnCanvas(R"(
  - name: Panel
    RectTransform: {}
    MenuPanel: {defaultPage: Main}
    children:
      - name: Main
        RectTransform: {}
        NotedWindow: {windowId: 1}
      - name: Options
        RectTransform: {}
        NotedWindow: {windowId: 2, backWindow: ../Main}
      - name: Twin
        RectTransform: {}
        NotedWindow: {windowId: 2}
      - name: Nameless
        RectTransform: {}
        NotedWindow: {}
)");
        root = &canvas;
        panel = Find(canvas, "Panel").GetComponent<MenuPanel>().Get();
        panel->Init();
    }
    // Runs before the notes member is destroyed, so the static never points at a dead vector.
    ~MenuPanelTest() override { NotedWindow::notes = nullptr; }

    MenuPanel* panel = nullptr;
    GameObject* root = nullptr;
    std::vector<std::string> notes;
};

TEST_F(MenuPanelTest, CollectsItsWindowsOnceAndClosesThem) {
    // Four windows but three set-ups: Twin repeats id 2 and is passed over, while Nameless is set
    // up under id 0.
    EXPECT_THAT(notes, ElementsAre("1 init", "2 init", "0 init"));
    EXPECT_EQ(TakeWarnings().size(), 2u) << "the second window of an id and the one without an id";
    EXPECT_EQ(panel->GetPage(2)->GetGameObject().Name(), "Options");
    EXPECT_FALSE(Find(*root, "Panel/Main").IsActiveSelf());
}

TEST_F(MenuPanelTest, ShowsOnePageAtATimeAndRefreshesTheOneShown) {
    panel->Open(0);
    notes.clear();
    EXPECT_TRUE(panel->ShowPage(1));
    EXPECT_TRUE(panel->ShowPage(2));
    // A page clears before it fills. The third note is page 1 being closed, before page 2 begins.
    EXPECT_THAT(notes, ElementsAre("1 clear", "1 fill", "1 clear", "2 clear", "2 fill"));
    notes.clear();
    EXPECT_TRUE(panel->ShowPage(2));
    // Showing the current page again refills it without closing it first.
    EXPECT_THAT(notes, ElementsAre("2 clear", "2 fill"));
    EXPECT_FALSE(panel->ShowPage(9));
    // Two come from the fixture's Init and one from the unknown id 9, which leaves page 2 open.
    EXPECT_EQ(TakeWarnings().size(), 3u);
    EXPECT_TRUE(panel->GetPage(2)->IsOpen());
}

TEST_F(MenuPanelTest, BackLeadsToTheBackWindowThenCloses) {
    panel->Open(0);
    panel->ShowPage(2);
    panel->Back();
    EXPECT_EQ(panel->GetCurrentPage()->windowId, 1);
    // Options names Main as its back window; Main names none, so the second step closes the panel.
    panel->Back();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->GetPage(1)->GetOpenFlag());
}

TEST_F(MenuPanelTest, GivesBackOnlyWhatItTook) {
    // The host starts out paused and without camera control, so the panel has neither to give back
    // when it closes.
    host->paused = true;
    host->cameraControl = false;
    panel->Open(kPanelPauseGame | kPanelTakeCamera | kPanelHideHud);
    EXPECT_FALSE(host->hudVisible);
    EXPECT_EQ(InterfaceRoot::ActiveMenuPanel().Get(), panel);
    panel->Close(false);
    EXPECT_TRUE(host->paused) << "it was paused before";
    EXPECT_FALSE(host->cameraControl) << "it was off before";
    EXPECT_FALSE(host->hudVisible) << "closed without the HUD";
    EXPECT_FALSE(InterfaceRoot::ActiveMenuPanel());

    host->paused = false;
    panel->Open(kPanelPauseGame);
    EXPECT_TRUE(host->paused);
    panel->Close(true);
    EXPECT_FALSE(host->paused);
    // The first close left the HUD hidden. This opening did not ask to hide it, yet closing with
    // true ends with it shown.
    EXPECT_TRUE(host->hudVisible);
}

TEST_F(MenuPanelTest, WindowOfAHiddenPanelIsNeverOpen) {
    panel->Open(0);
    panel->ShowPage(1);
    UIWindow& main = *panel->GetPage(1);
    // The panel is switched off from outside first, so Close has to work on an inactive object.
    panel->GetGameObject().SetActive(false);
    panel->Close(true);
    EXPECT_FALSE(main.IsOpen());
}

TEST_F(MenuPanelTest, DeferredReloadFillsAFrameLater) {
    panel->Open(0);
    panel->ShowPage(1);
    notes.clear();
    panel->GetPage(1)->Reload(false);
    EXPECT_THAT(notes, ElementsAre("1 clear"));
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("1 clear", "1 fill"));
}

TEST_F(MenuPanelTest, AReloadAskedForWhileAnotherWaitsTakesItsPlaceSoTheWindowIsFilledOnce) {
    panel->Open(0);
    panel->ShowPage(1);
    UIWindow& main = *panel->GetPage(1);
    notes.clear();
    main.Reload(false);
    main.Reload(false);
    // Three frames, so that a reload which should have been replaced would have time to add a
    // second fill.
    RunFrames(3);
    EXPECT_THAT(notes, ElementsAre("1 clear", "1 clear", "1 fill")) << "two deferred reloads in one frame";
    notes.clear();
    main.Reload(false);
    // Fills at once and must also cancel the waiting reload.
    main.Reload(true);
    RunFrames(3);
    EXPECT_THAT(notes, ElementsAre("1 clear", "1 clear", "1 fill")) << "a deferred reload, then an instant one";
}

} // namespace
} // namespace sitework
