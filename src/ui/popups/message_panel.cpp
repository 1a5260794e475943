// The mission's message panel: a short text that a mission step keeps on screen beside the game while the player works.
#include "ui/popups/message_panel.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <utility>

namespace sitework {

void MessagePanel::Initialize() {
    const RectTransform& panel = RectTransform::Of(*root);
    homePosition = panel.AnchoredPosition();
    homeWidth = panel.SizeDelta().x;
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
    heightForWidth.reset();
    Place();
    PopupManager::PlaceToast();
    animator->SetStateThen(UIState::Normal, {this, &MessagePanel::RunOpenAction});
}

void MessagePanel::KeepClearOf(std::span<const Ref<RectTransform>> areas) {
    keptClearOf.assign(areas.begin(), areas.end());
    if (IsOpen()) {
        Place();
    }
}

void MessagePanel::LateUpdate() {
    // The canvas takes its new scale and layout in the frame the screen changes size: the panel places itself the
    // frame after, among the controls where they then stand.
    if (std::exchange(placeAfterResize, screen.Changed()) && IsOpen()) {
        Place();
    }
}

void MessagePanel::Place() {
    RectTransform& frame = RectTransform::Of(*this);
    RectTransform& panel = RectTransform::Of(*root);
    const Ref<RectTransform> space = frame.ParentRect();
    if (!space) {
        return;
    }
    // In the space that holds the panel, from its lower left corner: the panel's band at its greatest height, and
    // the stretch of it that the controls in that band leave free, short of the screen's far edge.
    const auto spaceCorners = space->WorldCorners();
    const Vector2 spaceSize = space->Size();
    const Vector2 span{spaceCorners[2].x - spaceCorners[0].x, spaceCorners[2].y - spaceCorners[0].y};
    if (span.x <= 0.0f || span.y <= 0.0f || spaceSize.x <= 0.0f || spaceSize.y <= 0.0f) {
        return; // a canvas with no size yet: the panel takes its place when it shows or the screen has a size
    }
    const Vector2 perUnit{span.x / spaceSize.x, span.y / spaceSize.y};
    const float top = spaceSize.y + homePosition.y;
    const float bottom = top - maxHeight;
    float left = homePosition.x;
    float right = spaceSize.x - homePosition.x;
    for (const Ref<RectTransform>& area : keptClearOf) {
        if (!area || !area->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        const auto corners = area->WorldCorners();
        const float areaLeft = (corners[0].x - spaceCorners[0].x) / perUnit.x;
        const float areaRight = (corners[2].x - spaceCorners[0].x) / perUnit.x;
        const float areaBottom = (corners[0].y - spaceCorners[0].y) / perUnit.y;
        const float areaTop = (corners[2].y - spaceCorners[0].y) / perUnit.y;
        if (areaBottom >= top + clearance || areaTop <= bottom - clearance) {
            continue;
        }
        if (areaLeft + areaRight < homePosition.x * 2 + homeWidth) {
            left = std::max(left, areaRight + clearance);
        } else {
            right = std::min(right, areaLeft - clearance);
        }
    }
    // Moved over, it keeps its width as far as the room goes.
    right = std::min(right, left + homeWidth);
    frame.SetOffsetMin({left - homePosition.x, frame.OffsetMin().y});
    // The text at its full size decides the height, within the panel's bounds; a picture beside it needs its own.
    const float width = std::max(right - left, 0.0f);
    panel.SetSizeDelta({width, panel.SizeDelta().y});
    if (heightForWidth == width) {
        return; // the text is laid out again only when it or its width changes, not each frame it stays up
    }
    heightForWidth = width;
    const RectTransform& labelRect = RectTransform::Of(*label);
    const float margins = panel.Size().y - labelRect.Size().y;
    float least = minHeight;
    if (picture && picture->GetGameObject().IsActiveSelf()) {
        least = std::max(least, RectTransform::Of(*picture).Size().y + margins);
    }
    panel.SetSizeDelta({panel.SizeDelta().x, std::clamp(label->PreferredHeight() + margins, least, maxHeight)});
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
    PopupManager::PlaceToast();
    closeAction();
}

void MessagePanel::DescribeFields(FieldTable<MessagePanel>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("label", &MessagePanel::label);
    fields.Require("animator", &MessagePanel::animator);
    fields.Add("picture", &MessagePanel::picture);
    fields.Add("minHeight", &MessagePanel::minHeight);
    fields.Add("maxHeight", &MessagePanel::maxHeight);
    fields.Add("clearance", &MessagePanel::clearance);
}

SITEWORK_COMPONENT(MessagePanel);

} // namespace sitework
