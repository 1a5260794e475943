/*
 * Drives the game's popup prefab through the static calls of PopupManager and checks what reaches
 * the screen, the window flags, the pause and the callbacks. The fixture keeps pointers to the
 * dialog, toast and notice views, and callbacks made by Note() write into one list, so a test can
 * check both that an answer ran and in which order. A request joins the queue of its view, and the
 * tests run frames or seconds to let records show, fade and hand over to the next. The game flags,
 * the host's pause and the backdrop are shared by the popups, which is why several tests open one
 * over another.
 */
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "texts/common.h"
#include "ui/controls/ui_text.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

/// The popups of the game's own prefab, over a screen of the phone layout.
class PopupManagerTest : public test::UITest {
protected:
    // The base constructor has already started a fresh engine with an interface host. The
    // manager's instance is read only after a frame has run with the prefab in place.
    PopupManagerTest() {
        const Ref<GameObject> pattern = Resources::LoadPrefab("ui/popups/popups");
        popups = Instantiate(pattern).Get();
        RunFrames();
        manager = PopupManager::Instance().Get();
        dialog = manager->dialogView.Get();
        toast = manager->toastView.Get();
        notice = manager->noticeView.Get();
    }

    // A missing path makes Find() throw with the path in its message, so a renamed button is easy
    // to trace.
    GameObject& Button(std::string_view name) {
        return Find(*popups, fmt::format("Dialog View/Panel/Frame/Buttons/{}", name));
    }
    std::string Body() { return dialog->bodyText->GetText(); }
    // The text is copied into the callback, while the list is reached through the fixture, so the
    // callback may run only while the fixture lives.
    Action Note(std::string what) {
        return {[this, what] { notes.push_back(what); }};
    }

    // Borrowed from the instantiated prefab; the fixture frees none of them.
    GameObject* popups = nullptr;
    PopupManager* manager = nullptr;
    DialogView* dialog = nullptr;
    ToastView* toast = nullptr;
    NoticeView* notice = nullptr;
    std::vector<std::string> notes;
};

TEST_F(PopupManagerTest, ConfirmationsShowOneAtATimeAndAnswerAfterLeavingTheScreen) {
    // Both questions are asked before a frame runs, so the second has to wait behind the first.
    PopupManager::ShowConfirm("Sell machine", "Sell the tipper?", Note("yes 1"), Note("no 1"), "Sell", "Keep");
    PopupManager::ShowConfirmDefault("Second", "Another question", Note("yes 2"), Note("no 2"));
    RunFrames();
    EXPECT_EQ(Body(), "Sell the tipper?");
    EXPECT_TRUE(GameFlags::IsWindowSlotBOpen());
    EXPECT_TRUE(host->paused);
    EXPECT_TRUE(Find(*popups, "Backdrop").IsActiveSelf());
    EXPECT_EQ(dialog->titleFirst->GetText(), "Sell");
    EXPECT_EQ(dialog->titleRest->GetText(), "machine");

    // Tap() runs frames of its own, and even after those the answer has not been given.
    Tap(Button("Cancel"));
    EXPECT_TRUE(notes.empty()) << "the answer waits for the fade";
    // These 0.4 seconds cover the whole change: the first question fades, its answer runs and the
    // second question takes the dialog.
    RunSeconds(0.4);
    EXPECT_THAT(notes, ElementsAre("no 1"));
    EXPECT_EQ(Body(), "Another question");
    EXPECT_EQ(dialog->Current().cancelText, Localization::GetText(text::kCancel));

    Tap(Button("Confirm"));
    RunSeconds(0.4);
    EXPECT_THAT(notes, ElementsAre("no 1", "yes 2"));
    // With no question left, the slot, the pause and the backdrop are all given back.
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(GameFlags::IsWindowSlotBOpen());
    EXPECT_FALSE(host->paused);
    EXPECT_FALSE(Find(*popups, "Backdrop").IsActiveSelf());
}

