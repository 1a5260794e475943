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

TEST_F(ObjectiveRowViewTest, TitleTakesTheRoomOfAHiddenBarUpToTheMoney) {
    const RectTransform& title = RectTransform::Of(*row->titleText);
    const RectTransform& money = RectTransform::Of(*row->moneyText);
    const float besideBar = title.WorldCorners()[2].x;
    const RectTransform& bar = RectTransform::Of(*row->progressPart);
    EXPECT_LT(besideBar, bar.WorldCorners()[0].x) << "beside the bar, the title stops short of it";

    row->SetProgressVisible(false);
    RunFrames();
    const float titleRight = title.WorldCorners()[2].x;
    const float moneyLeft = money.WorldCorners()[0].x;
    EXPECT_GT(titleRight, besideBar);
    EXPECT_LT(titleRight, moneyLeft);
    EXPECT_NEAR(moneyLeft - titleRight, ObjectiveRowView::kTitleGap, 0.5f);

    // A row reused for a running mission gives the room back to the bar, however often it is switched.
    row->SetProgressVisible(false);
    row->SetProgressVisible(true);
    RunFrames();
    EXPECT_FLOAT_EQ(title.WorldCorners()[2].x, besideBar);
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
