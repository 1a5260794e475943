/// The game's on/off control: a toggle whose optional state animator shows the on state, switched on lazily by its
/// event getter, with an enable switch that also drives the animator and a click sound.
#pragma once

#include "engine_api/canvas/widgets/toggle.h"
#include "ui/sound/ui_sound_id.h"

#include <cstdint>

namespace sitework {

class RectTransform;
class UIStateAnimator;

class AnimatedToggle : public Toggle {
public:
    Event<bool>& GetValueChangedEvent();
    /// The first call initialises the animator and lets it follow the value; true only then.
    virtual bool EnableEvents(std::int32_t mask);
    virtual void SetVisible(bool visible);
    /// On shows `Active`, off `Normal`; at once while the toggle is not in the active hierarchy.
    void UpdateState(bool on);
    void SetEnabled(bool enabled, bool keepComponentEnabled = false);
    bool IsInitialized() const { return eventsInitialized; }

    void OnPointerClick(PointerEventData& event) override;

    Ref<RectTransform> rectTransform;
    Ref<UIStateAnimator> animator;
    UISoundId clickSoundId = UISoundId::Click;
    std::int32_t eventFlags = 0;

    static void DescribeFields(FieldTable<AnimatedToggle>& fields);

private:
    bool eventsInitialized = false;
};

} // namespace sitework
