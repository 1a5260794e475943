/*
 * Runs the message panel, the code entry, the level popups and the question dialog of one popups
 * prefab, mostly through the static calls of PopupManager. A shown record goes into the queue of
 * its view, which fades in, runs its callbacks and fades out, so the tests let time pass between
 * the steps. The callbacks write to one shared list, which shows their order and how often each of
 * them ran.
 */
#include "data/localization/localization.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/code_entry_view.h"
#include "ui/popups/level_up_view.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/rank_up_view.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <utility>

namespace sitework {
namespace {

using testing::ElementsAre;

/// The message panel, the code entry and the rank-up popup of the game's own popups prefab.
class MissionPopupsTest : public test::UITest {
protected:
    MissionPopupsTest() {
        popups = Instantiate(Resources::LoadPrefab("ui/popups/popups")).Get();
        RunFrames();
        manager = PopupManager::Instance().Get();
        panel = manager->instructionView.As<MessagePanel>().Get();
        codeEntry = manager->textInputView.As<CodeEntryView>().Get();
        rankUp = manager->levelUpView.As<RankUpView>().Get();
    }

    // The text is copied into the callback because a popup runs it later, when the caller's string
    // may be gone. Repeated runs add repeated notes, so a callback that fires twice is visible.
    Action Note(std::string what) {
        return {[this, what] { notes.push_back(what); }};
    }
    GameObject& CodeButton(std::string_view name) {
        return Find(*popups, fmt::format("Code Entry View/Panel/Frame/Buttons/{}", name));
    }

