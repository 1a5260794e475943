/// The game's button: a click with its sound, opt-in pointer events, a long press that swallows the click after it,
/// an optional state animator that shows it enabled or disabled, an icon and a caption, and one temporary listener
/// that can be put in front of its usual ones.
#pragma once

#include "engine_api/canvas/widgets/button.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/event.h"
#include "ui/controls/button_event_flags.h"
#include "ui/icons/icon_id.h"
#include "ui/sound/ui_sound_id.h"

#include <memory>

namespace sitework {

class Image;
class RectTransform;
class Sprite;
class Text;
class UIStateAnimator;

class AnimatedButton : public Button {
public:
    using PointerEvent = Event<PointerEventData&>;

    // Each getter switches its event on.
    Event<>& GetClickEvent();
    PointerEvent& GetPointerDownEvent();
    PointerEvent& GetPointerUpEvent();
    PointerEvent& GetPointerEnterEvent();
    PointerEvent& GetPointerExitEvent();
    Event<>& GetLongPressEvent();
    void SetClickEvent(Event<> value) { onClick = std::move(value); }
    void SetLongPressEvent(Event<> value) { longPressEvent = std::move(value); }
    bool IsLongPressRunning() const { return longPressRunning; }

    /// Adds the bits; the first call also initialises the animator. True only on that first call.
    virtual bool EnableEvents(std::int32_t mask);
    void SetVisible(bool visible);
    /// With `keepComponentEnabled` the button still takes the pointer while it looks disabled.
    void SetEnabled(bool enabled, bool keepComponentEnabled = false);
    void SetIcon(std::shared_ptr<Sprite> sprite);
    void SetIconById(IconId id);
    /// Sets the caption, when the button has one.
    void SetLabel(std::string_view text);
    /// Until it has run once, `callback` alone answers the click (event 1) or the long press (event 32); the usual
    /// listeners follow it. Every call is paired with one `RestoreListeners`.
    void SetExclusiveListener(std::int32_t event, Action callback);
    /// Puts the usual listeners back and raises event 1 or 32 on them; 0 raises nothing.
    void RestoreListeners(std::int32_t event);
    void SetLongPressRunning(bool running);

    void OnPointerClick(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    /// Clicks; on a button with a long press, only once the key comes up within `longPressTime`, held longer it
    /// raises the long press.
    void OnSubmit() override;

    Ref<RectTransform> rectTransform;
    Ref<Image> iconImage;
    Ref<Text> label;
    /// Seconds of unscaled time.
    float longPressTime = 1.0f;
    Ref<UIStateAnimator> animator;
    UISoundId clickSoundId = UISoundId::Click;
    std::int32_t eventFlags = 0;

    static void DescribeFields(FieldTable<AnimatedButton>& fields);

protected:
    void OnDisable() override;

    virtual void HandlePointerDown(PointerEventData& event);
    virtual void HandlePointerUp(PointerEventData& event);
    virtual void HandlePointerEnter(PointerEventData& event);
    virtual void HandlePointerExit(PointerEventData& event);

    bool Has(std::int32_t bits) const { return (eventFlags & bits) != 0; }
    bool AcceptsPointer() const { return AcceptsInput(); }

private:
    Routine HoldRoutine();
    /// The click of the menus' Submit, with its sound.
    void ClickBySubmit();
    /// A long press once Submit is held for `longPressTime`; let go sooner, a click.
    Routine SubmitHoldRoutine();

    PointerEvent pointerDownEvent;
    PointerEvent pointerUpEvent;
    PointerEvent pointerEnterEvent;
    PointerEvent pointerExitEvent;
    Event<> longPressEvent;
    bool longPressRunning = false;
    bool longPressFired = false;
    Coroutine longPressRoutine;
    Coroutine submitHoldRoutine;
    bool animatorReady = false;
    bool eventsInitialized = false;
    Event<> savedClickEvent;
    Event<> savedLongPressEvent;
};

} // namespace sitework
