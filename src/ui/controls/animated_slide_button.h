/// A button that a finger sliding over a row of buttons works: sliding onto it presses it, sliding off releases it,
/// and chosen pointer events click it.
#pragma once

#include "ui/controls/animated_button.h"

namespace sitework {

class AnimatedSlideButton : public AnimatedButton {
public:
    /// Adds the pointer events that the select and click masks need, on the first call only.
    bool EnableEvents(std::int32_t mask) override;

    /// `PointerEventMask` bits: where the button presses and releases itself.
    std::int32_t selectEvents = 0;
    /// `PointerEventMask` bits: where it clicks itself.
    std::int32_t clickEvents = 0;
    UISoundId additionalSoundId = UISoundId::None;

    static void DescribeFields(FieldTable<AnimatedSlideButton>& fields);

protected:
    void HandlePointerDown(PointerEventData& event) override;
    void HandlePointerUp(PointerEventData& event) override;
    void HandlePointerEnter(PointerEventData& event) override;
    void HandlePointerExit(PointerEventData& event) override;

private:
    void ClickSelf(PointerEventData& event);
};

} // namespace sitework