    GameObject* popups = nullptr;
    PopupManager* manager = nullptr;
    MessagePanel* panel = nullptr;
    CodeEntryView* codeEntry = nullptr;
    RankUpView* rankUp = nullptr;
    std::vector<std::string> notes;
};

TEST_F(MissionPopupsTest, MessagePanelTellsOnceOpenStaysBesideTheGameAndRunsItsCloseActionOnce) {
    // The constructor only stores the results of its casts; they are checked here, before the
    // first use.
    ASSERT_TRUE(panel && codeEntry && rankUp);
    PopupManager::ShowInstruction("Drive to the dig site", Note("open"), Note("closed"));
    RunFrames();
    // The panel counts as open from the start of the fade, while the open callback waits for its
    // end.
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(notes.empty()) << "the panel is still fading in";
    RunSeconds(0.5);
    EXPECT_THAT(notes, ElementsAre("open"));
    EXPECT_EQ(panel->label->GetText(), "Drive to the dig site");
    EXPECT_FALSE(host->paused) << "the player works while the message shows";

    // The second record is queued while the first still shows, and the second close comes during
    // the fade that the first one started. That extra close must neither run the closed callback
    // again nor use up the waiting record. The 0.6 seconds cover the fade out and the next fade
    // in.
    PopupManager::ShowInstruction("Second", Note("open 2"));
    PopupManager::CloseInstruction();
    PopupManager::CloseInstruction();
    RunSeconds(0.6);
    EXPECT_THAT(notes, ElementsAre("open", "closed", "open 2"));
    EXPECT_EQ(panel->label->GetText(), "Second") << "a record queued during the fade is not dropped for the first";
}

TEST_F(MissionPopupsTest, MessagePanelClosedWithKeepShowsTheSameRecordAgain) {
    PopupManager::ShowInstruction({}, Note("open"), Note("closed"));
    RunSeconds(0.5);
    // Passing true keeps the record in the queue, so the panel comes back with it. The open
    // callback therefore runs twice and the closed callback not at all.
    panel->Close(true);
    RunSeconds(0.6);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->Queue().size(), 1u);
    EXPECT_THAT(notes, ElementsAre("open", "open"));
}

TEST_F(MissionPopupsTest, CodeEntryConfirmsOnlySixCharactersAndSplitsItsTitle) {
    PopupManager::ShowTextInput("Enter code", "The code is on the gate.", Note("ok"), Note("cancel"));
    RunSeconds(0.4);
    ASSERT_TRUE(codeEntry->IsOpen());
    EXPECT_EQ(codeEntry->titleFirst->GetText(), "Enter");
    EXPECT_EQ(codeEntry->titleRest->GetText(), "code");
    // The call above passes no button texts, so the view fills them in from the localized texts.
    EXPECT_EQ(codeEntry->Current().confirmText, Localization::GetText(TextId{140}));
    EXPECT_EQ(codeEntry->Current().cancelText, Localization::GetText(TextId{141}));
    // Five, six and then four characters: the button has to become disabled again when the code
    // gets shorter, not just enabled once.
    for (const auto& [typed, enabled] :
         {std::pair{"12345", false}, std::pair{"123456", true}, std::pair{"1234", false}}) {
        codeEntry->input->SetText(typed);
        EXPECT_EQ(codeEntry->okButton->IsEnabled(), enabled) << typed;
    }
    codeEntry->input->SetText("424242");
    Tap(CodeButton("Ok"));
    // The typed text can be read right after the tap, before the closing fade has run.
    EXPECT_EQ(PopupManager::GetInputText(), "424242");
    RunSeconds(0.5);
    EXPECT_THAT(notes, ElementsAre("ok"));
    EXPECT_FALSE(codeEntry->IsOpen());
}

TEST_F(MissionPopupsTest, ReturnInTheCodeFieldAnswersAsOkOnceTheCodeIsWhole) {
    PopupManager::ShowTextInput("Enter code", "The code is on the gate.", Note("ok"), Note("cancel"));
    RunSeconds(0.4);
    // The tap gives the field the focus it needs to receive text. The text and the key then go
    // through the input queue with a frame between them, so Return finds the typed text in place.
    const auto typeThenReturn = [&](const char* typed) {
        Tap(codeEntry->input->GetGameObject());
        engine::QueueInput(engine::TextEvent{typed});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{KeyCode::Return, true});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{KeyCode::Return, false});
        RunSeconds(0.5);
    };
    typeThenReturn("4242");
    EXPECT_TRUE(notes.empty()) << "a code cut short is not sent";
    EXPECT_TRUE(codeEntry->IsOpen());
    typeThenReturn("424242");
    EXPECT_EQ(PopupManager::GetInputText(), "424242");
    EXPECT_THAT(notes, ElementsAre("ok"));
    EXPECT_FALSE(codeEntry->IsOpen());
}

TEST_F(MissionPopupsTest, CodeEntryWithOneButtonCannotBeCancelledAndASkippedCloseKeepsTheRecord) {
    // The record is built by hand and queued on the view itself, which allows setting the single
    // button and its text.
    TextInputData data;
    data.title = "Code";
    data.onConfirm = Note("ok");
    data.onCancel = Note("cancel");
    data.confirmText = "OK";
    data.singleButton = true;
    codeEntry->Enqueue(data);
    RunSeconds(0.4);
    EXPECT_FALSE(CodeButton("Cancel").IsActiveSelf());
    EXPECT_EQ(codeEntry->titleRest->GetText(), "");
    // With one button, neither the cancel nor the hide may close the view or run a callback.
    codeEntry->OnCancel();
    codeEntry->Hide();
    RunSeconds(0.5);
    EXPECT_TRUE(codeEntry->IsOpen());
    // This close works even without a cancel button. It runs neither callback and leaves the
    // record in the queue.
    codeEntry->Close(true);
    RunFrames(3);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(codeEntry->Queue().size(), 1u);
}

