/*
 * Checks the mission result popup from its number formats, through the record that is summed up
 * from the stage rows, to the view that shows it and runs the claim callback when closed. It also
 * checks how the popup takes turns with a level, a dialog and a busy game. The tests close the
 * view by raising the click event of its OK button and then let half a second pass, because the
 * same view is used again for the next result.
 */
#include "data/config/game_flags.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/mission_result_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/list_row.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using Row = StageResultRow;

// Rows made here share one title, so a test that needs a different title writes its row out in
// full.
StageResultRow Stage(StageResultState state, float elapsed, std::int32_t money, std::int32_t experience) {
    return {"Dig the pit", state, elapsed, money, experience};
}

TEST(MissionResultFormatTest, TimesAndBonuses) {
    // 3,725 seconds are 1 hour, 2 minutes and 5 seconds. The hours appear only when there are
    // some, the leading part is not padded, and the parts after it have two digits.
    EXPECT_EQ(MissionResultView::FormatTime(3'725), "1:02:05");
    EXPECT_EQ(MissionResultView::FormatTime(59), "0:59");
    EXPECT_EQ(MissionResultView::FormatTime(600), "10:00");
    // The bonus is the share of the factor above 1: 10,000 * 0.15 = 1,500. As a float 1.15 is
    // stored slightly too low, so the exact product lies just under 1,500 and the result must not
    // simply be cut off.
    EXPECT_EQ(MissionResultView::Bonus(10'000, 1.15f), 1'500);
    EXPECT_EQ(MissionResultView::Bonus(500, 1.15f), 75);
    EXPECT_EQ(MissionResultView::Bonus(10'000, 1.0f), 0);
}

class MissionResultViewTest : public test::UITest {
protected:
    MissionResultViewTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames(2);
        view = PopupManager::Instance()->missionResultView;
    }

    static std::string TextOf(const Ref<Text>& text) { return std::string(text->GetText()); }

    Ref<MissionResultView> view;
};

TEST_F(MissionResultViewTest, TheRecordSumsTheStagesAndPicksItsTextsByTheEnd) {
    using enum StageResultState;
    struct Case {
        MissionResultState state;
        std::vector<Row> rows;
        bool allDone;
        std::string message;
    };
    const std::vector<Case> cases{
        {MissionResultState::Completed,
         {Stage(Completed, 60.5f, 1'000, 50), Stage(Completed, 61.5f, 2'000, 70)},
         true,
         "Dig the pit: done, and every stage went to plan."},
        {MissionResultState::Completed,
         {Stage(Completed, 60.5f, 1'000, 50), Stage(PartlyCompleted, 61.5f, 2'000, 70)},
         false,
         "Dig the pit: done, though not every stage went to plan."},
        {MissionResultState::Aborted,
         {Stage(Completed, 60.5f, 1'000, 50), Stage(Failed, 61.5f, 2'000, 70)},
         false,
         "Dig the pit: called off. What was paid stays paid."},
    };
    // A job's title is an order ("Dig the pit") or a name ("Blocks for the depot"): the result leads with it.
    for (const Case& c : cases) {
        // The state picks the title. The message of a completed job also depends on the stages,
        // and a single partly completed one is enough to change it.
        const MissionResultData data = MissionResultData::Make("pit", "Dig the pit", c.state, c.rows);
        // 60.5 becomes 60 and 61.5 becomes 62, which makes 122 seconds. Rounding halves up would
        // give 61 + 62 = 123.
        EXPECT_EQ(data.seconds, 60 + 62) << "halves to the even neighbour";
        // Money and experience are summed over all rows whatever their state, so the partly
        // completed and the failed stage count in full.
        EXPECT_EQ(data.money, 3'000);
        EXPECT_EQ(data.experience, 120);
        EXPECT_EQ(data.allStagesDone, c.allDone);
        EXPECT_FLOAT_EQ(data.GetFloatValue(), c.allDone ? 0.1f : 0.0f);
        EXPECT_EQ(data.message, c.message);
        EXPECT_EQ(data.title, c.state == MissionResultState::Aborted ? "Job called off" : "Job completed");
    }
    EXPECT_TRUE(MissionResultData::Make("pit", "The pit", MissionResultState::Other, {}).title.empty());
}

TEST_F(MissionResultViewTest, ShowsEachStageThenPaysOnceWhenClosed) {
    using enum StageResultState;
    MissionResultData data = MissionResultData::Make("pit", "The pit", MissionResultState::Completed,
                                                     {Stage(Completed, 125.0f, 4'000, 1'500),
                                                      Stage(PartlyCompleted, 30.0f, 1'000, 40),
                                                      {"Level the plot", NotStarted, 0.0f, 0, 0}});
    int claims = 0;
    // The counter is captured by reference, so it shows a claim that is paid twice as well as one
    // that is never paid.
    data.onClosed = [&claims] { ++claims; };
    PopupManager::ShowMissionPopup(std::move(data));
    RunSeconds(0.5);

    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(TextOf(view->titleFirstLine), "Job");
    EXPECT_EQ(TextOf(view->titleSecondLine), "completed");
    // The title is split after its third character, which leaves "Job" for the first line.
    EXPECT_EQ(view->GetTitleSplit(), 3);
    const std::vector<Ref<ListRow>>& rows = view->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(TextOf(rows[0]->columnLabels[0]), "2:05");
    EXPECT_EQ(TextOf(rows[0]->columnLabels[2]), "1,500 XP") << "grouped, as the money and the achievements' pay";
    EXPECT_EQ(TextOf(rows[1]->columnLabels[2]), "40 XP");
    for (const Ref<Text>& cell : rows[2]->columnLabels) {
        EXPECT_EQ(TextOf(cell), "-") << "a stage that never ran";
    }
    EXPECT_FLOAT_EQ(rows[0]->background->GetColor().a, 0.1f);
    EXPECT_FLOAT_EQ(rows[1]->background->GetColor().a, 0.0f);
    // 125 + 30 + 0 seconds are 155, shown as 2:35. The stage that never ran adds nothing to either
    // total.
    EXPECT_EQ(TextOf(view->timeTotal), "2:35");
    EXPECT_EQ(TextOf(view->experienceTotal), "1,540 XP");
    EXPECT_EQ(TextOf(view->bonusExperienceText), "+ 0 XP") << "no perks: factors of 1";
    EXPECT_EQ(TextOf(view->bonusPercentText), "0%");
    EXPECT_EQ(TextOf(view->bonusLabel), "No perk bonus this time");

    view->okButton->GetClickEvent().Raise();
    RunSeconds(0.5);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(view->GetRows().empty());
    // More time after the close, so that a late second claim would still be counted.
    RunSeconds(0.5);
    EXPECT_EQ(claims, 1);
}

TEST_F(MissionResultViewTest, OnlyACompletedJobsSubtitleIsInTheColourOfSuccess) {
    // Read before a result has been shown, so this is the colour the prefab brings along.
    const Color good = view->subtitleText->GetColor();
    // The view is reused, so the order matters: the completed job in the middle has to bring the
    // first colour back after an aborted one, and the last has to replace it again.
    for (const MissionResultState end :
         {MissionResultState::Aborted, MissionResultState::Completed, MissionResultState::Aborted}) {
        PopupManager::ShowMissionPopup(MissionResultData::Make("pit", "The pit", end, {}));
        RunSeconds(0.5);
        ASSERT_TRUE(view->IsOpen());
        const Color shown = view->subtitleText->GetColor();
        if (end == MissionResultState::Completed) {
            EXPECT_EQ(shown, good);
        } else {
            EXPECT_EQ(TextOf(view->subtitleText), "Maybe next time");
            EXPECT_EQ(shown, view->calledOffColor);
            EXPECT_NE(shown, good) << "a job called off is no success";
        }
        view->okButton->GetClickEvent().Raise();
        RunSeconds(0.5);
    }
}

TEST_F(MissionResultViewTest, AResultWaitsForTheLoadingScreenToLift) {
    // A mission given up ends behind the loading screen, which keeps the game busy until it has faded out.
    GameFlags::SetInGame(true);
    // While the busy flag is set the result is held back but not lost: it opens once the flag is
    // cleared, without a second call.
    GameFlags::SetBusy(true);
    PopupManager::ShowMissionPopup(MissionResultData::Make("pit", "The pit", MissionResultState::Aborted, {}));
    RunSeconds(0.5);
    EXPECT_FALSE(view->IsOpen());

    GameFlags::SetBusy(false);
    RunSeconds(0.5);
    EXPECT_TRUE(view->IsOpen());
    EXPECT_EQ(TextOf(view->titleSecondLine), "called off");
    // The flag is set through a static call and does not go away with the fixture. The checks
    // above are all EXPECT, which do not leave the test, so this line is reached after a failed
    // check too.
    GameFlags::SetInGame(false);
}

// Popups that hold the game take turns: the introduction's end reaches the first level before it shows its result,
// a job's end shows its result before the level its rewards bring, and a level reached while a dialog is up waits.
TEST_F(MissionResultViewTest, AResultAndALevelReachedTakeTurns) {
    GameFlags::SetInGame(true);
    // The test only asks whether the level popup is open and hides it, for which the base type is
    // enough.
    const Ref<BasePopupView> level = PopupManager::Instance()->levelUpView;
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    // Both are requested before a frame has run. The one asked for first opens, and the other
    // follows once it has closed.
    PopupManager::ShowLevelUp(1, false);
    PopupManager::ShowMissionPopup(MissionResultData::Make("pit", "The pit", MissionResultState::Completed, {}));
    RunSeconds(0.5);
    EXPECT_TRUE(level->IsOpen());
    EXPECT_FALSE(view->IsOpen()) << "the result stands over the level";
    level->Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(level->IsOpen());
    EXPECT_TRUE(view->IsOpen());
    view->okButton->GetClickEvent().Raise();
    RunSeconds(0.5);

    // The same pair in the opposite order: the order of the calls decides, not the kind of popup.
    PopupManager::ShowMissionPopup(MissionResultData::Make("pit", "The pit", MissionResultState::Completed, {}));
    PopupManager::ShowLevelUp(2, false);
    RunSeconds(0.5);
    EXPECT_TRUE(view->IsOpen());
    EXPECT_FALSE(level->IsOpen()) << "the level stands over the result";
    view->okButton->GetClickEvent().Raise();
    RunSeconds(0.5);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_TRUE(level->IsOpen());
    level->Hide();
    RunSeconds(0.5);

    // Here the dialog is already fully open when the level is requested, unlike in the two rounds
    // above, where both requests came together.
    PopupManager::ShowMessage("A question", "Go on?", {});
    RunSeconds(0.5);
    PopupManager::ShowLevelUp(3, false);
    RunSeconds(0.5);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_FALSE(level->IsOpen()) << "the level stands over the dialog";
    dialog->Hide();
    RunSeconds(0.5);
    EXPECT_TRUE(level->IsOpen());
    GameFlags::SetInGame(false);
}

TEST_F(MissionResultViewTest, ThePerksBonusShowsWithItsLabel) {
    struct Case {
        MissionResultState end;
        StageResultRow stage;
        float factor;
        const char* experience;
        const char* percent;
        const char* label;
    };
    // The second is a job given up before its first stage paid, by a company whose perk adds 5%: there is no bonus
    // to pay, and the label must not say that no perk has been taken yet beside the perk's own 5%.
    const Case cases[] = {
        {MissionResultState::Completed, Stage(StageResultState::Completed, 60.0f, 10'000, 500), 1.15f, "+ 75 XP", "15%",
         "Perk bonus"},
        {MissionResultState::Aborted, Stage(StageResultState::NotStarted, 0.0f, 0, 0), 1.05f, "+ 0 XP", "5%",
         "No perk bonus this time"},
    };
    for (const Case& each : cases) {
        MissionResultData data = MissionResultData::Make("pit", "The pit", each.end, {each.stage});
        // The view shows a single percentage, so both factors get the same value. In the first
        // case 1.15 gives 15% and 500 * 0.15 = 75 XP. In the second 1.05 still gives 5%, but 5% of
        // nothing is 0 XP, and the label follows the amount and not the factor.
        data.moneyFactor = each.factor;
        data.experienceFactor = each.factor;
        PopupManager::ShowMissionPopup(std::move(data));
        RunSeconds(0.5);
        EXPECT_EQ(TextOf(view->bonusExperienceText), each.experience) << each.label;
        EXPECT_EQ(TextOf(view->bonusPercentText), each.percent) << each.label;
        EXPECT_EQ(TextOf(view->bonusLabel), each.label);
        view->okButton->GetClickEvent().Raise();
        RunSeconds(0.5);
    }
}

TEST_F(MissionResultViewTest, ALongStageTitleWrapsInTheLettersOfTheOtherRows) {
    using enum StageResultState;
    // The longest stage title of the jobs, and two short ones: a job has three stages at most.
    const std::string longTitle = "Bring two pallets of cement sacks into the yard on the flatbed";
    PopupManager::ShowMissionPopup(MissionResultData::Make("yard", "The yard", MissionResultState::Completed,
                                                           {{longTitle, Completed, 60.0f, 1'000, 50},
                                                            Stage(Completed, 30.0f, 500, 20),
                                                            Stage(Completed, 30.0f, 500, 20)}));
    RunSeconds(0.5);
    ASSERT_TRUE(view->IsOpen());
    const std::vector<Ref<ListRow>>& rows = view->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    const Text& title = *rows[0]->label;
    EXPECT_EQ(title.GetText(), longTitle);
    // Equal to the size in a row with a short title and to the other cells of its own row, so the
    // long title was not shrunk to fit.
    EXPECT_EQ(title.FontSize(), rows[1]->label->FontSize());
    EXPECT_EQ(title.FontSize(), rows[0]->columnLabels[0]->FontSize());
    // The height the title has been given, compared below with the height its text needs.
    const float height = RectTransform::Of(title.GetGameObject()).Size().y;
    // Text grows by whole lines, so a height above one and a half lines means at least two.
    EXPECT_GT(title.PreferredHeight(), 1.5f * title.LineHeight()) << "over two lines";
    EXPECT_LE(title.PreferredHeight(), height) << "whole, without smaller letters";
    // The three rows stand inside the list, above the totals.
    const RectTransform& list = *RectTransform::Of(rows[0]->GetGameObject()).ParentRect();
    // The rows have one parent, the list, and their heights added up must not exceed its height.
    // The wrapped title makes the first row the one to watch.
    float rowsHeight = 0.0f;
    for (const Ref<ListRow>& row : rows) {
        rowsHeight += RectTransform::Of(row->GetGameObject()).Size().y;
    }
    EXPECT_LE(rowsHeight, list.Size().y);
}

} // namespace
} // namespace sitework
