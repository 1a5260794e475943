/*
 * Checks when the text, hint, pointer and question steps show something, what they wait for and
 * when they take it down again. Each test starts a mission whose first task runs the steps in
 * order, plays frames, and then looks in two places: the views of the popup manager for panels,
 * notices, dialogs and toasts, and the call list of the recorded hints for control hints and
 * pointers. Clicks on the dialog view stand for the player's answers. The busy flag plays the
 * loading screen, which holds popups back while it is set.
 */
#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_stage.h"
#include "missions/steps/control_hint_step.h"
#include "missions/steps/message_panel_step.h"
#include "missions/steps/notice_step.h"
#include "missions/steps/pointer_step.h"
#include "missions/steps/popup_message_step.h"
#include "missions/steps/question_dialog_step.h"
#include "missions/steps/step_test_support.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

using testing::ElementsAre;

using MessageAndHintStepsTest = StepTest;

bool PanelOpen() {
    return PopupManager::Instance()->instructionView->IsOpen();
}
bool NoticeOpen() {
    return PopupManager::Instance()->noticeView->IsOpen();
}

TEST_F(MessageAndHintStepsTest, EachStepTakesDownWhatItShowedAtTheMomentItsCloseModeNames) {
    const Ref<Mission> mission =
        StartMission(R"([
  {name: Message, MessagePanelStep: {useLiteralText: true, literalText: Drive on, closeMode: StepEnd, delayAfter: 2}},
  {name: Notice, NoticeStep: {useLiteralText: true, literalText: Mind the pit, closeMode: ObjectiveEnd}},
  {name: Hint, ControlHintStep: {control: 16, withNotice: 0, closeMode: StageEnd}},
  {name: Pointer, PointerStep: {worldPoint: true, point: [10, 32, 20]}},
  {name: Kept, PointerStep: {worldPoint: true, point: [1, 2, 3], closeMode: MissionEnd}}])",
                     "[../Steps/Message, ../Steps/Notice, ../Steps/Hint, ../Steps/Pointer, ../Steps/Kept]");
    // One second falls inside the message's 2 s delay, so only the first step has run. After two
    // more the message has finished, and the four steps behind it, which do not wait, have all
    // shown theirs.
    PlaySeconds(mission, 1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(PopupManager::Instance()->instructionView.As<MessagePanel>()->label->GetText(), "Drive on");
    EXPECT_FALSE(NoticeOpen()) << "the next step waits for the message's delay after";
    PlaySeconds(mission, 2);
    EXPECT_FALSE(PanelOpen()) << "closed as its step finished";
    EXPECT_TRUE(NoticeOpen());
    // A pointer entry reads auto-hide, style, then x, y and z. Neither pointer step names a style,
    // so both show the default, 2.
    EXPECT_THAT(hints->calls,
                ElementsAre("show control 16 0", "show pointer false 2 10 32 20", "show pointer false 2 1 2 3"));
    // Emptied before each ending, so that the next list holds only the calls which that ending
    // caused.
    hints->calls.clear();

    FirstTask(mission)->CompleteNow();
    PlaySeconds(mission, 1);
    EXPECT_FALSE(NoticeOpen());
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    // Hiding a pointer records no position, so the count is the evidence: two pointers were shown
    // and one hide has come, which leaves Kept for the mission's end.
    EXPECT_THAT(hints->calls, ElementsAre("hide control 16 0", "hide pointer"))
        << "the stage end takes the rest, bar one";

    hints->calls.clear();
    // Stage 1 is the last stage and this is its only task, so completing it ends the mission too.
    mission->GetCurrentStage()->GetAllObjectives().front()->CompleteNow();
    PlaySeconds(mission, 1);
    EXPECT_THAT(hints->calls, ElementsAre("hide pointer")) << "the last pointer goes with the mission";
}

TEST_F(MessageAndHintStepsTest, ARestoredMessageDoesNotHoldTheLoadThatHidesIt) {
    const Ref<Mission> mission = StartMission(
        "[{name: Message, MessagePanelStep: {useLiteralText: true, literalText: Back again, closeMode: ObjectiveEnd}}]",
        "[../Steps/Message]");
    const Ref<MessagePanelStep> message = StepNamed<MessagePanelStep>(mission, "Message");
    // Takes the panel away without ending the step, whose close mode waits for the objective. The
    // restore below then has to bring the panel back itself.
    PopupManager::CloseInstruction();
    PlaySeconds(mission, 1);
    GameFlags::SetInGame(true);
    GameFlags::SetBusy(true); // the loading overlay holds the panel back
    // The routine must end within these frames although the panel cannot open yet. If it waited
    // for the panel, a load that waits for the routine would never lift its overlay, and neither
    // could go on. The panel opens by itself once the busy flag is cleared.
    const Coroutine restore = message->StartCoroutine(message->RestoreRoutine());
    PlayFrames(mission, 3);
    EXPECT_FALSE(restore.IsRunning());
    EXPECT_FALSE(PanelOpen());
    GameFlags::SetBusy(false);
    PlaySeconds(mission, 1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(message->IsShown());
}

TEST_F(MessageAndHintStepsTest, AHintTheHudRefusesIsNeverTakenDownAndAnAutoHidingPointerIsLeftAlone) {
    // Has to be set before the mission starts, because StartMission already plays the frames in
    // which the hint is asked for.
    hints->hudShown = false;
    const Ref<Mission> mission = StartMission(R"([
  {name: Hint, ControlHintStep: {control: 2, withNotice: 1}},
  {name: Pointer, PointerStep: {point: [0, 1, 0], autoHide: true, closeMode: StepEnd}}])",
                                              "[../Steps/Hint, ../Steps/Pointer]");
    PlaySeconds(mission, 1);
    EXPECT_FALSE(StepNamed<ControlHintStep>(mission, "Hint")->IsShown());
    // Two shows and no hide. The refused hint never counted as shown, and the pointer hides
    // itself, so its StepEnd close mode makes no call although the step is over.
    EXPECT_THAT(hints->calls, ElementsAre("show control 2 1", "show pointer true 2 0 1 0"));
}