TEST_F(PopupManagerTest, TitlesSplitAtTheirFirstSpaceOnly) {
    struct Case {
        const char* title;
        const char* first;
        const char* rest;
    };
    // A space at the very start does not split, so " Leading" stays whole in the first part.
    // "Leave the game" splits once, and the rest keeps its own space.
    for (const Case& c : {Case{"Quarry", "Quarry", ""}, Case{" Leading", " Leading", ""},
                          Case{"Leave the game", "Leave", "the game"}}) {
        PopupManager::ShowMessage(c.title, "text");
        RunFrames();
        EXPECT_EQ(dialog->titleFirst->GetText(), c.first) << c.title;
        EXPECT_EQ(dialog->titleRest->GetText(), c.rest) << c.title;
        // The dialog has to be free before the next round, or the new message would wait behind
        // this one and the old title would be read.
        PopupManager::CloseDialog();
        RunFrames(2);
    }
}

// A question ignores Hide(), as neither answer was chosen; a message takes it as its confirmation.
TEST_F(PopupManagerTest, BackKeyConfirmsAMessageButWaitsForTheAnswerOfAQuestion) {
    PopupManager::ShowConfirmDefault("Question", "Yes or no?", Note("yes"), Note("no"));
    RunFrames();
    InterfaceRoot::ActiveModal()->Hide();
    RunSeconds(0.4);
    EXPECT_TRUE(dialog->IsOpen());
    PopupManager::CloseDialog();
    RunFrames(2);

    PopupManager::ShowMessage("Saved", "The game was saved.", Note("ok"));
    RunFrames();
    InterfaceRoot::ActiveModal()->Hide();
    RunSeconds(0.4);
    // The list holds only "ok", so CloseDialog() above closed the question without running either
    // of its answers.
    EXPECT_THAT(notes, ElementsAre("ok"));
}