TEST_F(MissionPopupsTest, RankTextsRunOverTheLevelsAndStopAtTheTop) {
    // The ids rise by two with each level: 2629 + 2 * (7 - 1) = 2641 and 2629 + 2 * (20 - 1) =
    // 2667. The levels 0 and 21 lie outside the table and get the text of level 20.
    for (const auto& [level, id] :
         {std::pair{1, 2629}, std::pair{7, 2641}, std::pair{20, 2667}, std::pair{0, 2667}, std::pair{21, 2667}}) {
        EXPECT_EQ(RankUpView::GetRankTextId(level), TextId{id}) << level;
    }
    PopupManager::ShowLevelUp(3, false);
    RunSeconds(0.4);
    ASSERT_TRUE(rankUp->IsOpen());
    EXPECT_EQ(rankUp->levelText->GetText(), "3");
    EXPECT_EQ(rankUp->rankText->GetText(), Localization::GetText(TextId{2633}));
    Tap(Find(*popups, "Level Up View/Panel/Frame/Close"));
    RunSeconds(0.5);
    EXPECT_FALSE(rankUp->IsOpen());
    EXPECT_FALSE(host->paused);
}

/// The lowest and the highest edge of a widget on the screen.
std::pair<float, float> VerticalSpan(const GameObject& widget) {
    // Comparing all corners by y makes the result independent of the order in which they are
    // listed.
    const auto corners = RectTransform::Of(widget).WorldCorners();
    const auto [low, high] = std::minmax_element(corners.begin(), corners.end(),
                                                 [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
    return {low->y, high->y};
}

TEST_F(MissionPopupsTest, ABonusLevelLeavesNoEmptyBandWhereARankWouldStand) {
    PopupManager::ShowLevelUp(3, false);
    RunSeconds(0.4);
    // The lower edge of the badge minus the upper edge of the rank text, which is positive as long
    // as the badge stands clear above it.
    const float rankGap = VerticalSpan(Find(*popups, "Level Up View/Panel/Frame/Badge")).first -
                          VerticalSpan(Find(*popups, "Level Up View/Panel/Frame/Rank")).second;
    Tap(Find(*popups, "Level Up View/Panel/Frame/Close"));
    RunSeconds(0.5);

    PopupManager::ShowLevelUp(4, true);
    RunSeconds(0.4);
    // The true passed to ShowLevelUp selects this view instead of the one used for the ordinary
    // level.
    const Ref<LevelUpView> bonus = manager->bonusLevelView;
    ASSERT_TRUE(bonus->IsOpen());
    EXPECT_EQ(bonus->titleText->GetText(), Localization::GetText(TextId{3900}));
    EXPECT_EQ(bonus->levelText->GetText(), "4");
    // The bonus form has no rank under its star: OK follows the star as closely as the rank does in the other form.
    const float okGap = VerticalSpan(Find(*popups, "Bonus Level View/Panel/Frame/Badge")).first -
                        VerticalSpan(Find(*popups, "Bonus Level View/Panel/Frame/Ok")).second;
    EXPECT_GT(okGap, 0);
    EXPECT_LE(okGap, rankGap);
}

TEST_F(MissionPopupsTest, QuestionAnswersWithTheIndexOfTheChosenButton) {
    // The callbacks refer to this local list, so both dialogs have to be answered before the test
    // returns.
    std::vector<std::int32_t> answers;
    PopupManager::ShowQuestion("Ready?", {"Yes", "Later"}, {[&answers](std::int32_t i) { answers.push_back(i); }});
    RunSeconds(0.4);
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Cancel"));
    RunSeconds(0.5);
    PopupManager::ShowQuestion("Go on?", {"Go"}, {[&answers](std::int32_t i) { answers.push_back(i); }});
    RunSeconds(0.4);
    // The question brings a text and buttons but no title, so the title object is switched off.
    EXPECT_FALSE(Find(*popups, "Dialog View/Panel/Frame/Title").IsActiveSelf());
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Confirm"));
    RunSeconds(0.5);
    // Cancel stands for the second text and answers 1, Confirm stands for the first and answers 0.
    EXPECT_THAT(answers, ElementsAre(1, 0));
}

} // namespace
} // namespace sitework
