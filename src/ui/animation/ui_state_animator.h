/// Gives an interface element its look for each state: every tween of the element snaps to the state's values or
/// moves there over a time, all together, and a callback may run on arrival. The one way in which buttons, panels
/// and popups show, hide, enable, disable and highlight themselves.
///
/// It steps on the interface's per-frame channel only while a timed change runs, on unscaled time, so it moves on
/// while the game is paused. Without an interface host a timed change arrives at once.
#pragma once

#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/animation/ui_alpha_tween.h"
#include "ui/animation/ui_color_tween.h"
#include "ui/animation/ui_effect_color_tween.h"
#include "ui/animation/ui_fill_tween.h"
#include "ui/animation/ui_rect_tween.h"
#include "ui/animation/ui_size_tween.h"
#include "ui/animation/ui_state.h"
#include "ui/animation/ui_transform_tween.h"
#include "ui/sound/ui_sound_id.h"

#include <optional>
#include <vector>

namespace sitework {

class UIStateAnimator : public ManagedBehaviour {
public:
    UIState CurrentState() const { return currentState; }
    UIState TargetState() const { return targetState; }
    bool IsInitialized() const { return isInitialized; }
    bool IsPulsing() const { return isPulsing; }
    bool IsInteractable() const { return isInteractable; }

    /// Joins the tween lists and captures every tween's `Normal` look. Runs once; later calls do nothing.
    void Initialize();
    /// Initialises it and puts it in `Hidden` at once: how a popup's animator waits for its first record.
    void InitializeHidden();
    void Init() override { Initialize(); }

    /// A request for the state that is shown or being approached changes nothing, and its callback never runs.
    void SetState(UIState state, bool instant = false);
    void SetStateTimed(UIState state, float seconds);
    void SetStateThen(UIState state, Action onArrived, bool instant = false);
    void SetStateWithCallback(UIState state, Action onArrived, float seconds);
    /// At once, without any of the checks of the requests above.
    void JumpToState(UIState state);
    /// A timed change to `Normal` or `Hidden`; the flag is kept even when the state was already so.
    void SetInteractable(bool interactable);
    /// Alternates between `Normal` and `Active`, one pulse duration each way, until the next request.
    void StartPulsing();
    void StopPulsing();
    /// Writes the state's values to every tween's target; the animator's own state stays.
    void ApplyStateToAll(UIState state);

    /// Seconds.
    float defaultDuration = 0.1f;
    float pulseDuration = 1.0f;
    UISoundId normalSoundId = UISoundId::None;
    UISoundId activeSoundId = UISoundId::None;
    UISoundId hiddenSoundId = UISoundId::None;
    std::vector<UIAlphaTween> alphaTweens;
    std::vector<UIColorTween> colorTweens;
    std::vector<UIFillTween> fillTweens;
    std::vector<UISizeTween> sizeTweens;
    std::vector<UIEffectColorTween> effectColorTweens;
    std::vector<UIRectTween> rectTweens;
    std::vector<UITransformTween> transformTweens;

    static void DescribeFields(FieldTable<UIStateAnimator>& fields);

protected:
    void OnManagedUpdate() override;
    void OnDestroy() override;

private:
    template <class F>
    void ForEachList(F&& visit);
    /// Stops a pulse and heads for `state`, unless it is there or on its way; `onArrived`, when given, runs on arrival.
    void Request(UIState state, float seconds, bool instant, std::optional<Action> onArrived);
    void StartTransition(UIState state, float seconds);
    void ApplyTargetState();
    void PlayStateSound(UIState state) const;

    UIState currentState = UIState::Normal;
    UIState targetState = UIState::Normal;
    /// The seven lists joined, in the one order in which they are walked; they point into those lists.
    std::vector<UITween*> allTweens;
    Action onComplete;
    bool callbackPending = false;
    bool isPulsing = false;
    bool isInteractable = true;
    bool isInitialized = false;
};

} // namespace sitework
