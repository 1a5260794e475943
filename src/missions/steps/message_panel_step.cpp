// A mission step that puts a message in the HUD's message panel and waits until the panel has opened.
#include "missions/steps/message_panel_step.h"

#include "engine_api/resources/field_table.h"
#include "missions/steps/step_text.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

void MessagePanelStep::DescribeFields(FieldTable<MessagePanelStep>& fields) {
    fields.Inherit<BesidePlayStep>();
    fields.Add("showText", &MessagePanelStep::showText);
    fields.Add("useLiteralText", &MessagePanelStep::useLiteralText);
    fields.Add("literalText", &MessagePanelStep::literalText);
    fields.Add("useTextId", &MessagePanelStep::useTextId);
    fields.Add("textId", &MessagePanelStep::textId);
}

std::string MessagePanelStep::GetText() {
    return StepText::Choose(*this, useLiteralText, literalText, useTextId, textId, StepText::kTextSuffix);
}

void MessagePanelStep::TakeDown() {
    PopupManager::CloseInstruction();
}

void MessagePanelStep::Show() {
    // A message that an earlier run left up (one kept past a restarted stage) makes way for this one, and `shown`
    // waits for this run's panel.
    Close();
    PopupManager::ShowInstruction(showText ? GetText() : std::string(), {this, &MessagePanelStep::OnPanelOpened});
}

Routine MessagePanelStep::Execute() {
    Show();
    while (!IsShown()) {
        co_await NextFrame();
    }
}

Routine MessagePanelStep::RestoreRoutine() {
    // A saved mission is restored behind the loading overlay, which holds the panel back: waiting for it to open
    // would hold the load for ever. The message shows once the overlay has gone.
    if (IsParentObjectiveActive()) {
        Show();
    }
    co_return;
}

SITEWORK_COMPONENT(MessagePanelStep);

} // namespace sitework
