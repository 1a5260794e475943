#include "data/config/game_flags.h"
#include "hud/interface/ui_manager.h"
#include "support/engine_test.h"
#include "ui/canvas/interface_root.h"
#include "ui/windows/menu_panel.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class CountingPanel : public MenuPanel {
public:
    void Back() override { ++backs; }
    int backs = 0;
};

using BackKeyTest = test::EngineTest;

TEST_F(BackKeyTest, GoesToTheOpenMenuPanelUnlessTheGameIsBusy) {
    GameObject& object = Spawn("UIManager: {}");
    UIManager& manager = *object.GetComponent<UIManager>();
    CountingPanel& panel = object.AddComponent<CountingPanel>();
    InterfaceRoot::SetActiveMenuPanel(&panel);

    GameFlags::SetBusy(true);
    manager.HandleBackKey();
    EXPECT_EQ(panel.backs, 0);

    GameFlags::SetBusy(false);
    manager.HandleBackKey();
    EXPECT_EQ(panel.backs, 1);

    InterfaceRoot::SetActiveMenuPanel({});
    manager.HandleBackKey();
    EXPECT_EQ(panel.backs, 1);

    // In the game any menu over it goes back itself, such as the machine menu; one waiting hidden does not.
    GameFlags::SetInGame(true);
    InterfaceRoot::SetActiveMenuPanel(&panel);
    manager.HandleBackKey();
    EXPECT_EQ(panel.backs, 2);
    GameObject& hidden = Spawn("{name: Hidden Menu, active: false}");
    CountingPanel& waiting = hidden.AddComponent<CountingPanel>();
    InterfaceRoot::SetActiveMenuPanel(&waiting);
    manager.HandleBackKey();
    EXPECT_EQ(waiting.backs, 0);
    InterfaceRoot::SetActiveMenuPanel({});
    GameFlags::Set(0);
}

TEST_F(BackKeyTest, AModalCoversTheMenuAndLeavesItAsItWasUnlessTheGameHasStartedMeanwhile) {
    GameObject& object = Spawn("UIManager: {coveredRoot: Menu}\nchildren: [{name: Menu}]");
    UIManager& manager = *object.GetComponent<UIManager>();
    GameObject& menu = *manager.coveredRoot;
    struct Case {
        bool menuUp;
        bool inGameWhenClosed;
        bool menuAfter;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        GameFlags::Set(0);
        menu.SetActive(c.menuUp);
        manager.CoverForModal(true);
        manager.CoverForModal(true); // a second modal over the first
        EXPECT_FALSE(menu.IsActiveSelf());
        manager.CoverForModal(false);
        EXPECT_FALSE(menu.IsActiveSelf()) << "one modal still covers it";
        GameFlags::Set(c.inGameWhenClosed ? static_cast<std::int32_t>(GameFlag::InGame) : 0);
        manager.CoverForModal(false);
        EXPECT_EQ(menu.IsActiveSelf(), c.menuAfter) << c.menuUp << c.inGameWhenClosed;
    }
    GameFlags::Set(0);
}

} // namespace
} // namespace sitework
