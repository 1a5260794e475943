// The mission's message panel: a short text that a mission step keeps on screen beside the game while the player works.
#include "ui/popups/message_panel.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"

#include <utility>

namespace sitework {

void MessagePanel::Initialize() {
    animator->InitializeHidden();
    root->SetActive(false);
}

void MessagePanel::OnShow(const InstructionData& record) {
    closing = false;
    label->SetText(record.text);
    if (picture) {
        picture->SetSprite(record.picture);
        picture->GetGameObject().SetActive(record.picture != nullptr);
        const Ref<RectTransform> labelRect = label->GetComponent<RectTransform>();
        if (labelRect && !labelMargin) {
            labelMargin = labelRect->OffsetMin().x;
        }
        if (labelRect) {
            labelRect->SetOffsetMin(
                {record.picture ? *labelMargin + kPictureWidth : *labelMargin, labelRect->OffsetMin().y});
        }
    }
    openAction = record.onButton;
    onClosed = record.onClosed;
    animator->SetStateThen(UIState::Normal, {this, &MessagePanel::RunOpenAction});
}

void MessagePanel::Activate() {
    if (IsOpen()) {
        animator->SetStateThen(UIState::Active, {this, &MessagePanel::RunOpenAction});
    }
}

void MessagePanel::RunOpenAction() {
    const Action action = std::exchange(openAction, {});
    action();
}

void MessagePanel::DoClose(bool keep) {
    if (closing) {
        return;
    }
    StopAllCoroutines();
    // An open action that has not run yet would tell a step of a panel that is going away.
    openAction = {};
    closing = true;
    // The record goes now, so that one queued during the fade is not taken for it; its action runs after the fade.
    Action closeAction;
    if (!keep) {
        if (HasRecords()) {
            DropHead();
        }
        closeAction = std::exchange(onClosed, {});
    }
    // The animator never calls back for a state that it shows or approaches already, so a step it stands on is
    // skipped.
    const auto hide = [this, closeAction] {
        if (animator->TargetState() == UIState::Hidden) {
            FinishClose(closeAction);
        } else {
            animator->SetStateThen(UIState::Hidden, {this, [this, closeAction] { FinishClose(closeAction); }});
        }
    };
    if (animator->TargetState() == UIState::Normal) {
        hide();
    } else {
        animator->SetStateThen(UIState::Normal, {this, hide});
    }
}

void MessagePanel::FinishClose(Action closeAction) {
    closing = false;
    PopupView::DoClose(true);
    closeAction();
}

void MessagePanel::DescribeFields(FieldTable<MessagePanel>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("label", &MessagePanel::label);
    fields.Require("animator", &MessagePanel::animator);
    fields.Add("picture", &MessagePanel::picture);
}

SITEWORK_COMPONENT(MessagePanel);

} // namespace sitework
