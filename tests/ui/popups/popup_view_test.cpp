/*
 * Tests the queue rules of PopupView with a small view that notes when a record shows and closes.
 * Records go in through Enqueue(); on a free view the first shows at once and stays at the head of
 * the queue while on screen. The id decides what a repeated request does, and Dismiss() makes way
 * for the next record.
 */
#include "engine_api/objects/game_object.h"
#include "ui/popups/popup_view.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

struct Entry : PopupData {
    int label = 0;
};

/// A view that writes down the records it shows and closes.
class EntryView : public PopupView<Entry> {
public:
    std::vector<std::string> notes;

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Entry& entry : Queue()) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    // Takes over the fields of the base view, so that root and mode can be set in the text the
    // fixture spawns.
    static void DescribeFields(FieldTable<EntryView>& fields) { fields.Inherit<BasePopupView>(); }

protected:
    void OnShow(const Entry& record) override {
        notes.push_back(fmt::format("show {}", record.id));
        // The id is copied into the callback, as the record is only lent for this call and may be
        // gone when the view closes.
        onClosed = {this, [this, id = record.id] { notes.push_back(fmt::format("closed {}", id)); }};
    }
};
SITEWORK_COMPONENT(EntryView);

class PopupViewTest : public test::UITest {
protected:
    PopupViewTest() {
        GameObject& object = Spawn("name: View\nEntryView: {root: Panel, mode: Modeless}\nchildren: [{name: Panel}]");
        view = object.GetComponent<EntryView>().Get();
    }

    void Add(int id) {
        Entry entry;
        entry.id = id;
        view->Enqueue(entry);
    }

    EntryView* view = nullptr;
};

TEST_F(PopupViewTest, PositiveIdsReplaceWaitingRecordsAndCloseTheShownOne) {
    Add(1);
    Add(7);
    Add(3);
    Add(7);
    // The 1 is on screen and stays first; the waiting 7 is taken out and the new one goes to the
    // end, behind the 3.
    EXPECT_THAT(view->Ids(), ElementsAre(1, 3, 7));
    view->ClearQueue();
    view->Dismiss();
    RunFrames(2);
    view->notes.clear();

    Add(7);
    Add(3);
    Add(7); // the shown 7 closes, running its callback, and the 3 takes its place
    EXPECT_THAT(view->notes, ElementsAre("show 7", "closed 7", "show 3"));
    EXPECT_THAT(view->Ids(), ElementsAre(3, 7));
}

TEST_F(PopupViewTest, NegativeIdsAreQueuedOnceAndZeroAlways) {
    Add(-5);
    Add(-5);
    Add(0);
    Add(0);
    // The second -5 is dropped even though the first is already showing.
    EXPECT_THAT(view->Ids(), ElementsAre(-5, 0, 0));
}

TEST_F(PopupViewTest, NextRecordShowsTheCloseDelayAfterTheFirstIsDropped) {
    Add(0);
    Add(0);
    EXPECT_THAT(view->notes, ElementsAre("show 0"));
    view->Dismiss();
    EXPECT_THAT(view->notes, ElementsAre("show 0", "closed 0"));
    // Dismiss() ran the callback within its call, but the next record needs these frames to come
    // up.
    RunFrames(2);
    EXPECT_THAT(view->notes, ElementsAre("show 0", "closed 0", "show 0"));
}

TEST_F(PopupViewTest, BlockedViewWaitsUntilTheFlagsClear) {
    view->blockingFlags = static_cast<std::int32_t>(GameFlag::Busy);
    GameFlags::SetBusy(true);
    Add(0);
    RunFrames();
    EXPECT_TRUE(view->notes.empty());
    GameFlags::SetBusy(false);
    view->StartShowRoutine(); // what the popup manager does when the flags clear
    EXPECT_THAT(view->notes, ElementsAre("show 0"));
}

} // namespace
} // namespace sitework
