/// Lifts one HUD button above the dimmed interface for a tutorial hint: a frame is drawn around it, the button
/// pulses, the game pauses while the hint shows, and the button's next press (or long press) ends the hint and then
/// does what it always does.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>

namespace sitework {

class AnimatedButton;
class GameObject;
class Transform;

class HintHighlighter final : public ManagedBehaviour {
public:
    /// The highlight drawn round the button, and where it rests while no hint shows.
    Ref<Transform> frame;
    Ref<Transform> frameHome;
    /// Above the dimmed HUD: the button is lifted here while highlighted.
    Ref<Transform> buttonLayer;

    static void DescribeFields(FieldTable<HintHighlighter>& fields);

    /// `style` is the button event that ends the hint: a click or a long press.
    void Show(AnimatedButton& button, std::int32_t style);
    /// Ends the hint of that button; any other button is left alone, with a warning. Once the button's own press
    /// has ended the hint, nothing is left to end.
    void Hide(const AnimatedButton& button);
    /// Puts the button and the frame back and resumes the game if the hint paused it.
    void Release();

    Ref<AnimatedButton> GetButton() const { return button; }
    bool HasPausedGame() const { return pausedHere; }

private:
    void Restore(bool restoreListeners);
    void DropPlace();

    bool pausedHere = false;
    Ref<Transform> frameParent;
    Ref<Transform> buttonHome;
    int buttonSiblingIndex = 0;
    /// Holds the lifted button's room in its row while the hint shows.
    Ref<GameObject> buttonPlace;
    Ref<AnimatedButton> button;
};

} // namespace sitework
