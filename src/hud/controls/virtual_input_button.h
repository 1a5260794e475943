/// A button held with a finger: either a key that is down while it is held, or an axis that ramps toward a target
/// while it is held and drops to 0 the moment it is let go (the throttle, the brake, the arm and bucket buttons).
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/input/key_code.h"
#include "engine_api/resources/enum_names.h"
#include "hud/controls/virtual_control.h"

#include <string>

namespace sitework {

class UIStateAnimator;

/// What a hold button works on.
enum class HoldInputMode : std::int32_t {
    NotConfigured = 0,
    Key = 1,
    /// Every other value.
    Axis = 2,
};
SITEWORK_ENUM_NAMES(HoldInputMode, NotConfigured, Key, Axis);

class VirtualInputButton : public VirtualControl, public IPointerDownHandler, public IPointerUpHandler {
public:
    void Init() override;
    void Reset(bool clearInput) override;
    void SetActive(bool active) override;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    bool IsHeld() const { return held; }
    bool IsKeyMode() const { return inputMode == HoldInputMode::Key; }
    KeyCode Key() const { return static_cast<KeyCode>(keyCode); }

    HoldInputMode inputMode = HoldInputMode::NotConfigured;
    /// The key's code, as the keyboard gives it: 32 is the space bar.
    std::int32_t keyCode = 0;
    std::string axisName{kStandardAxisX};
    /// The axis value reached while held.
    float targetValue = 1.0f;
    /// Axis units a second while held: from 0 to 1 in a third of a second.
    float rampSpeed = 3.0f;
    /// The button's own look: enabled or disabled.
    Ref<UIStateAnimator> buttonAnimator;

    static void DescribeFields(FieldTable<VirtualInputButton>& fields);

protected:
    void OnManagedUpdate() override;

private:
    void Release();

    bool held = false;
};

} // namespace sitework
