/// The on-screen controls of the machine in the player's hands: which of the HUD's controls show for the machine's
/// state, the player's control options and what is coupled to it, where the sticks and the button column sit, and
/// the attach and release buttons. The HUD owns it and holds the controls' content fields.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sitework {

class ControlGroup;
class ControlLayout;
class HudController;
class Machine;
class OnScreenControl;
struct MachineCoupledArgs;
struct MachineStateChangedArgs;

class HudMachineControls {
public:
    explicit HudMachineControls(HudController& hud) : hud(hud) {}

    /// Gathers every control under the HUD's controls root, hidden ones too, and readies each.
    void Init();
    void SetupControls(std::int32_t state, const ControlLayout& layout);
    void RefreshControls();
    void OnMachineStateChanged(const MachineStateChangedArgs& args);
    void OnCouplingChanged(const MachineCoupledArgs& args);
    void ShowViewControls();
    void ShowControlsFor(const ControlGroup& group);
    void HideControlsFor(const ControlGroup& group);
    void ApplyControlSet(const ControlGroup& group);
    /// Hides every control, and has the mission's message make way for what is left of the HUD.
    void HideAllControls();
    /// Hides every control but leaves the mission's message where it stands: for the HUD as it goes, which has the
    /// message make way once it has gone.
    void HideEveryControl();
    void ResetControls();
    void ShowAttachButton(bool visible, bool enabled, std::int32_t kind);
    void SetAttachHolding(bool holding);
    void ShowReleaseButton(bool visible, bool enabled);
    /// Another machine comes into the player's hands: the attach and turn buttons wait for its parts to ask for them.
    void ForgetPartButtons();
    /// The attach button's tap: the key that hooks, attaches and lets go.
    void PressAttachKey();
    /// Lights the arrows of the stick axis of that name.
    void SetAxisHighlight(std::string_view axis, bool on);
    /// The state button's tap: the machine in hand drives or works.
    void ToggleMachineState();
    std::int32_t GetControlMask() const { return controlMask; }
    const std::vector<Ref<OnScreenControl>>& GetControls() const { return controls; }

private:
    // The public calls that show, hide or move controls end by having the mission's message make way for them, once
    // each; these steps of theirs leave that to them.
    void ArrangeControls(std::int32_t state, const ControlLayout& layout);
    /// The machine's controls for the state, and those of the machine it is attached to.
    void ArrangeControlsFor(Machine& machine, std::int32_t state);
    /// Shows the group's controls beside those of the machine in hand.
    void AddControlsOf(const ControlGroup& group);
    void SetVisibleMatching(std::int32_t mask, bool visible);
    void LayoutStickPair(bool wide);
    void LayoutThirdStick(bool wide, float y);
    void LayoutButtonColumn(float y);
    /// Gives the attach button the icon and caption of what a press does now.
    void ApplyAttachLook();
    /// Shows the attach and turn buttons again as the machine's parts last asked for them.
    void ShowPartButtons();

    HudController& hud;
    std::vector<Ref<OnScreenControl>> controls;
    std::int32_t controlMask = 0;
    /// The action of the part whose attach button shows, and whether that part holds a piece.
    std::int32_t attachKind = 0;
    bool attachHolding = false;
    /// What the parts last asked of the attach and turn buttons.
    bool attachShown = false;
    bool attachEnabled = false;
    bool releaseShown = false;
    bool releaseEnabled = false;
};

} // namespace sitework