TEST_F(MessageAndHintStepsTest, TextsComeLiteralByIdOrByTheStepsNamedTexts) {
    const Ref<Mission> mission = StartMission(R"([
  {name: Question, QuestionDialogStep: {identifier: stepAsk, answers: [{literal: true, text: Yes}, {}, {}]}},
  {name: ById, NoticeStep: {useTextId: true, textId: 140}}])",
                                              "[../Steps/Question, ../Steps/ById]");
    // An answer with neither text nor id falls back to a name built from the mission's name, the
    // step's identifier and the answer's index from 0: step_test, stepAsk and 1 give
    // step_test_stepAskAnswer1. The question's own text ends in Title instead.
    const Ref<QuestionDialogStep> question = StepNamed<QuestionDialogStep>(mission, "Question");
    EXPECT_EQ(question->GetAnswerText(0), "Yes");
    EXPECT_EQ(question->GetAnswerText(1), LocalizationManager::GetTextByName("step_test_stepAskAnswer1"));
    EXPECT_EQ(question->GetAnswerText(2), LocalizationManager::GetTextByName("step_test_stepAskAnswer2"));
    EXPECT_EQ(question->GetText(), LocalizationManager::GetTextByName("step_test_stepAskTitle"));
    EXPECT_EQ(StepNamed<NoticeStep>(mission, "ById")->GetText(), Localization::GetText(TextId{140}));
    TakeErrors(); // the missing named texts are logged
}

TEST_F(MessageAndHintStepsTest, AQuestionWaitsForAnyAnswerAndIsAskedAgainAfterAReset) {
    const Ref<Mission> mission = StartMission(R"([
  {name: Question, QuestionDialogStep: {useLiteralText: true, literalText: 'Ready?',
                                        answers: [{literal: true, text: Yes}, {literal: true, text: Later}]}},
  {name: Toast, PopupMessageStep: {literalText: Off you go, toastSeconds: 3}}])",
                                              "[../Steps/Question, ../Steps/Toast]");
    PlaySeconds(mission, 1);
    const Ref<QuestionDialogStep> question = StepNamed<QuestionDialogStep>(mission, "Question");
    ASSERT_TRUE(question->IsShown());
    EXPECT_FALSE(PopupManager::Instance()->toastView->IsOpen());
    // Cancelling counts as an answer too: it picks index 1, the second of the two, and lets the
    // toast step behind the question run.
    PopupManager::Instance()->dialogView->OnCancelClicked();
    PlaySeconds(mission, 1);
    EXPECT_TRUE(question->IsAnswered());
    EXPECT_EQ(question->GetAnswer(), 1);
    EXPECT_TRUE(PopupManager::Instance()->toastView->IsOpen()) << "the toast step does not wait for its toast";
    EXPECT_EQ(StepNamed<PopupMessageStep>(mission, "Toast")->GetState(), StepState::Finished);

    // Reset clears both the shown and the answered state; an answer left over would let the
    // question pass unasked the next time.
    question->Reset();
    EXPECT_FALSE(question->IsShown());
    EXPECT_FALSE(question->IsAnswered());
}

// A job starts behind the loading screen, and its hint toast with its first task: the task opens as the screen lifts,
// and would take a toast already on screen down for good, so the hint shows once the task has been read.
TEST_F(MessageAndHintStepsTest, AHintRaisedBehindTheLoadingScreenShowsOnceTheTaskOpenedWithItIsRead) {
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    const Ref<ToastView> toast = PopupManager::Instance()->toastView;
    GameFlags::SetInGame(true);
    // Set before the mission starts, so that the hint is raised while popups are held back.
    GameFlags::SetBusy(true);
    // Hint comes first in the list, yet the task must be first on screen. The hint can therefore
    // not just open in the order of the steps when the flag clears.
    const Ref<Mission> mission = StartMission(R"([
  {name: Hint, PopupMessageStep: {literalText: Switch it on, toastSeconds: 10}},
  {name: Tell, ObjectiveInfoStep: {}}])",
                                              "[../Steps/Hint, ../Steps/Tell]");
    PlayFrames(mission, 3);
    EXPECT_FALSE(toast->IsOpen());
    EXPECT_FALSE(dialog->IsOpen());
    GameFlags::SetBusy(false);
    PlayFrames(mission, 3);
    ASSERT_TRUE(dialog->IsOpen()) << "the task opens over the site";
    EXPECT_FALSE(toast->IsOpen()) << "the hint waits behind the task";
    dialog->OnConfirmClicked();
    // The toast lasts 10 s, so one second after the task is closed it must still be up; if it is
    // not open now, it never came or was taken down.
    PlaySeconds(mission, 1);
    ASSERT_TRUE(toast->IsOpen()) << "the hint is lost";
    EXPECT_EQ(toast->label->GetText(), "Switch it on");
    EXPECT_GT(StepNamed<PopupMessageStep>(mission, "Hint")->GetShowTime(), 0.0f);
}

} // namespace
} // namespace sitework::test
