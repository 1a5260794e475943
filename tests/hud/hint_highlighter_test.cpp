/*
 * Raises a highlight over a button on a spawned canvas and checks what it does to the scene. Show
 * moves the button onto another layer and the frame into the button's old parent; a press or Hide
 * undoes both. The tests read the outcome from the hierarchy, the host's paused flag and a click
 * counter. The second fixture puts the buttons in a layout group, where taking one out could shift
 * the others.
 */
#include "engine_api/objects/transform.h"
#include "hud/interface/hint_highlighter.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/button_event_flags.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// Two buttons on a HUD panel, and the highlighter with its frame and the layer above the dimmed HUD.
class HintHighlighterTest : public test::UITest {
protected:
    HintHighlighterTest() {
        // Hint is spawned inactive and the tests call Show without activating it. Its paths start
        // from Hint itself: `frameHome: .` is why the frame is expected back under Hint.
        root = &SpawnCanvas(R"([
  {name: Panel, RectTransform: {}, CanvasGroup: {}, children: [
    {name: Fleet, RectTransform: {size: [80, 80]}, Image: {}, AnimatedButton: {}},
    {name: Camera, RectTransform: {size: [80, 80], position: [100, 0]}, Image: {}, AnimatedButton: {}}]},
  {name: Lifted, RectTransform: {}},
  {name: Hint, active: false, RectTransform: {},
   HintHighlighter: {frame: Frame, frameHome: ., buttonLayer: ../Lifted},
   children: [{name: Frame, RectTransform: {size: [100, 100]}, Image: {}}]}])");
        highlighter = Find(*root, "Hint").GetComponent<HintHighlighter>();
        fleet = Find(*root, "Panel/Fleet").GetComponent<AnimatedButton>();
        camera = Find(*root, "Panel/Camera").GetComponent<AnimatedButton>();
        // Added before any Show, so the count tells whether a highlight keeps and gives back
        // listeners that the button already had.
        fleet->GetClickEvent().Add([this] { ++fleetClicks; });
    }

    GameObject* root = nullptr;
    Ref<HintHighlighter> highlighter;
    Ref<AnimatedButton> fleet;
    Ref<AnimatedButton> camera;
    int fleetClicks = 0;
};

TEST_F(HintHighlighterTest, TheHighlightedButtonsPressEndsTheHintAndThenDoesItsJob) {
    highlighter->Show(*fleet, kButtonClick);
    EXPECT_EQ(fleet->GetTransform().Parent()->GetGameObject().Name(), "Lifted");
    EXPECT_EQ(highlighter->frame->Parent()->GetGameObject().Name(), "Panel");
    EXPECT_TRUE(host->paused);
    // One raise must both end the hint and count once: 0 would mean the press was swallowed, 2
    // that the listener ran twice.
    fleet->GetClickEvent().Raise();
    EXPECT_EQ(fleetClicks, 1) << "the press still reaches the button's own listener";
    EXPECT_EQ(fleet->GetTransform().Parent()->GetGameObject().Name(), "Panel");
    EXPECT_EQ(highlighter->frame->Parent()->GetGameObject().Name(), "Hint");
    EXPECT_FALSE(host->paused);
    fleet->GetClickEvent().Raise();
    EXPECT_EQ(fleetClicks, 2) << "its listeners are back for good";
}

TEST_F(HintHighlighterTest, HidingAnotherButtonWarnsAndAPauseFromElsewhereStays) {
    // Must come before Show, since the highlighter takes responsibility only for a pause that it
    // made itself.
    host->paused = true; // paused before the hint
    highlighter->Show(*fleet, kButtonClick);
    EXPECT_FALSE(highlighter->HasPausedGame());
    highlighter->Hide(*camera);
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(highlighter->GetButton(), fleet) << "the highlight stays";
    highlighter->Hide(*fleet);
    EXPECT_TRUE(host->paused) << "the hint did not pause the game, so it does not resume it";
    EXPECT_EQ(fleetClicks, 0) << "hiding is no press";
    // Hide is the other way out of a highlight, so the listener has to work again after it too.
    fleet->GetClickEvent().Raise();
    EXPECT_EQ(fleetClicks, 1);
}

/// The HUD's top row: right-aligned, so a gap closed up would slide Travel under the lifted Fleet.
class HintHighlighterRowTest : public test::UITest {
protected:
    HintHighlighterRowTest() {
        // Three 80-wide buttons with gaps of 10 take 260 of the row's 400, so Travel starts at
        // 140, Fleet at 230 and Menu at 320. With Fleet gone and the gap closed, the other two
        // would take 170 and Travel would start at 230, exactly Fleet's place.
        root = &SpawnCanvas(R"([
  {name: Panel, RectTransform: {}, CanvasGroup: {}, children: [
    {name: Row, RectTransform: {size: [400, 80]}, HorizontalLayoutGroup: {spacing: 10, align: Right,
     expandWidth: false}, children: [
      {name: Travel, RectTransform: {size: [80, 80]}, Image: {}, AnimatedButton: {}},
      {name: Fleet, RectTransform: {size: [80, 80]}, Image: {}, AnimatedButton: {}},
      {name: Menu, RectTransform: {size: [80, 80]}, Image: {}, AnimatedButton: {}}]}]},
  {name: Lifted, RectTransform: {}},
  {name: Hint, active: false, RectTransform: {},
   HintHighlighter: {frame: Frame, frameHome: ., buttonLayer: ../Lifted},
   children: [{name: Frame, RectTransform: {size: [100, 100]}, Image: {}}]}])");
        // Lets the layout group place the buttons before the test records their positions.
        RunFrames(2);
    }

    GameObject* root = nullptr;
};

TEST_F(HintHighlighterRowTest, TheButtonsNeighboursInARowKeepTheirPlacesWhileItIsLifted) {
    const Ref<HintHighlighter> highlighter = Find(*root, "Hint").GetComponent<HintHighlighter>();
    Transform& row = Find(*root, "Panel/Row").GetTransform();
    Transform& travel = Find(*root, "Panel/Row/Travel").GetTransform();
    // Looked up before Show, because the path through Row no longer leads to Fleet once it is
    // lifted.
    Transform& fleet = Find(*root, "Panel/Row/Fleet").GetTransform();
    const Ref<AnimatedButton> fleetButton = fleet.GetGameObject().GetComponent<AnimatedButton>();
    const Vector3 travelAt = travel.Position();
    const Vector3 fleetAt = fleet.Position();

    highlighter->Show(*fleetButton, kButtonClick);
    // Gives the layout group time to move the neighbours; checked at once, the positions could
    // match merely because no layout had run.
    RunFrames(2);
    EXPECT_EQ(travel.Position(), travelAt) << "Travel stays beside the lifted Fleet, not under it";
    EXPECT_EQ(fleet.Position(), fleetAt);

    fleetButton->GetClickEvent().Raise();
    RunFrames(2);
    EXPECT_EQ(fleet.Parent().Get(), &row);
    // Back between Travel at 0 and Menu at 2; appended at the end it would be 2 and the row's
    // order would change.
    EXPECT_EQ(fleet.SiblingIndex(), 1);
    EXPECT_EQ(row.ChildCount(), 3) << "the place it kept is gone";
    EXPECT_EQ(travel.Position(), travelAt);
    EXPECT_EQ(fleet.Position(), fleetAt);
}

} // namespace
} // namespace sitework
