// A mission step that shows a line in the notice view, or closes whatever notice is open.
#include "missions/steps/notice_step.h"

#include "engine_api/resources/field_table.h"
#include "missions/steps/step_text.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Execute either closes the notice or shows the text that GetText chooses, and ends without
// waiting for a frame in both cases.
void NoticeStep::DescribeFields(FieldTable<NoticeStep>& fields) {
    fields.Inherit<BesidePlayStep>();
    fields.Add("closeOnly", &NoticeStep::closeOnly);
    fields.Add("useLiteralText", &NoticeStep::useLiteralText);
    fields.Add("literalText", &NoticeStep::literalText);
    fields.Add("useTextId", &NoticeStep::useTextId);
    fields.Add("textId", &NoticeStep::textId);
}

std::string NoticeStep::GetText() {
    return StepText::Choose(*this, useLiteralText, literalText, useTextId, textId, StepText::kTextSuffix);
}

void NoticeStep::TakeDown() {
    PopupManager::CloseNotice();
}

Routine NoticeStep::Execute() {
    // This branch leaves the shown mark alone, as the step has put up no line of its own.
    if (closeOnly) {
        PopupManager::CloseNotice();
        co_return;
    }
    PopupManager::ShowNotice(GetText());
    // Marked as shown straight after the call, since no callback reports the notice as open.
    SetShown(true);
}

SITEWORK_COMPONENT(NoticeStep);

} // namespace sitework
