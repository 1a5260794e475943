#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "screens/missions/objective_row_view.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

class ObjectiveRowViewTest : public test::UITest {
protected:
    ObjectiveRowViewTest() {
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {size: [700, 300]}}]");
        const Ref<GameObject> made = Instantiate(Resources::LoadPrefab("ui/career/objective_row"),
                                                 Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        row = made->GetComponent<ObjectiveRowView>();
        RunFrames();
    }

    bool ResultShown() const { return row->resultIcon->GetTransform().Parent()->GetGameObject().IsActiveSelf(); }

    Ref<ObjectiveRowView> row;
};

TEST_F(ObjectiveRowViewTest, MoneyShowsTheTotalAloneUntilSomethingIsEarned) {
    row->SetMoneyRange(0, 1200);
    EXPECT_EQ(row->moneyText->GetText(), "$1,200");
    row->SetMoneyRange(1, 1200);
    EXPECT_EQ(row->moneyText->GetText(), "$1 / $1,200");
}

TEST_F(ObjectiveRowViewTest, ProgressIsCutToWholePercents) {
    row->SetProgress(0.999f);
    EXPECT_EQ(row->percentText->GetText(), "99%");
    EXPECT_FLOAT_EQ(row->progressFill->FillAmount(), 0.999f);
    row->SetProgress(1.0f);
    EXPECT_EQ(row->percentText->GetText(), "100%");
}

TEST_F(ObjectiveRowViewTest, ARowNotYetGivenAStateIsAnOpenTask) {
    // An offered mission's briefing lists its objectives without a state: no result, no active mark, the open icon.
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(row->activeMarker->IsEnabled());
    EXPECT_NE(row->stateIcon->GetSprite(), nullptr);
}

TEST_F(ObjectiveRowViewTest, TitleStopsShortOfTheFiguresAndTheMoneyStandsAloneWithoutTheBar) {
    const RectTransform& title = RectTransform::Of(*row->titleText);
    const RectTransform& money = RectTransform::Of(*row->moneyText);
    const RectTransform& bar = RectTransform::Of(*row->progressPart);
    const float titleRight = title.WorldCorners()[2].x;
    EXPECT_LT(titleRight, bar.WorldCorners()[0].x) << "beside the bar, the title stops short of it";
    EXPECT_LT(titleRight, money.WorldCorners()[0].x);
    EXPECT_GT(money.WorldCorners()[0].y, bar.WorldCorners()[1].y - 0.5f) << "the money stands above the bar";

    // An offered mission's row has no bar: the money stands at the row's middle, and the title keeps its edge.
    const RectTransform& rect = RectTransform::Of(*row);
    const auto middle = [](const RectTransform& r) { return (r.WorldCorners()[0].y + r.WorldCorners()[1].y) / 2; };
    row->SetProgressVisible(false);
    RunFrames();
    EXPECT_NEAR(middle(money), middle(rect), 0.5f);
    EXPECT_FLOAT_EQ(title.WorldCorners()[2].x, titleRight);

    // A row reused for a running mission gives the bar back its place, however often it is switched.
    row->SetProgressVisible(false);
    row->SetProgressVisible(true);
    RunFrames();
    EXPECT_FLOAT_EQ(title.WorldCorners()[2].x, titleRight);
    EXPECT_GT(money.WorldCorners()[0].y, bar.WorldCorners()[1].y - 0.5f);
}

TEST_F(ObjectiveRowViewTest, ALongTaskReadsOnTwoLinesInTheJobAtHandsWidth) {
    // A row of the job at hand is 648 units wide on the smallest screen; a crane's hook task, with its long names,
    // reads on two lines there rather than in a narrow column.
    GameObject& canvas =
        SpawnCanvas("[{name: Tasks, RectTransform: {size: [648, 400]}, VerticalLayoutGroup: {expandHeight: false}}]");
    row = Instantiate(Resources::LoadPrefab("ui/career/objective_row"),
                      Ref<Transform>(&Find(canvas, "Tasks").GetTransform()))
              ->GetComponent<ObjectiveRowView>();
    row->SetTitle("Hook <color=#52C48B>the bundle of pipes</color> onto the crane of <color=#F5B800>the CT9 Harwell "
                  "crane truck</color>.");
    row->SetProgressVisible(true);
    RunFrames();
    const Text& title = *row->titleText;
    const float line = title.Style().size * 1.2f;
    EXPECT_FLOAT_EQ(title.FontSize(), title.Style().size);
    EXPECT_LE(title.PreferredHeight(), 2 * line + 0.5f) << "two lines at most";
    EXPECT_FLOAT_EQ(RectTransform::Of(*row).Size().y, 58.0f) << "in the row's own height";
}

TEST_F(ObjectiveRowViewTest, ALongTaskMakesItsRowTallEnoughToReadItWhole) {
    // A delivery's task as the running job shows it: three lines of its own, the last of which wraps. The row
    // stands in a stage's list of tasks, which lays its rows out as they ask.
    GameObject& canvas =
        SpawnCanvas("[{name: Tasks, RectTransform: {size: [700, 400]}, VerticalLayoutGroup: {expandHeight: false}}]");
    row = Instantiate(Resources::LoadPrefab("ui/career/objective_row"),
                      Ref<Transform>(&Find(canvas, "Tasks").GetTransform()))
              ->GetComponent<ObjectiveRowView>();
    RunFrames();
    const RectTransform& rect = RectTransform::Of(*row);
    const float oneLine = rect.Size().y;
    ASSERT_FLOAT_EQ(oneLine, 58.0f);
    row->SetTitle("Bring to Company yard:\n- 2 x Pallet of cement sacks\nThe cargo waits at Building supplier: press "
                  "and hold a piece to load it.");
    row->SetProgressVisible(true);
    RunFrames();
    const Text& title = *row->titleText;
    EXPECT_GT(rect.Size().y, oneLine);
    EXPECT_FLOAT_EQ(title.FontSize(), title.Style().size) << "set at its own size";
    EXPECT_LE(title.PreferredHeight(), RectTransform::Of(title).Size().y + 0.5f) << "no line is cut off";

    row->SetTitle("Reach the gate");
    RunFrames();
    EXPECT_FLOAT_EQ(rect.Size().y, oneLine) << "a short task keeps the row's own height";
}

TEST_F(ObjectiveRowViewTest, StatesShowTheirIconsButtonAndFade) {
    row->SetState(1, 99);
    EXPECT_TRUE(row->detailsButton->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(row->activeMarker->IsEnabled());
    EXPECT_FALSE(ResultShown());

    // A partial completion counts as done, a failure does not; both rows fade and lose the button.
    row->SetState(3, 1);
    EXPECT_TRUE(ResultShown());
    EXPECT_FALSE(row->detailsButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(row->activeMarker->IsEnabled());
    EXPECT_FLOAT_EQ(row->rowGroup->Alpha(), 0.5f);

    // A reused row that goes back to the start is whole again.
    row->SetState(0, 99);
    EXPECT_FALSE(ResultShown());
    EXPECT_FLOAT_EQ(row->rowGroup->Alpha(), 1.0f);
    EXPECT_FALSE(row->detailsButton->GetGameObject().IsActiveSelf());
}

} // namespace
} // namespace sitework
