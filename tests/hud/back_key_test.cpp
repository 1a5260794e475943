#include "data/config/game_flags.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/resources.h"
#include "hud/interface/ui_manager.h"
#include "support/engine_test.h"
#include "ui/canvas/interface_root.h"
#include "ui/context_menu/context_menu.h"
#include "ui/context_menu/context_menu_entry.h"
#include "ui/context_menu/context_menu_provider.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"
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

/// A place in the world with one entry in its menu.
class Plot : public Behaviour, public IContextMenuProvider {
public:
    std::int32_t GetPickPriority() const override { return 1; }
    bool IsContextMenuAvailable() const override { return true; }
    std::span<const Ref<Collider>> GetContextColliders() const override { return colliders; }
    std::int32_t GetContextKind() const override { return kContextMachine; }
    std::string GetContextCaption() const override { return "Supplier"; }
    const std::vector<ContextMenuEntry>& GetContextEntries() override { return entries; }
    void OnContextActionUsed(std::int32_t /*mask*/) override {}

    std::vector<Ref<Collider>> colliders;
    std::vector<ContextMenuEntry> entries;
};

using BackKeyMenuTest = test::UITest;

// The back key over a place's open menu closes that menu and gives the game back, as a tap beside its entries
// does; it no longer opens the career menu under the ring, which stayed drawn over it.
TEST_F(BackKeyMenuTest, ClosesTheMenuOfAThingInTheWorldFirst) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames();
    ContextMenu& menu = *PopupManager::Instance()->contextMenu;
    GameObject& plot = GameObject::Create("Plot");
    Plot& provider = plot.AddComponent<Plot>();
    provider.colliders.push_back(&plot.AddComponent<BoxCollider>());
    bool ran = false;
    provider.entries.emplace_back(Action{&provider, [&ran] { ran = true; }});
    // The game's own interface host, which pauses the game.
    UIManager& manager = *Spawn("UIManager: {}").GetComponent<UIManager>();
    CountingPanel& panel = plot.AddComponent<CountingPanel>();
    GameFlags::SetInGame(true);

    PopupManager::OpenContextMenuAt({500, 300});
    RunSeconds(0.3);
    PopupManager::OpenContextMenu(&provider);
    RunSeconds(0.3);
    ASSERT_EQ(menu.State(), ContextMenuState::Open);
    ASSERT_TRUE(GameFlags::IsPaused());
    // A menu that would take the key, behind the ring.
    GameFlags::SetWindowSlotAOpen(true);
    InterfaceRoot::SetActiveMenuPanel(&panel);
    manager.HandleBackKey();
    EXPECT_FALSE(menu.IsShown());
    EXPECT_FALSE(GameFlags::IsPaused());
    EXPECT_EQ(panel.backs, 0) << "nothing behind the menu took the key";
    RunSeconds(0.3);
    EXPECT_EQ(menu.State(), ContextMenuState::Closed);
    EXPECT_FALSE(ran);

    // Closed, the key goes on to what lies behind.
    manager.HandleBackKey();
    EXPECT_EQ(panel.backs, 1);
    InterfaceRoot::SetActiveMenuPanel({});
    GameFlags::Set(0);
}

// The back key over the open list of a drop-down, such as the options' languages, closes the list and stays on
// the screen; it no longer went back from the options with the list still open over the screen before.
TEST_F(BackKeyMenuTest, ClosesAnOpenDropDownListBeforeTheScreenBeneath) {
    GameObject& canvas = SpawnCanvas("[{name: Language, prefab: ui/dropdown}]");
    Dropdown& languages = *Find(canvas, "Language").GetComponent<Dropdown>();
    UIManager& manager = *Spawn("UIManager: {}").GetComponent<UIManager>();
    CountingPanel& options = canvas.AddComponent<CountingPanel>();
    InterfaceRoot::SetActiveMenuPanel(&options);
    GameFlags::SetWindowSlotAOpen(true);

    languages.Show();
    ASSERT_TRUE(languages.IsOpen());
    manager.HandleBackKey();
    EXPECT_FALSE(languages.IsOpen());
    EXPECT_EQ(options.backs, 0) << "the options stay";
    EXPECT_EQ(languages.Value(), 0) << "nothing was chosen";

    manager.HandleBackKey();
    EXPECT_EQ(options.backs, 1);
    InterfaceRoot::SetActiveMenuPanel({});
    GameFlags::Set(0);
}

// Tab takes the keys from the machine to the HUD's buttons; a second Tab, or the back key, gives them back, and the
// rim stays away: the control that it stood on is not looked for again as one that went away would be.
TEST_F(BackKeyMenuTest, TabAgainOrTheBackKeyGivesTheKeysBackToTheMachine) {
    SpawnCanvas(R"([{name: Fleet, RectTransform: {anchor: BottomLeft, position: [350, 20], size: [100, 60]},
                     Image: {}, Button: {}}])");
    Spawn("UIManager: {}");
    GameFlags::SetInGame(true);
    const auto tap = [this](KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames();
    };
    for (const KeyCode back : {KeyCode::Tab, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(back));
        tap(KeyCode::Tab);
        ASSERT_TRUE(EventSystem::IsNavigating());
        ASSERT_EQ(EventSystem::Selected()->Name(), "Fleet");
        tap(back);
        RunSeconds(1.5);
        EXPECT_FALSE(EventSystem::Selected());
        EXPECT_FALSE(EventSystem::IsNavigating());
        tap(KeyCode::W);
        EXPECT_FALSE(EventSystem::Selected()) << "W drives the machine";
    }
    GameFlags::Set(0);
}

} // namespace
} // namespace sitework
