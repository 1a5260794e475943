// Shows a toast: it fades in, stays its seconds of game time, fades out and closes, running the toast's action; a tap
// closes it at once, unless a list or a menu covers the play, whose rows under the toast take the press. An open menu
// may keep a spot free for it: under the HUD's buttons it covered the title of the menu's window; over the play it
// makes way for the mission's message panel.
#include "ui/popups/toast_view.h"

#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/rect.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {
/// The room between the mission's message panel and a toast moved under it.
constexpr float kClearOfMessage = 12.0f;

/// Where the rectangle stands on the screen.
Rect ScreenRect(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}
} // namespace

void ToastView::Initialize() {
    if (!label && tapArea) {
        label = tapArea->label;
    }
    if (tapArea) {
        tapArea->GetClickEvent().Add({this, [this] { Close(false); }});
        pressGroup = tapArea->GetGameObject().GetComponent<CanvasGroup>();
    }
    homePosition = RectTransform::Of(*root).AnchoredPosition();
    homeSize = RectTransform::Of(*root).SizeDelta();
    toastAnimator->InitializeHidden();
    root->SetActive(false);
}

void ToastView::OnShow(const ToastData& record) {
    Place();
    label->SetText(record.text);
    displaySeconds = record.seconds;
    onClosed = record.onClosed;
    toastAnimator->SetStateThen(UIState::Normal, {this, &ToastView::OnShown});
}

void ToastView::OnShown() {
    StartCoroutine(DisplayTimer());
}

Routine ToastView::DisplayTimer() {
    // Real seconds: a notice raised as the game pauses behind a menu must not stay over the menu's buttons.
    co_await RealSeconds(displaySeconds);
    toastAnimator->SetStateThen(UIState::Hidden, {this, &ToastView::OnFadedOut});
}

void ToastView::DoClose(bool keep) {
    StopAllCoroutines();
    toastAnimator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

void ToastView::SetPressesPassThrough(bool passThrough) {
    if (pressGroup) {
        pressGroup->SetBlocksRaycasts(!passThrough);
    }
}

void ToastView::Place() {
    RectTransform& frame = RectTransform::Of(*this);
    RectTransform& toast = RectTransform::Of(*root);
    frame.SetOffsetMin({});
    frame.SetOffsetMax({});
    toast.SetSizeDelta(homeSize);
    const Ref<RectTransform> space = frame.ParentRect();
    if (!space || space->Size().x <= 0.0f) {
        return;
    }
    // On the screen, from the frame over the whole of its parent: the centre of the toast where it stands over the
    // play; the frame moves by the difference to where it stands instead, in its own units.
    const auto spaceCorners = space->WorldCorners();
    const float perUnit = (spaceCorners[2].x - spaceCorners[0].x) / space->Size().x;
    if (perUnit <= 0.0f) {
        return;
    }
    const Vector2 pivot = toast.Pivot();
    // The centre of a toast of that size standing where the toast stands over the play.
    const auto homeCentre = [&](const Vector2& size) {
        return Vector2{(spaceCorners[0].x + spaceCorners[2].x) / 2.0f +
                           (homePosition.x + (0.5f - pivot.x) * size.x) * perUnit,
                       spaceCorners[2].y + (homePosition.y + (0.5f - pivot.y) * size.y) * perUnit};
    };
    const Vector2 home = homeCentre(homeSize);
    const Ref<RectTransform> spot = PopupManager::ToastSpot();
    if (spot && spot->GetGameObject().IsActiveInHierarchy()) {
        // The spot's size too: a window with no more than a strip clear keeps the toast inside it.
        const Rect target = ScreenRect(*spot);
        const Vector2 size{target.width / perUnit, target.height / perUnit};
        const Vector2 shift = (target.Center() - homeCentre(size)) / perUnit;
        frame.SetOffsetMin(shift);
        frame.SetOffsetMax(shift);
        toast.SetSizeDelta(size);
        return;
    }
    // Over the play, the mission's message panel at the upper left may reach under the toast: the toast then stands
    // just under the panel, so that both read whole.
    const Ref<RectTransform> message = PopupManager::ShownMessagePanel();
    if (!message) {
        return;
    }
    const Rect panel = ScreenRect(*message);
    const Vector2 half = homeSize * perUnit / 2.0f;
    const auto standingAt = [&](float centreY) {
        return Rect::MinMaxRect(home.x - half.x, centreY - half.y, home.x + half.x, centreY + half.y);
    };
    if (!standingAt(home.y).Overlaps(panel)) {
        return;
    }
    float centreY = panel.YMin() - kClearOfMessage * perUnit - half.y;
    // Under a hint box grown tall, the toast would cover the notice line in the middle of the screen: it then stands
    // just under the notice.
    if (const Ref<RectTransform> notice = PopupManager::ShownNotice()) {
        if (const Rect line = ScreenRect(*notice); standingAt(centreY).Overlaps(line)) {
            centreY = line.YMin() - kClearOfMessage * perUnit - half.y;
        }
    }
    const float shift = (centreY - home.y) / perUnit;
    frame.SetOffsetMin({0.0f, shift});
    frame.SetOffsetMax({0.0f, shift});
}

bool ToastView::TakesPresses() const {
    return !pressGroup || pressGroup->BlocksRaycasts();
}

void ToastView::DescribeFields(FieldTable<ToastView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Add("tapArea", &ToastView::tapArea);
    fields.Add("label", &ToastView::label);
    fields.Require("toastAnimator", &ToastView::toastAnimator);
}

SITEWORK_COMPONENT(ToastView);

} // namespace sitework
