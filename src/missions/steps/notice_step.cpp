#include "missions/steps/notice_step.h"

#include "engine_api/resources/field_table.h"
#include "missions/objectives/mission_objective.h"
#include "missions/steps/step_text.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

void NoticeStep::DescribeFields(FieldTable<NoticeStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("closeOnly", &NoticeStep::closeOnly);
    fields.Add("useLiteralText", &NoticeStep::useLiteralText);
    fields.Add("literalText", &NoticeStep::literalText);
    fields.Add("useTextId", &NoticeStep::useTextId);
    fields.Add("textId", &NoticeStep::textId);
    fields.Add("closeMode", &NoticeStep::closeMode);
}

std::string NoticeStep::GetText() {
    return StepText::Choose(*this, useLiteralText, literalText, useTextId, textId, StepText::kTextSuffix);
}

void NoticeStep::Close() {
    if (shown) {
        PopupManager::CloseNotice();
        shown = false;
    }
}

Routine NoticeStep::Execute() {
    if (closeOnly) {
        PopupManager::CloseNotice();
        co_return;
    }
    PopupManager::ShowNotice(GetText());
    shown = true;
}

void NoticeStep::OnFinished() {
    if (closeMode == StepCloseMode::StepEnd) {
        Close();
    }
}

void NoticeStep::OnObjectiveEnd(EndKind /*kind*/) {
    if (closeMode == StepCloseMode::ObjectiveEnd) {
        Close();
    }
}

Routine NoticeStep::StageEndRoutine(EndKind /*kind*/) {
    if (closeMode != StepCloseMode::MissionEnd) {
        Close();
    }
    co_return;
}

void NoticeStep::OnMissionEnd(EndKind /*kind*/) {
    Close();
}

Routine NoticeStep::RestoreRoutine() {
    const Ref<MissionObjective> objective = GetParentObjective();
    if (objective && objective->GetState() == ObjectiveRunState::Active) {
        co_await Execute();
    }
}

SITEWORK_COMPONENT(NoticeStep);

} // namespace sitework
