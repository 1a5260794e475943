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
}

} // namespace
} // namespace sitework
