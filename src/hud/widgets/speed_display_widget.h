/// The HUD's speed panel while driving: the speed of the controlled machine with its unit, a cruise-control button
/// that is lit while the cruise control holds the speed, and a short message line that clears itself after a second.
/// The HUD tells it which machine it reads.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"

#include <string_view>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;

class SpeedDisplayWidget : public ManagedBehaviour {
public:
    /// Seconds that a message stays.
    static constexpr float kMessageSeconds = 1.0f;

    /// The machine that the player drives: its speed in the unit of the options, its cruise-control switch (the
    /// argument forces it off) and whether the cruise control holds the speed. Without a machine the speed stays as
    /// it was.
    void SetMachine(Delegate<float()> displaySpeed, Delegate<void(bool)> toggleCruiseControl,
                    Delegate<bool()> cruiseEngaged);

    void SetShown(bool shown);
    /// The speed, and the cruise-control button lit or not: braking lets the cruise control go between presses.
    void UpdateSpeed();
    void SetVerticalOffset(float y);
    void ShowMessage(std::string_view text);
    void HideMessage();
    /// Names the unit of the options, the one that the machine gives its speed in.
    void RefreshUnitLabel();
    void ToggleCruise();
    /// Shows the cruise-control button only for a machine that has a cruise control to switch.
    void SetCruiseAvailable(bool available);
    /// Whether a press on the cruise-control button may switch the cruise control; one that may not is dimmed.
    void SetCruiseInteractable(bool interactable);
    bool IsCruiseInteractable() const;
    /// Lights the cruise-control button while the cruise control holds the speed.
    void RefreshCruiseLook();
    bool IsCruiseLit() const;

    Ref<RectTransform> frame;
    Ref<Text> speedText;
    Ref<Text> unitText;
    /// Enabled only while a message shows.
    Ref<Text> messageText;
    Ref<AnimatedButton> cruiseButton;
    /// Over the cruise-control button, shown while the cruise control is engaged.
    Ref<GameObject> cruiseEngagedLook;
    /// Dims the cruise-control button while it may not be pressed.
    Ref<CanvasGroup> cruiseGroup;

    static void DescribeFields(FieldTable<SpeedDisplayWidget>& fields);

private:
    Delegate<float()> displaySpeed;
    Delegate<void(bool)> toggleCruiseControl;
    Delegate<bool()> cruiseEngaged;
    bool cruiseListenerAdded = false;
};

} // namespace sitework
