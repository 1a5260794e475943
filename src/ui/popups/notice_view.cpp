// Shows a notice line at the top, the centre or the bottom of the screen until the popup manager closes it; it fades
// out before it goes.
#include "ui/popups/notice_view.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

namespace sitework {

void NoticeView::Initialize() {
    noticeAnimator->InitializeHidden();
    root->SetActive(false);
}

void NoticeView::Place(NoticePlacement placement) {
    Vector2 anchor;
    Vector2 position;
    switch (placement) {
    case NoticePlacement::Top:
        anchor = {0.5f, 1.0f};
        position = {0.0f, -kTopOffset};
        break;
    case NoticePlacement::Center: anchor = {0.5f, 0.5f}; break;
    case NoticePlacement::Bottom:
        anchor = {0.5f, 0.0f};
        position = {0.0f, kBottomOffset};
        break;
    default: return;
    }
    noticeRect->SetPivot(anchor);
    noticeRect->SetAnchorMin(anchor);
    noticeRect->SetAnchorMax(anchor);
    noticeRect->SetAnchoredPosition(position);
}

void NoticeView::OnShow(const NoticeData& record) {
    closing = false;
    Place(record.placement);
    noticeText->SetText(record.value != 0 ? fmt::format("{}  {}", record.text, record.value) : record.text);
    noticeAnimator->SetState(UIState::Normal);
    PopupManager::PlaceToast();
}

void NoticeView::DoClose(bool keep) {
    StopAllCoroutines();
    if (!IsOpen()) {
        PopupView::DoClose(keep);
        return;
    }
    // A close that lets the record go stays so when one that would keep it comes during the fade: a modal view that
    // opens then must not bring a notice back that was taken down.
    closeKeeps = closing ? closeKeeps && keep : keep;
    closing = true;
    if (noticeAnimator->CurrentState() == UIState::Hidden) {
        // Already faded: nothing would call back.
        FinishClose();
        return;
    }
    // A second close during the fade leaves the first one's callback to finish it.
    noticeAnimator->SetStateThen(UIState::Hidden, {this, &NoticeView::FinishClose});
}

void NoticeView::FinishClose() {
    closing = false;
    PopupView::DoClose(closeKeeps);
    PopupManager::PlaceToast();
}

void NoticeView::DescribeFields(FieldTable<NoticeView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("noticeText", &NoticeView::noticeText);
    fields.Require("noticeRect", &NoticeView::noticeRect);
    fields.Require("noticeAnimator", &NoticeView::noticeAnimator);
}

SITEWORK_COMPONENT(NoticeView);

} // namespace sitework
