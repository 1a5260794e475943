/*
 * Checks how the context menu finds a provider, opens for it, runs an entry and closes again,
 * using a stub provider whose actions write to a list of notes. Providers are looked up by
 * collider, and their entries land on numbered slots of the prefab. Opening and closing are
 * animated, so the tests let time run before they expect a settled state or measure where a slot
 * stands. The fixture owns the notes, and the actions keep a pointer to them.
 */
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/resources.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/context_menu/context_menu.h"
#include "ui/context_menu/context_menu_button.h"
#include "ui/context_menu/context_menu_provider.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

#include <map>

namespace sitework {
namespace {

using testing::ElementsAre;

/// A provider with three actions in slots 0, 2 and 5, the last one disabled.
class Crate : public Behaviour, public IContextMenuProvider {
public:
    std::int32_t GetPickPriority() const override { return priority; }
    bool IsContextMenuAvailable() const override { return true; }
    std::span<const Ref<Collider>> GetContextColliders() const override { return colliders; }
    std::int32_t GetContextKind() const override { return kind; }
    std::string GetContextCaption() const override { return "Gravel crate"; }
    const std::vector<ContextMenuEntry>& GetContextEntries() override { return entries; }
    void OnContextActionUsed(std::int32_t mask) override { used.push_back(mask); }

    // The three entries have the indexes 0, 1 and 2 but ask for the slots 0, 2 and 5, so a mix-up
    // of index and slot shows in the notes. Each action holds the raw pointer to the list, which
    // therefore has to outlive the entries.
    void Build(std::vector<std::string>* notes) {
        for (int slot : {0, 2, 5}) {
            ContextMenuEntry entry({this, [notes, slot] { notes->push_back(fmt::format("slot {}", slot)); }});
            entry.slot = slot;
            entry.label = fmt::format("Action {}", slot);
            entry.enabled = slot != 5;
            entries.push_back(entry);
        }
    }

    std::vector<Ref<Collider>> colliders;
    std::vector<ContextMenuEntry> entries;
    std::vector<std::int32_t> used;
    std::int32_t priority = 1;
    std::int32_t kind = kContextMachine;
};

class ContextMenuTest : public test::UITest {
protected:
    ContextMenuTest() {
        popups = Instantiate(Resources::LoadPrefab("ui/popups/popups")).Get();
        RunFrames();
        menu = PopupManager::Instance()->contextMenu.Get();
        GameObject& object = GameObject::Create("Crate");
        crate = &object.AddComponent<Crate>();
        // Filled in before a test registers the crate, because the lookups go by collider.
        crate->colliders.push_back(&object.AddComponent<BoxCollider>());
        crate->Build(&notes);
    }

    // Takes the slot number of an entry and not its index: Slot(5) is the button of the third
    // entry.
    GameObject& Slot(int i) { return Find(*popups, fmt::format("Context Menu/Buttons/Slot {}/Button", i)); }