TEST_F(PopupManagerTest, InformationClosesWhenTouchedAnywhere) {
    PopupManager::ShowInfo("Fuel is low");
    RunFrames();
    // Information has no buttons to answer with; the Dismiss area takes the tap in their place.
    EXPECT_FALSE(Find(*popups, "Dialog View/Panel/Frame/Buttons").IsActiveSelf());
    Tap(Find(*popups, "Dialog View/Panel/Frame/Dismiss"));
    RunSeconds(0.4);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(PopupManagerTest, ModalOpenedWhilePausedLeavesThePauseAlone) {
    // The pause is there before the modal opens. The host's SetGamePaused() returns whether it
    // changed anything, and pausing a paused game changes nothing, so the modal has no pause of
    // its own to lift when it closes.
    host->paused = true;
    PopupManager::ShowMessage("Paused", "text");
    RunFrames();
    PopupManager::CloseDialog();
    RunFrames();
    EXPECT_TRUE(host->paused);
}

TEST_F(PopupManagerTest, ToastStaysItsSecondsOfGameTimeThenRunsItsAction) {
    // With 2 seconds to stay, the toast is still open after about 1.5 and gone after about 2.5,
    // its action run.
    PopupManager::ShowToastWithAction("Fuel low", Note("closed"), 0, 2.0f);
    RunFrames();
    EXPECT_TRUE(toast->IsOpen());
    RunSeconds(1.5);
    EXPECT_TRUE(notes.empty());
    RunSeconds(1.0);
    EXPECT_THAT(notes, ElementsAre("closed"));
    EXPECT_FALSE(toast->IsOpen());
}

TEST_F(PopupManagerTest, AnAchievementQueuesBehindTheToastWithItsOwnSound) {
    PopupManager::ShowToast("Game saved");
    PopupManager::QueueAchievementPopup("Achievement: Explorer");
    RunSeconds(0.2);
    // Calling back() on an empty list is undefined, so a missing sound has to stop the test here.
    ASSERT_FALSE(host->sounds.empty());
    EXPECT_EQ(host->sounds.back(), UISoundId::Toast);
    // The half second on top leaves room for the first toast to go and for the achievement to come
    // up with its sound.
    RunSeconds(PopupManager::kToastSeconds + 0.5f);
    EXPECT_EQ(host->sounds.back(), UISoundId::Achievement);
    EXPECT_TRUE(toast->IsOpen());
}

// The action runs within the frames of the tap itself. The 4 seconds afterwards check that nothing
// runs it a second time.
TEST_F(PopupManagerTest, TappedToastRunsItsActionOnceAtOnce) {
    PopupManager::ShowToastWithAction("Tap me", Note("closed"));
    RunSeconds(0.3);
    Tap(Find(*popups, "Toast View/Toast"));
    EXPECT_THAT(notes, ElementsAre("closed"));
    RunSeconds(4);
    EXPECT_THAT(notes, ElementsAre("closed"));
}

TEST_F(PopupManagerTest, ToastOverAListLetsThePressThroughAndLeavesOnItsTime) {
    PlayCover list;
    // While the cover holds, the toast must ignore the tap and still keep its time: 0.3 and 2.5
    // seconds together pass its 2, and only then does the action run.
    list.Hold(true);
    PopupManager::ShowToastWithAction("Your company grows", Note("closed"), 0, 2.0f);
    RunSeconds(0.3);
    Tap(Find(*popups, "Toast View/Toast"));
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(toast->TakesPresses());
    RunSeconds(2.5);
    EXPECT_THAT(notes, ElementsAre("closed"));

    // With the list closed, the next toast takes a tap again, even one shown while the list was still open.
    PopupManager::ShowToastWithAction("Game saved", Note("saved"));
    RunSeconds(0.3);
    list.Hold(false);
    Tap(Find(*popups, "Toast View/Toast"));
    EXPECT_THAT(notes, ElementsAre("closed", "saved"));
}

TEST_F(PopupManagerTest, IdsMergeRepeatedRequests) {
    // For a negative id the first request wins and the repeated one is dropped, so one record
    // remains.
    PopupManager::ShowToast("first", -78);
    PopupManager::ShowToast("ignored", -78);
    RunFrames();
    EXPECT_EQ(toast->Queue().size(), 1u);

    // For a positive id the last request wins among those waiting. The shown toast counts as well,
    // so the queue holds two records: the one on screen and one of id 5 behind it.
    PopupManager::ShowToastWithAction("five", Note("five closed"), 5);
    PopupManager::ShowToastWithAction("five again", Note("five again closed"), 5);
    EXPECT_EQ(toast->Queue().size(), 2u) << "the waiting one of the id is replaced";
    EXPECT_TRUE(notes.empty()) << "a record that never showed is only dropped";
}

TEST_F(PopupManagerTest, ReplacingAWaitingRecordLeavesAnotherModalAlone) {
    PopupManager::ShowMessage("Open", "The modal on screen");
    RunFrames();
    ASSERT_TRUE(GameFlags::IsWindowSlotBOpen());
    // The notice waits behind window slot B; replacing it must not undo the dialog's modal state.
    PopupManager::ShowNotice("first");
    // Neither call names an id, yet the second notice takes the place of the first, which is why
    // one record is left below.
    PopupManager::ShowNotice("second");
    RunFrames();
    EXPECT_TRUE(GameFlags::IsWindowSlotBOpen());
    EXPECT_TRUE(host->paused);
    EXPECT_TRUE(Find(*popups, "Backdrop").IsActiveSelf());
    EXPECT_EQ(notice->Queue().size(), 1u);
    PopupManager::CloseDialog();
    RunSeconds(0.5);
    EXPECT_TRUE(notice->IsOpen()) << "resumed once the slot is free";
    EXPECT_EQ(notice->noticeText->GetText(), "second");
}

TEST_F(PopupManagerTest, AModalClosedOverAnotherLeavesItCoveredAndTheNoticeWaiting) {
    GameFlags::SetInGame(true);
    PopupManager::ShowLevelUp(1, false);
    RunFrames();
    // The message opens over the level popup, and the notice has to wait until both are gone.
    PopupManager::ShowMessage("Mission completed", "The result over the level reached");
    PopupManager::ShowNotice("after both");
    RunFrames();
    ASSERT_TRUE(dialog->IsOpen());
    PopupManager::CloseDialog();
    RunSeconds(0.5);
    // The level popup is still on screen: it keeps window slot B, the backdrop and the pause.
    EXPECT_TRUE(manager->levelUpView->IsOpen());
    // The popup below is the active modal again, so the Hide() further down reaches the level
    // popup.
    EXPECT_EQ(InterfaceRoot::ActiveModal().Get(), manager->levelUpView.Get());
    EXPECT_TRUE(GameFlags::IsWindowSlotBOpen());
    EXPECT_TRUE(Find(*popups, "Backdrop").IsActiveSelf());
    EXPECT_TRUE(host->paused);
    EXPECT_FALSE(notice->IsOpen());
    InterfaceRoot::ActiveModal()->Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(GameFlags::IsWindowSlotBOpen());
    EXPECT_FALSE(Find(*popups, "Backdrop").IsActiveSelf());
    EXPECT_FALSE(host->paused);
    EXPECT_TRUE(notice->IsOpen());
}

TEST_F(PopupManagerTest, CallbackThatQueuesOnItsOwnViewKeepsTheNewRecordsCallback) {
    // The action of the first toast asks for the second while the same view is closing. If the
    // view cleared its stored callback only after running it, the one belonging to "two" could be
    // lost and the list would end at "one".
    PopupManager::ShowToastWithAction("one", {[this] {
                                          notes.push_back("one");
                                          PopupManager::ShowToastWithAction("two", Note("two"), 0, 0.5f);
                                      }},
                                      0, 0.5f);
    RunSeconds(3);
    EXPECT_THAT(notes, ElementsAre("one", "two"));
}

TEST_F(PopupManagerTest, BusyTakesTheToastDownForGoodAndSlotBKeepsTheNotice) {
    GameFlags::SetInGame(true);
    PopupManager::ShowToastWithAction("gone", Note("toast"));
    PopupManager::ShowNotice("kept");
    RunFrames();
    GameFlags::SetBusy(true);
    RunFrames();
    EXPECT_FALSE(toast->IsOpen());
    // Being taken down by Busy counts as closing: the action runs, and the record does not come
    // back when the flag clears.
    EXPECT_THAT(notes, ElementsAre("toast"));
    GameFlags::SetBusy(false);
    // No frame runs between lifting Busy and opening the slot, so the notice gets no free frame to
    // come up in.
    GameFlags::SetWindowSlotBOpen(true);
    RunSeconds(0.5);
    EXPECT_FALSE(notice->IsOpen());
    // The blocked notice keeps its record, which is what lets it come up once the slot is free.
    EXPECT_EQ(notice->Queue().size(), 1u);
    GameFlags::SetWindowSlotBOpen(false);
    RunSeconds(0.5);
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_TRUE(toast->Queue().empty());
}

TEST_F(PopupManagerTest, ANoticeTakenDownStaysDownWhenAModalOpensDuringItsFade) {
    GameFlags::SetInGame(true);
    PopupManager::ShowNotice("Hold Fleet");
    RunSeconds(0.5);
    ASSERT_TRUE(notice->IsOpen());
    PopupManager::CloseNotice();
    // One frame starts the fade without ending it; the slot has to open while the notice is still
    // leaving.
    RunFrames();
    // A message box over the page opens while the notice fades out: its keeping close must not bring it back.
    GameFlags::SetWindowSlotBOpen(true);
    RunSeconds(0.5);
    GameFlags::SetWindowSlotBOpen(false);
    RunSeconds(0.5);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_TRUE(notice->Queue().empty());
}

TEST_F(PopupManagerTest, DelayedToastWaitsForGameTime) {
    // At time scale 0 the 2 seconds run below add nothing to the toast's delay of 1 second. At
    // normal scale the delay passes within 1.2 seconds, and the toast, which stays for 2, is still
    // open when it is checked.
    Time::SetTimeScale(0);
    PopupManager::ShowToastById(text::kGameSaved, 0, true, 2.0f, 1.0f);
    RunSeconds(2);
    EXPECT_FALSE(toast->IsOpen());
    Time::SetTimeScale(1);
    RunSeconds(1.2);
    EXPECT_TRUE(toast->IsOpen());
}

/// A game left for the slot screen takes its popups with it: a toast still waiting for its delay (the company's growth,
/// told 15 s after the stage) does not come up over the company's summary.
TEST_F(PopupManagerTest, ClosingEveryViewDropsTheToastsThatWaitForTheirDelay) {
    PopupManager::ShowToastById(text::kGameSaved, 0, true, 2.0f, 15.0f);
    // This one comes up first although it was asked for last, as each delay runs on its own.
    PopupManager::ShowToastById(text::kGameSaved, 0, true, 2.0f, 1.0f);
    RunSeconds(2);
    ASSERT_TRUE(toast->IsOpen()) << "the earlier of the two came";
    manager->CloseAllViews();
    // 2 and 13.5 seconds make 15.5: past the delay of 15, but before 17, when a toast of 2 seconds
    // would have left again. A toast that had come after all would therefore still be seen here.
    RunSeconds(13.5);
    EXPECT_FALSE(toast->IsOpen()) << "the later one's 15 s are over";
    EXPECT_TRUE(toast->Queue().empty());

    // A toast asked for afterwards waits and comes as before.
    PopupManager::ShowToastById(text::kGameSaved, 0, true, 2.0f, 1.0f);
    RunSeconds(1.2);
    EXPECT_TRUE(toast->IsOpen());
}

TEST_F(PopupManagerTest, NoticePlacesItselfAndShowsItsValue) {
    PopupManager::ShowNoticeWithValue("Loads left", 3);
    RunFrames();
    // The value follows the text after two spaces.
    EXPECT_EQ(notice->noticeText->GetText(), "Loads left  3");
    // Asked for without a placement, the notice stands below the top edge, at the same offset as
    // the Top case of the next test.
    EXPECT_EQ(notice->noticeRect->AnchoredPosition(), Vector2(0, -NoticeView::kTopOffset));
}

TEST_F(PopupManagerTest, PlacedNoticeStandsWhereItIsToldAndShowsItsTextAlone) {
    struct Case {
        NoticePlacement placement;
        Vector2 anchor;
        Vector2 position;
    };
    // The anchor picks the edge and the offset leads inwards from it: down from the top, so
    // negative, and up from the bottom, so positive. The centre needs no offset.
    for (const Case& c : {Case{NoticePlacement::Top, {0.5f, 1.0f}, {0, -NoticeView::kTopOffset}},
                          Case{NoticePlacement::Center, {0.5f, 0.5f}, {0, 0}},
                          Case{NoticePlacement::Bottom, {0.5f, 0.0f}, {0, NoticeView::kBottomOffset}}}) {
        PopupManager::ShowNotice("Yard gate", c.placement);
        RunFrames();
        EXPECT_EQ(notice->noticeText->GetText(), "Yard gate");
        EXPECT_EQ(notice->noticeRect->AnchorMin(), c.anchor);
        EXPECT_EQ(notice->noticeRect->AnchoredPosition(), c.position);
        PopupManager::CloseNotice();
        // The half second lets this notice fade out before the next one is placed.
        RunSeconds(0.5);
    }
}

/// Shown, it lays its band over the picture with the game's name written in it.
TEST_F(PopupManagerTest, ScreenshotOverlayHoldsItsPictureOnlyWhileShown) {
    GameObject& overlay = Find(*popups, "Screenshot Overlay");
    PopupManager::ShowScreenshotOverlay(true);
    // No frame runs between the call and these checks, so the overlay and its picture switch
    // inside the call itself. The same holds for hiding it below.
    EXPECT_TRUE(overlay.IsActiveSelf());
    EXPECT_TRUE(manager->screenshotOverlay->GetSprite());
    RunFrames();
    EXPECT_EQ(Find(overlay, "Title").GetComponent<UIText>()->GetText(), "Sitework");
    PopupManager::ShowScreenshotOverlay(false);
    EXPECT_FALSE(overlay.IsActiveSelf());
    EXPECT_FALSE(manager->screenshotOverlay->GetSprite());
}

} // namespace
} // namespace sitework
