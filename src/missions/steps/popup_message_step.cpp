// A mission step that shows a popup and goes straight on: a toast for some seconds, or a message box with one button.
#include "missions/steps/popup_message_step.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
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
    const Action onClosed{this, &PopupMessageStep::OnPopupClosed};
    if (messageBox) {
        PopupManager::ShowMessage(GetTitle(), GetText(), onClosed);
    } else {
        PopupManager::ShowToastWithAction(GetText(), onClosed, 0, static_cast<float>(toastSeconds));
    }
    closed = false;
    showTime = Time::RealtimeSinceStartup();
    co_return;
}

Routine PopupMessageStep::RestoreRoutine() {
    return ExecuteIfObjectiveActive();
}

SITEWORK_COMPONENT(PopupMessageStep);

} // namespace sitework