    GameObject* popups = nullptr;
    ContextMenu* menu = nullptr;
    Crate* crate = nullptr;
    std::vector<std::string> notes;
};

TEST_F(ContextMenuTest, RegistryKeepsTheFirstProviderAndPicksByPriority) {
    ContextMenu::RegisterProvider(crate);
    auto& other = crate->GetGameObject().AddComponent<Crate>();
    // Both crates now claim the same collider. The one registered first keeps it, even though the
    // newcomer has priority 5 against 1.
    other.colliders = crate->colliders;
    other.priority = 5;
    ContextMenu::RegisterProvider(&other);
    EXPECT_EQ(ContextMenu::FindProvider(*crate->colliders[0]).Get(), crate);
    ContextMenu::UnregisterProvider(other);
    EXPECT_FALSE(ContextMenu::FindProvider(*crate->colliders[0])) << "shared keys go with either";
}

TEST_F(ContextMenuTest, AProviderWithNothingToOfferIsPassedOver) {
    ContextMenu::RegisterProvider(crate);
    GameObject& object = GameObject::Create("Empty Crate");
    // Build is not called for this crate, so its entry list stays empty although it reports itself
    // as available. It also has the larger priority and comes first among the hits, so the other
    // crate can win only because entries are required.
    auto& empty = object.AddComponent<Crate>();
    empty.colliders.push_back(&object.AddComponent<BoxCollider>());
    empty.priority = 5;
    ContextMenu::RegisterProvider(&empty);
    const std::vector<Ref<Collider>> hits{empty.colliders[0], crate->colliders[0]};
    EXPECT_EQ(ContextMenu::PickProvider(hits).Get(), crate);
    EXPECT_FALSE(ContextMenu::PickProvider(std::span(hits).first(1))) << "alone, it opens nothing";
}

TEST_F(ContextMenuTest, OpensPausedRunsTheTappedActionAfterClosingAndGivesThePauseBack) {
    // Opening at a point hides the HUD at once, before a provider is given. The menu then settles
    // in the state AtPoint until it is opened for a provider.
    PopupManager::OpenContextMenuAt({500, 300});
    EXPECT_FALSE(host->hudVisible);
    RunSeconds(0.3);
    EXPECT_EQ(menu->State(), ContextMenuState::AtPoint);
    PopupManager::OpenContextMenu(crate);
    EXPECT_TRUE(host->paused);
    RunSeconds(0.3);
    EXPECT_EQ(menu->State(), ContextMenuState::Open);
    EXPECT_EQ(menu->caption->GetText(), "Gravel crate");
    EXPECT_FALSE(Slot(5).GetComponent<AnimatedButton>()->IsEnabled()) << "a disabled entry";
    // The action, the pause and the HUD are checked before more time is run, so none of them may
    // wait for the closing animation. Only the state Closed has to wait for it.
    Tap(Slot(2));
    EXPECT_THAT(notes, ElementsAre("slot 2"));
    EXPECT_FALSE(host->paused);
    EXPECT_TRUE(host->hudVisible);
    RunSeconds(0.3);
    EXPECT_EQ(menu->State(), ContextMenuState::Closed);
}

/// The finger that opened the menu slides over its entries: each entry it slides onto takes the press, and letting go
/// runs the one under it, after the menu began to close. Let go elsewhere, or over a disabled entry, it runs none and
/// the menu waits: a tap on an entry then runs it, a tap beside the entries closes the menu.
TEST_F(ContextMenuTest, TheFingerThatOpenedItRunsTheEntryItLetsGoOverElseTheMenuWaitsForATap) {
    // This first opening only serves to measure the slot centres, which are final once the menu
    // has finished opening. They hold for the cases below because each of them opens the menu at
    // the same point.
    PopupManager::OpenContextMenuAt({500, 300});
    PopupManager::OpenContextMenu(crate);
    RunSeconds(0.3);
    const std::map<int, Vector2> slots{{0, CenterOf(RectTransform::Of(Slot(0)))},
                                       {2, CenterOf(RectTransform::Of(Slot(2)))},
                                       {5, CenterOf(RectTransform::Of(Slot(5)))}};
    PopupManager::CloseContextMenu();
    RunSeconds(0.3);
    const Vector2 between{500, 300};
    enum class Then { Nothing, TapSlot0, TapBeside };
    // The path lists where the finger goes while it is down, and its last point is where it lets
    // go. The expected runs cover the release together with the tap that may follow it.
    struct Case {
        const char* what;
        std::vector<Vector2> path;
        std::vector<std::string> runs;
        Then then = Then::Nothing; // after a release that leaves the menu open
    };
    // In the third case the finger visits slot 2, returns to (500, 300) and lets go there. No note
    // may appear, the menu stays open, and the tap beside the entries closes it with the list
    // still empty.
    const std::vector<Case> cases{
        {"let go over an entry", {slots.at(2)}, {"slot 2"}},
        {"slid over one entry on to the next", {slots.at(2), slots.at(0)}, {"slot 0"}},
        {"slid off an entry and back between them, then a tap beside", {slots.at(2), between}, {}, Then::TapBeside},
        {"let go between the entries, then a tap on one", {between}, {"slot 0"}, Then::TapSlot0},
        {"slid off an entry, between them and on to it again", {slots.at(2), between, slots.at(2)}, {"slot 2"}},
        {"let go over a disabled entry, then a tap beside", {slots.at(2), slots.at(5)}, {}, Then::TapBeside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one menu and one list, so notes left by the case before would count
        // against this one.
        notes.clear();
        MoveTo(between);
        RunFrames();
        Press(); // on the world: the long press opens the menu under the finger
        RunFrames();
        PopupManager::OpenContextMenuAt(between);
        PopupManager::OpenContextMenu(crate);
        RunSeconds(0.3);
        ASSERT_EQ(menu->State(), ContextMenuState::Open);
        for (const Vector2 point : c.path) {
            MoveTo(point);
            RunFrames();
            EXPECT_TRUE(notes.empty()) << "nothing runs while the finger is down";
        }
        Release();
        RunFrames();
        if (c.then != Then::Nothing) {
            // Longer than the 0.3 seconds allowed for closing elsewhere, so a menu that wrongly
            // began to close on the release would no longer be Open here.
            RunSeconds(0.5);
            EXPECT_TRUE(notes.empty()) << "nothing runs on a release beside the entries";
            ASSERT_EQ(menu->State(), ContextMenuState::Open) << "the menu waits for a tap";
            EXPECT_TRUE(host->paused);
            if (c.then == Then::TapSlot0) {
                Tap(Slot(0));
            } else {
                MoveTo(between);
                RunFrames();
                Press();
                RunFrames();
                Release();
                RunFrames();
            }
        }
        EXPECT_EQ(notes, c.runs);
        EXPECT_FALSE(host->paused);
        RunSeconds(0.3);
        EXPECT_EQ(menu->State(), ContextMenuState::Closed);
        EXPECT_TRUE(host->hudVisible);
    }
}

/// The caption names the entry under the pointer for as long as the pointer rests on it: with the finger that opened
/// the menu still down or a mouse that only hovers, and also when the pointer came onto the entry while the menu was
/// still opening. It names the provider again once the pointer leaves the entries.
TEST_F(ContextMenuTest, TheCaptionNamesTheEntryUnderThePointerWhileItRestsThere) {
    // Where the two entries stand once the menu is open: while it opens it grows from a smaller size.
    PopupManager::OpenContextMenuAt({500, 300});
    PopupManager::OpenContextMenu(crate);
    RunSeconds(0.3);
    const Vector2 second = CenterOf(RectTransform::Of(Slot(2)));
    const Vector2 first = CenterOf(RectTransform::Of(Slot(0)));
    PopupManager::CloseContextMenu();
    RunSeconds(0.3);
    // With held set, the pointer is pressed before the menu opens and released only after the last
    // caption check. With whileOpening set, it moves onto the entry after a single frame instead
    // of after the menu has settled.
    struct Case {
        const char* what;
        bool held;
        bool whileOpening;
    };
    for (const Case& c : {Case{"the opening finger held", true, false}, Case{"a hovering mouse", false, false},
                          Case{"slid on while it opens", true, true}}) {
        SCOPED_TRACE(c.what);
        MoveTo({500, 300});
        RunFrames();
        if (c.held) {
            Press();
            RunFrames();
        }
        PopupManager::OpenContextMenuAt({500, 300});
        PopupManager::OpenContextMenu(crate);
        if (c.whileOpening) {
            // One frame starts the animation without finishing it, so the pointer goes to the
            // final place of slot 2 while the menu is still growing towards it.
            RunFrames();
            ASSERT_EQ(menu->State(), ContextMenuState::Changing);
        } else {
            RunSeconds(0.3);
            EXPECT_EQ(menu->caption->GetText(), "Gravel crate");
        }
        MoveTo(second);
        RunFrames();
        // Gives a menu that is still opening time to finish, and also shows that the caption of
        // the entry does not revert while the pointer rests.
        RunSeconds(1);
        ASSERT_EQ(menu->State(), ContextMenuState::Open);
        EXPECT_EQ(menu->caption->GetText(), "Action 2") << "resting on the entry";
        MoveTo(first);
        RunFrames();
        EXPECT_EQ(menu->caption->GetText(), "Action 0") << "slid on to the next entry";
        MoveTo({500, 300});
        RunFrames();
        EXPECT_EQ(menu->caption->GetText(), "Gravel crate") << "between the entries";
        if (c.held) {
            Release(); // beside the entries: the menu stays open
            RunFrames();
        }
        // No entry was run, so the menu has to be closed by hand. The next case relies on starting
        // from a closed one.
        PopupManager::CloseContextMenu();
        RunSeconds(0.3);
        ASSERT_EQ(menu->State(), ContextMenuState::Closed);
    }
    EXPECT_TRUE(notes.empty()) << "let go between the entries";
}

TEST_F(ContextMenuTest, GuidedMenuPulsesItsEntryAndReportsTheMaskOfItsKindOnly) {
    // The mask combines the crate's kind, a part that selects the entry and the flag that disables
    // the others. With it slot 2 pulses, and slot 0 is disabled although its own entry is enabled.
    const std::int32_t mask = kContextMachine + 4 + ContextMenu::kGuideDisablesOthers;
    menu->SetHighlightMask(mask);
    PopupManager::OpenContextMenu(crate);
    RunSeconds(0.3);
    EXPECT_FALSE(Slot(0).GetComponent<AnimatedButton>()->IsEnabled());
    EXPECT_TRUE(Slot(2).GetComponent<UIStateAnimator>()->IsPulsing());
    Tap(Slot(2));
    // The provider gets the whole mask back, with the kind and the flag still in it.
    EXPECT_THAT(crate->used, ElementsAre(mask));
    RunSeconds(0.3);

    // The highlight mask stays set and only the kind of the crate changes, which is enough to end
    // the guidance.
    crate->kind = kContextCargo;
    PopupManager::OpenContextMenu(crate);
    RunSeconds(0.3);
    EXPECT_TRUE(Slot(0).GetComponent<AnimatedButton>()->IsEnabled()) << "the mask is not for cargo";
    // Opened again without closing first. A listener left over from the opening before would note
    // slot 0 twice; the note for slot 2 comes from the first tap, as the list is not cleared in
    // between.
    PopupManager::OpenContextMenu(crate);
    Tap(Slot(0));
    EXPECT_THAT(notes, ElementsAre("slot 2", "slot 0")) << "reopening does not double the listeners";
}

} // namespace
} // namespace sitework
