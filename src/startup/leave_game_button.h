/// The game's Leave button: once the player confirms, it saves the game and returns to the menu. The game's interface,
/// which holds it, shows only while the player is in the game; the button itself goes with the HUD while a camera
/// shot, such as a job's fly-over, holds the HUD hidden, and out of the picture that the camera button takes.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class GameObject;
struct InGameChangedArgs;

class LeaveGameButton final : public Behaviour {
public:
    Ref<AnimatedButton> button;
    /// The game's interface: hidden in the menu and while the game loads.
    Ref<GameObject> panel;
    /// The button's own group: faded out and let through while a camera shot holds the HUD hidden.
    Ref<CanvasGroup> group;

    static void DescribeFields(FieldTable<LeaveGameButton>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClicked();
    void Leave();
    void OnInGameChanged(const InGameChangedArgs& args);
    void OnHudHoldChanged(bool held);
    void OnPictureTaking(bool taking);
    void ApplyShown();

    bool hudHeld = false;
    bool pictureTaken = false;
};

} // namespace sitework
