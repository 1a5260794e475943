// Gives an interface element its look for each state: every tween of the element snaps to the state's values or moves
// there over a time, all together, and a callback may run on arrival.
#include "ui/animation/ui_state_animator.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"
#include "ui/sound/ui_sound_player.h"

#include <algorithm>

namespace sitework {

// Moves the element between states by driving all its tweens together. A request either arrives at
// once through ApplyTargetState or goes to StartTransition, after which OnManagedUpdate steps the
// tweens until all have stopped and then arrives the same way. While a change runs, the current
// state is Transition and the target state holds the goal; at rest after an arrival the two are
// equal. Initialize must come before the first change, since changes reach only the tweens
// collected there.
template <class F>
void UIStateAnimator::ForEachList(F&& visit) {
    // Later lists write last, so a transform tween has the final word over a rect tween of the same element.
    visit(alphaTweens);
    visit(colorTweens);
    visit(fillTweens);
    visit(sizeTweens);
    visit(effectColorTweens);
    visit(rectTweens);
    visit(transformTweens);
}

// Hides without a fade. Initialize goes first because the instant arrival finishes only the tweens
// already in allTweens.
void UIStateAnimator::InitializeHidden() {
    Initialize();
    SetState(UIState::Hidden, true);
}

// A second call does nothing, so each tween is initialized and listed once. The list holds
// addresses of the entries in the tween lists, so those entries must stay where they are
// afterwards.
void UIStateAnimator::Initialize() {
    if (isInitialized) {
        return;
    }
    allTweens.clear();
    allTweens.reserve(alphaTweens.size() + colorTweens.size() + fillTweens.size() + sizeTweens.size() +
                      effectColorTweens.size() + rectTweens.size() + transformTweens.size());
    // Collecting in list order keeps the order of writing for every later step and arrival.
    ForEachList([this](auto& list) {
        for (UITween& tween : list) {
            tween.Initialize(defaultDuration);
            allTweens.push_back(&tween);
        }
    });
    isInitialized = true;
}

void UIStateAnimator::SetState(UIState state, bool instant) {
    Request(state, defaultDuration, instant, std::nullopt);
}

void UIStateAnimator::SetStateTimed(UIState state, float seconds) {
    Request(state, seconds, false, std::nullopt);
}

void UIStateAnimator::SetStateThen(UIState state, Action onArrived, bool instant) {
    Request(state, defaultDuration, instant, std::move(onArrived));
}

void UIStateAnimator::SetStateWithCallback(UIState state, Action onArrived, float seconds) {
    Request(state, seconds, false, std::move(onArrived));
}

// Any request ends a pulse, even one that returns early; the leg under way then runs out and
// rests. A request for the current or target state changes nothing else, and its callback is
// neither stored nor run.
void UIStateAnimator::Request(UIState state, float seconds, bool instant, std::optional<Action> onArrived) {
    isPulsing = false;
    if (state == currentState || state == targetState) {
        return;
    }
    if (onArrived) {
        onComplete = std::move(*onArrived);
    }
    // A newer request replaces the callback of the one it interrupts: SetStateThen to Active
    // followed midway by SetState to Hidden drops the first callback, even though the second
    // brings none.
    callbackPending = onArrived.has_value();
    if (instant) {
        targetState = state;
        ApplyTargetState();
    } else {
        StartTransition(state, seconds);
    }
}

// Skips the check for a repeated state, so the values are written again even when the element is
// already there. A pulse is not ended: it goes on with its next leg from this state.
void UIStateAnimator::JumpToState(UIState state) {
    targetState = state;
    ApplyTargetState();
}

void UIStateAnimator::SetInteractable(bool interactable) {
    SetState(interactable ? UIState::Normal : UIState::Hidden);
    isInteractable = interactable;
}

// Starts one leg of the pulse: from Active, or on the way to it, toward Normal, and otherwise
// toward Active. ApplyTargetState calls it again at each arrival, which makes the legs alternate.
// It bypasses Request, which would clear the pulsing flag.
void UIStateAnimator::StartPulsing() {
    isPulsing = true;
    const bool towardsNormal = currentState == UIState::Active || targetState == UIState::Active;
    StartTransition(towardsNormal ? UIState::Normal : UIState::Active, pulseDuration);
}

void UIStateAnimator::StopPulsing() {
    if (!isPulsing) {
        return;
    }
    // Cleared before the transition starts, or the way back would take the pulse duration and its
    // arrival would start another leg.
    isPulsing = false;
    StartTransition(UIState::Normal, defaultDuration);
}

// Walks the lists themselves, not allTweens, and leaves the current and target state as they are.
void UIStateAnimator::ApplyStateToAll(UIState state) {
    ForEachList([state](auto& list) {
        for (UITween& tween : list) {
            tween.Set(state);
        }
    });
}

void UIStateAnimator::StartTransition(UIState state, float seconds) {
    // Sounds belong to timed changes: an instant arrival does not pass here, while each leg of a
    // pulse does.
    PlayStateSound(state);
    currentState = UIState::Transition;
    targetState = state;
    const float length = isPulsing ? pulseDuration : seconds;
    for (UITween* tween : allTweens) {
        tween->Start(state, length);
    }
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
    if (!IsSubscribed(kUpdateSubscribed)) {
        // Nothing would step the tweens: arrive at once, and let a pulse rest rather than spin.
        isPulsing = false;
        ApplyTargetState();
    }
}

void UIStateAnimator::OnManagedUpdate() {
    const float dt = Time::UnscaledDeltaTime();
    // Stays true when there are no tweens, so such an element arrives on its first tick.
    bool allStopped = true;
    for (UITween* tween : allTweens) {
        tween->Advance(dt);
        allStopped = allStopped && tween->GetState() == TweenState::Stopped;
    }
    if (allStopped) {
        ApplyTargetState();
    }
}

void UIStateAnimator::ApplyTargetState() {
    currentState = targetState;
    // A pulse never rests here: it keeps its subscription and goes straight into the next leg,
    // without finishing the tweens or running a callback.
    if (isPulsing) {
        StartPulsing();
        return;
    }
    UnsubscribeUpdate();
    for (UITween* tween : allTweens) {
        tween->Finish(currentState);
    }
    // The flag is cleared and the updates are dropped before the call, because the callback may
    // ask for another state, which sets both up anew.
    if (callbackPending) {
        callbackPending = false;
        onComplete();
    }
}

void UIStateAnimator::PlayStateSound(UIState state) const {
    switch (state) {
    case UIState::Normal: PlayUISound(normalSoundId); break;
    case UIState::Active: PlayUISound(activeSoundId); break;
    case UIState::Hidden: PlayUISound(hiddenSoundId); break;
    default: break;
    }
}

void UIStateAnimator::OnDestroy() {
    UnsubscribeAll();
}

void UIStateAnimator::DescribeFields(FieldTable<UIStateAnimator>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("defaultDuration", &UIStateAnimator::defaultDuration);
    fields.Add("pulseDuration", &UIStateAnimator::pulseDuration);
    fields.Add("normalSoundId", &UIStateAnimator::normalSoundId);
    fields.Add("activeSoundId", &UIStateAnimator::activeSoundId);
    fields.Add("hiddenSoundId", &UIStateAnimator::hiddenSoundId);
    fields.Add("alphaTweens", &UIStateAnimator::alphaTweens);
    fields.Add("colorTweens", &UIStateAnimator::colorTweens);
    fields.Add("fillTweens", &UIStateAnimator::fillTweens);
    fields.Add("sizeTweens", &UIStateAnimator::sizeTweens);
    fields.Add("effectColorTweens", &UIStateAnimator::effectColorTweens);
    fields.Add("rectTweens", &UIStateAnimator::rectTweens);
    fields.Add("transformTweens", &UIStateAnimator::transformTweens);
}

SITEWORK_COMPONENT(UIStateAnimator);

} // namespace sitework
