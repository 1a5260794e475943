// Slides a panel between where it is laid out and a place whole panel sizes away, fading its content in and turning an
// indicator as it goes, on unscaled time so that it also moves while the game is paused.
#include "ui/widgets/sliding_panel.h"

#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"

namespace sitework {

// Open and Close choose a target pose, Slide starts three tweens towards it from wherever the
// parts stand, and OnManagedUpdate steps them and writes them out through Apply until all three
// have stopped. The two end poses are absolute and measured once in Init, so repeated or
// interrupted slides do not drift, but a later change of layout or size is not picked up. Init has
// to run first, because the other methods use the panel and group that it finds. The update
// subscription is dropped when a slide ends.
void SlidingPanel::Init() {
    ManagedBehaviour::Init();
    panel = GetComponent<RectTransform>();
    group = content->GetComponent<CanvasGroup>();
    if (hasCloseButton) {
        if (const Ref<AnimatedButton> button = content->GetComponent<AnimatedButton>()) {
            button->GetClickEvent().Add({this, &SlidingPanel::CloseIfClosable});
        }
    }
    restPosition = panel->AnchoredPosition();
    const Vector2 size = panel->Size();
    // With a rest x of 20, a width of 300 and openOffsetX at -1, the open x is 20 - 300 = -280; an
    // offset of 0 keeps that axis still.
    openPosition =
        restPosition + Vector2{static_cast<float>(openOffsetX) * size.x, static_cast<float>(openOffsetY) * size.y};
    if (indicator) {
        restRotation = indicator->LocalRotation();
    }
    openIndicatorRotation = Quaternion::Euler(openRotation);
}

void SlidingPanel::Slide(float alpha, Vector2 position, Quaternion rotation) {
    const EasingFunction curve = EasingCurves::Curves[kCurve];
    alphaTween.Start(curve, group->Alpha(), alpha, slideDuration);
    positionTween.Start(curve, panel->AnchoredPosition(), position, slideDuration);
    // Without an indicator this tween still runs, from the rest rotation, and Apply leaves its
    // value unused.
    rotationTween.Start(curve, indicator ? indicator->LocalRotation() : restRotation, rotation, slideDuration);
}

void SlidingPanel::Open() {
    // Opening is let through: a second call starts the slide afresh from the current pose, again
    // over the full slideDuration.
    if (state == SlideState::Open) {
        return;
    }
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
    state = SlideState::Opening;
    group->SetBlocksRaycasts(true);
    Slide(1.0f, openPosition, openIndicatorRotation);
    if (!IsSubscribed(kUpdateSubscribed)) {
        OnManagedUpdate(); // nothing steps the slide: it ends at once
    }
}

void SlidingPanel::Close() {
    if (state == SlideState::Closed) {
        return;
    }
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
    state = SlideState::Closing;
    // Switched off as the slide starts, not when it ends, so that the content takes no clicks
    // while it fades out.
    group->SetBlocksRaycasts(false);
    Slide(0.0f, restPosition, restRotation);
    if (!IsSubscribed(kUpdateSubscribed)) {
        OnManagedUpdate();
    }
}

void SlidingPanel::Toggle() {
    // A slide under way counts as already at its target, so toggling halfway turns the panel back
    // from where it stands.
    if (state == SlideState::Open || state == SlideState::Opening) {
        Close();
    } else {
        Open();
    }
}

void SlidingPanel::CloseIfClosable() {
    // The flag is read again at the click, so clearing it after Init disarms a button that is
    // already connected.
    if (hasCloseButton) {
        Close();
    }
}

void SlidingPanel::Apply() {
    group->SetAlpha(alphaTween.Value());
    panel->SetAnchoredPosition(positionTween.Value());
    if (indicator) {
        indicator->SetLocalRotation(rotationTween.Value());
    }
}

void SlidingPanel::OnManagedUpdate() {
    // Without a subscription no further step would come, so a single step of the whole duration
    // takes the tweens to their end.
    const float dt = IsSubscribed(kUpdateSubscribed) ? Time::UnscaledDeltaTime() : slideDuration;
    alphaTween.Advance(dt);
    positionTween.Advance(dt);
    rotationTween.Advance(dt);
    Apply();
    if (alphaTween.State() == TweenState::Stopped && positionTween.State() == TweenState::Stopped &&
        rotationTween.State() == TweenState::Stopped) {
        // Only a slide under way gets here, so whatever is not Opening was Closing.
        state = state == SlideState::Opening ? SlideState::Open : SlideState::Closed;
        UnsubscribeUpdate();
    }
}

void SlidingPanel::DescribeFields(FieldTable<SlidingPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("openOffsetX", &SlidingPanel::openOffsetX);
    fields.Add("openOffsetY", &SlidingPanel::openOffsetY);
    fields.Add("slideDuration", &SlidingPanel::slideDuration);
    fields.Add("hasCloseButton", &SlidingPanel::hasCloseButton);
    fields.Add("openRotation", &SlidingPanel::openRotation);
    fields.Require("content", &SlidingPanel::content);
    fields.Add("indicator", &SlidingPanel::indicator);
}

SITEWORK_COMPONENT(SlidingPanel);

} // namespace sitework
