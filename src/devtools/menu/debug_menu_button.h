/// The HUD's button to the developer menu. In a build with the developer menu it makes the menu's panel and opens it
/// on a press, and shows on itself when an error was logged; in any other build it switches itself and its button
/// off when it wakes, so that nothing of the menu exists or runs.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class AnimatedButton;
class DebugMenuPanel;
class DeveloperTools;
class GameObject;
class Image;
class Transform;

class DebugMenuButton final : public Behaviour {
public:
    Ref<AnimatedButton> button;
    Ref<GameObject> panelPrefab;
    /// Where the panel is made: over the rest of the game's interface; at the scene's root when unset.
    Ref<Transform> panelParent;
    /// Lit in the error colour while an error waits to be read.
    Ref<Image> errorMarker;

    static void DescribeFields(FieldTable<DebugMenuButton>& fields);

    Ref<DebugMenuPanel> GetPanel() const { return panel; }
    /// The pages pause the game and take the HUD away while the menu is open.
    void OpenMenu();
    /// Interface points from the top of the screen to the foot of the menu's tabs, which the developer's windows
    /// keep clear of while the menu is open; 0 while it is closed.
    float MenuBandHeight() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<DebugMenuPanel> panel;
    Ref<DeveloperTools> tools;
    bool lit = false;
};

} // namespace sitework
