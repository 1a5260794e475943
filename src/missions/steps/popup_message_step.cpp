// A mission step that shows a popup and goes straight on: a toast for some seconds, or a message box with one button.
#include "missions/steps/popup_message_step.h"

#include "data/config/game_flags.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "missions/runtime/mission.h"
#include "missions/steps/step_text.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

void PopupMessageStep::DescribeFields(FieldTable<PopupMessageStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("toastSeconds", &PopupMessageStep::toastSeconds);
    fields.Add("messageBox", &PopupMessageStep::messageBox);
    fields.Add("useLiteralTexts", &PopupMessageStep::useLiteralTexts);
    fields.Add("literalText", &PopupMessageStep::literalText);
    fields.Add("literalTitle", &PopupMessageStep::literalTitle);
    fields.Add("useTextIds", &PopupMessageStep::useTextIds);
    fields.Add("textId", &PopupMessageStep::textId);
    fields.Add("titleId", &PopupMessageStep::titleId);
}

std::string PopupMessageStep::GetText() {
    return StepText::Choose(*this, useLiteralTexts, literalText, useTextIds, textId, StepText::kTextSuffix);
}

std::string PopupMessageStep::GetTitle() {
    return StepText::Choose(*this, useLiteralTexts, literalTitle, useTextIds, titleId, StepText::kTitleSuffix);
}

Routine PopupMessageStep::Execute() {
    // A job starts, and a saved one is restored, behind the loading screen, and its task's popup opens as the screen
    // lifts: a toast on screen by then would be taken down for good by that popup. So a toast raised behind the
    // screen is raised in the frame after the lift, when the task's popup is up and the toast waits behind it.
    // The step goes on at once, as the loading screen's routine may wait for it.
    if (!messageBox && GameFlags::IsBusy()) {
        StartCoroutine(ShowOnceLoaded());
    } else {
        Show();
    }
    co_return;
}

Routine PopupMessageStep::ShowOnceLoaded() {
    while (GameFlags::IsBusy()) {
        co_await NextFrame();
    }
    co_await NextFrame();
    // The start hint of a task that was done behind the screen still belongs to the job while it runs.
    if (const Ref<Mission> mission = GetOwner(); mission && mission->GetState() == MissionState::Running) {
        Show();
    }
}

void PopupMessageStep::Show() {
    const Action onClosed{this, &PopupMessageStep::OnPopupClosed};
    if (messageBox) {
        PopupManager::ShowMessage(GetTitle(), GetText(), onClosed);
    } else {
        PopupManager::ShowToastWithAction(GetText(), onClosed, 0, static_cast<float>(toastSeconds));
    }
    closed = false;
    showTime = Time::RealtimeSinceStartup();
}

Routine PopupMessageStep::RestoreRoutine() {
    return ExecuteIfObjectiveActive();
}

SITEWORK_COMPONENT(PopupMessageStep);

} // namespace sitework
