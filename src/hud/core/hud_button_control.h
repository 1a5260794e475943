/// A machine control of the HUD that is a plain button: the attach and release buttons, the work-mode switch. The
/// HUD shows it by its control kind and decides what its press does.
#pragma once

#include "engine_api/objects/event.h"
#include "hud/controls/on_screen_control.h"

namespace sitework {

class AnimatedButton;
class Image;

class HudButtonControl final : public OnScreenControl {
public:
    Ref<AnimatedButton> button;
    Ref<Image> icon;

    static void DescribeFields(FieldTable<HudButtonControl>& fields);

    Event<>& Clicked();

    void Reset(bool clearInput) override;
    void SetVisible(bool visible, bool alsoActivate) override;
    void SetActive(bool active) override;
    void SetHighlighted(bool on) override;
};

} // namespace sitework
