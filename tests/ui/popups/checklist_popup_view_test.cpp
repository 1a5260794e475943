/*
 * Steps the checklist popup through opening, revealing lines, closing and reopening. The fixture
 * loads the popups prefab and takes the checklist view from the popup manager; tests open it
 * through the manager, then call the view's continue handler directly in place of a tap. Closing
 * is animated, so tests run a second of frames before they expect the view closed, its rows back
 * in the pool and the closed callback counted.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/checklist_popup_view.h"
#include "ui/popups/checklist_row.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The checklist of the game's popups.
class ChecklistPopupViewTest : public test::UITest {
protected:
    ChecklistPopupViewTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames();
        view = dynamic_cast<ChecklistPopupView*>(PopupManager::Instance()->checklistView.Get());
        // A fatal assertion cannot be used in a constructor, so a missing view or one of another
        // type is reported with the non-fatal kind.
        EXPECT_TRUE(view);
    }

    static std::vector<ChecklistLine> Lines(std::initializer_list<const char*> texts) {
        std::vector<ChecklistLine> lines;
        for (const char* text : texts) {
            // The size is read before the line is added, so it is the line's index: the first and
            // third lines are done, the second is not.
            lines.push_back({.done = lines.size() % 2 == 0, .text = text});
        }
        return lines;
    }

    void Show(std::vector<ChecklistLine> lines) {
        PopupManager::ShowChecklist("Before you start", std::move(lines), {[this] { ++closed; }});
        RunFrames(3);
    }

    // Reads the button's own active flag, so a hidden parent does not make it count as hidden.
    bool Visible(const Ref<AnimatedButton>& button) const { return button->GetGameObject().IsActiveSelf(); }

    ChecklistPopupView* view = nullptr;
    int closed = 0;
};

TEST_F(ChecklistPopupViewTest, EachTapRevealsOneLineThenTheCloseButtonThenClosesWithTheHideAnimation) {
    Show(Lines({"Fuel", "Lights", "Mirrors"}));
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->titleText->GetText(), "Before you start");
    ASSERT_EQ(view->GetShownCount(), 1u) << "the first line at once";
    EXPECT_EQ(view->GetShownRows()[0]->label->GetText(), "Fuel");
    EXPECT_FALSE(Visible(view->closeButton));

    view->OnContinue();
    EXPECT_EQ(view->GetShownCount(), 2u);
    EXPECT_FALSE(Visible(view->closeButton));
    view->OnContinue();
    EXPECT_EQ(view->GetShownCount(), 3u);
    EXPECT_EQ(view->GetShownRows()[2]->label->GetText(), "Mirrors");
    EXPECT_TRUE(Visible(view->closeButton)) << "after the last line";

    // The third tap finds no line left to reveal, so it starts the closing; the view counts as
    // open until the animation ends.
    view->OnContinue();
    EXPECT_TRUE(view->IsOpen()) << "hiding first";
    RunSeconds(1.0);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(view->GetShownRows().empty()) << "its rows wait in the pool";
    EXPECT_FALSE(view->headerImage->GetSprite()) << "its pictures are let go";
}

TEST_F(ChecklistPopupViewTest, ANewChecklistTakesThePooledRowsLastHiddenFirst) {
    Show(Lines({"One", "Two"}));
    view->OnContinue();
    // Copied, because the view's own list is emptied on closing and these rows are compared with
    // the next showing's.
    const std::vector<Ref<ChecklistRow>> first = view->GetShownRows();
    view->CloseAnimated();
    RunSeconds(1.0);
    ASSERT_FALSE(view->IsOpen());

    // Three lines against two pooled rows: the first two reuse them in the same order, and the
    // third needs a new one.
    Show(Lines({"Three", "Four", "Five"}));
    view->OnContinue();
    view->OnContinue();
    const std::vector<Ref<ChecklistRow>>& second = view->GetShownRows();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], first[0]) << "the row hidden last was the first one shown";
    EXPECT_EQ(second[1], first[1]);
    EXPECT_NE(second[2], first[0]);
    EXPECT_NE(second[2], first[1]) << "a new copy once the pool is empty";
    EXPECT_EQ(second[0]->label->GetText(), "Three");
}

TEST_F(ChecklistPopupViewTest, TheNightPictureAndAWhiteTitleAfterDark) {
    // Set before showing, since the picture is picked on opening; the change back to day below
    // must not swap it.
    host->daytime = false;
    Show(Lines({"Lights"}));
    EXPECT_EQ(view->GetBackgroundPath(), ChecklistPopupView::kNightBackground);
    EXPECT_EQ(view->titleText->GetColor(), Color(1, 1, 1, 1));
    EXPECT_TRUE(view->backgroundImage->GetSprite());
    host->daytime = true;
    RunFrames(3);
    EXPECT_EQ(view->GetBackgroundPath(), ChecklistPopupView::kNightBackground) << "kept while open";
}

TEST_F(ChecklistPopupViewTest, AChecklistWithoutLinesShowsItsTitleAndTheNextTapCloses) {
    Show({});
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetShownCount(), 0u);
    // The close button comes with the last line revealed, and here there is none, so continuing is
    // what closes the view.
    EXPECT_FALSE(Visible(view->closeButton));
    view->OnContinue();
    RunSeconds(1.0);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace sitework
