/// The in-game heads-up display: the buttons that open the travel, fleet and camera-view lists, the speed read-out,
/// and the on-screen controls of the machine in the player's hands, which it lays out for the machine's state, the
/// player's control options and what is coupled to the machine. It also hands the on-screen controls the player
/// input that they write, and is the interface that the machines tell what the player should see. It owns the parts
/// that do the work: the machine controls, the pick lists, the career status and the picture of the view.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/input/key_code.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/subscription.h"
#include "hud/controls/control_input.h"
#include "hud/core/hud_career_status.h"
#include "hud/core/hud_machine_controls.h"
#include "hud/core/hud_pick_lists.h"
#include "hud/core/hud_screenshot.h"
#include "machines/core/i_machine_hud.h"
#include "missions/runtime/mission_interface.h"
#include "ui/canvas/scaled_canvas_behaviour.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class ControlGroup;
class ControlLayout;
class HudButtonControl;
class Image;
class Machine;
class Sprite;
class Minimap;
class WorldMarkerLayer;
class OnScreenControl;
class RectTransform;
class SelectionListWindow;
class StageTabListPanel;
class SpeedDisplayWidget;
class Transform;
class UIStateAnimator;
class VirtualJoystick;
struct CurrentMachineChangedArgs;
struct InGameChangedArgs;
struct LevelBar;
struct MachineCoupledArgs;
struct MachineStateChangedArgs;
struct MissionStateChangedArgs;
enum class GameOption;

class HudController final : public ScaledCanvasBehaviour,
                            public IControlInput,
                            public IMachineHud,
                            public IMissionProgressView {
public:
    /// Bits of `stateFlags`.
    enum StateFlag : std::int32_t { kShown = 1, kHidden = 2, kMenuHighlight = 4 };
    /// Control-kind bits that the layout treats apart.
    enum ControlKind : std::int32_t {
        kGasPedal = 2,
        kBrakePedal = 4,
        kPedalLever = 8,
        kSteering = 16,
        /// The machine kind whose driving controls are two sticks set wide apart.
        kWideDriving = 128,
        kLeftStick = 256,
        kRightStick = 512,
        kThirdStick = 1024,
        kViewControls = 65536,
    };
    /// The attach button's icon for a cargo holder; any other kind shows the hook's.
    static constexpr std::int32_t kCargoAttachKind = 0x20000;
    static constexpr KeyCode kAttachKey = KeyCode::Space;
    /// The read-outs refresh once in this many frames plus one.
    static constexpr int kRefreshFrames = 10;
    // Codes of the screen events that tell the HUD was shown or hidden.
    static constexpr int kShownEvent = 4;
    static constexpr int kHiddenEvent = 5;
    // Palette colours of the level fill: green up to the last level, blue past it.
    static constexpr int kLevelColour = 14;
    static constexpr int kFinalLevelColour = 16;
    /// Shown in place of a number past the last level.
    static constexpr std::string_view kFinalLevelMark = "\u2605";

    Ref<AnimatedButton> travelButton;
    Ref<AnimatedButton> fleetButton;
    Ref<AnimatedButton> cameraButton;
    /// Opens the career menu.
    Ref<AnimatedButton> menuButton;
    /// The player's level: its number on the label, the share of the way to the next on the fill image.
    Ref<AnimatedButton> levelButton;
    Ref<Image> levelFill;
    /// The mission button: its icon tells whether a mission runs, a press shows the open tasks' hints again.
    Ref<AnimatedButton> missionButton;
    std::shared_ptr<Sprite> missionRunningIcon;
    /// The attach button's icon while a press would let the held piece go.
    std::shared_ptr<Sprite> attachReleaseIcon;
    std::shared_ptr<Sprite> missionIdleIcon;
    /// Fills with the running mission's progress, and with the current stage's.
    Ref<Image> missionProgressBar;
    Ref<Image> stageProgressBar;
    /// Fills with the time gone of the finance period, under the money.
    Ref<Image> periodBar;
    /// Font sizes of the level number and of the mark past the last level.
    float levelFontSize = 26;
    float finalLevelFontSize = 34;
    /// Parent of every machine control.
    Ref<Transform> controlsRoot;
    Ref<OnScreenControl> attachButton;
    Ref<OnScreenControl> releaseButton;
    Ref<OnScreenControl> columnButton;
    Ref<VirtualJoystick> leftStick;
    Ref<VirtualJoystick> rightStick;
    Ref<VirtualJoystick> thirdStick;
    /// Switches the machine between driving and working.
    Ref<HudButtonControl> stateButton;
    Ref<SpeedDisplayWidget> speedPanel;
    Ref<UIStateAnimator> hudAnimator;
    Ref<CanvasGroup> hudGroup;
    Ref<SelectionListWindow> listWindow;
    /// The places to travel to, a tab for each expansion stage; the list window shows them when unset.
    Ref<StageTabListPanel> placeListWindow;
    /// Follows the HUD's shown state while the player leaves it switched on.
    Ref<Minimap> minimap;
    /// The markers over points of the world: fill gauges and machines' condition.
    Ref<WorldMarkerLayer> markerLayer;

    // Placements, in interface units from the bottom corners.
    Vector2 stickPairNarrow{28, 24};
    Vector2 stickPairWide{150, 24};
    float thirdStickX = 60;
    float thirdStickWideX = 96;
    /// Heights of the third stick and of the button column above the steering, and with tilt steering.
    float thirdStickHigh = 200;
    float thirdStickLow = 24;
    float buttonColumnX = 50;
    float buttonColumnHigh = 330;
    float buttonColumnLow = 200;
    /// Heights of the speed panel: low beside the pedals, raised when a lever or two sticks take the bottom.
    float speedPanelLow = 16;
    float speedPanelHigh = 200;

    static void DescribeFields(FieldTable<HudController>& fields);

    static Ref<HudController> Instance();
    static bool IsShown();

    void SetShown(bool show);
    void SetVisible(bool show, bool instant);
    void SetMenuHighlight(bool on, bool instant);
    void Release();
    std::int32_t GetStateFlags() const { return stateFlags; }

    // The level bar.

    void SetLevelBar(std::int32_t level, float fill) { careerStatus.SetLevelBar(level, fill); }
    void SetLevelBarFinal(float fill) { careerStatus.SetLevelBarFinal(fill); }

    // The mission button and its progress bars.

    void SetMissionProgress(float progress, float stageRatio) override {
        careerStatus.SetMissionProgress(progress, stageRatio);
    }
    void RefreshMissionButton() { careerStatus.RefreshMissionButton(); }
    static void ShowMissionHints() { HudCareerStatus::ShowMissionHints(); }

    // Machine controls.

    /// Has the mission's message make way for the HUD's controls where they show now: the controls call it whenever
    /// they come, go or move, and the HUD when it goes.
    void KeepMessagesClear();
    void SetupControls(std::int32_t state, const ControlLayout& layout) {
        machineControls.SetupControls(state, layout);
    }
    void RefreshControls() { machineControls.RefreshControls(); }
    /// The read-outs refresh from this frame on.
    void OnMachineStateChanged(const MachineStateChangedArgs& args);
    void OnCouplingChanged(const MachineCoupledArgs& args) { machineControls.OnCouplingChanged(args); }
    void ShowViewControls() { machineControls.ShowViewControls(); }
    void ShowControlsFor(const ControlGroup& group) { machineControls.ShowControlsFor(group); }
    void HideControlsFor(const ControlGroup& group) { machineControls.HideControlsFor(group); }
    void ApplyControlSet(const ControlGroup& group) { machineControls.ApplyControlSet(group); }
    void HideAllControls() { machineControls.HideAllControls(); }
    void ResetControls() { machineControls.ResetControls(); }
    void ShowAttachButton(bool visible, bool enabled, std::int32_t kind) override {
        machineControls.ShowAttachButton(visible, enabled, kind);
    }
    void SetAttachHolding(bool holding) override { machineControls.SetAttachHolding(holding); }
    void ShowReleaseButton(bool visible, bool enabled) override { machineControls.ShowReleaseButton(visible, enabled); }
    void OpenFleetPage() override;
    void ShowFreeFlyPanels() override { ShowViewControls(); }
    void ShowPointer(bool autoHide, std::int32_t style, const Vector3& position) override;
    void PressAttachKey() { machineControls.PressAttachKey(); }
    void SetAxisHighlight(std::string_view axis, bool on) { machineControls.SetAxisHighlight(axis, on); }
    std::int32_t GetControlMask() const { return machineControls.GetControlMask(); }
    const std::vector<Ref<OnScreenControl>>& GetControls() const { return machineControls.GetControls(); }

    // Pick lists and pages.

    void ShowTravelList() { pickLists.ShowTravelList(); }
    void ShowFleetList() { pickLists.ShowFleetList(); }
    void ShowCameraViewList() { pickLists.ShowCameraViewList(); }
    void UseMissionMachine() { pickLists.UseMissionMachine(); }
    /// Closes whichever pick list is open, as its close button would; false when none was.
    bool CloseOpenList();
    bool IsListOpen() const;
    static void OpenProfilePage() { HudCareerStatus::OpenProfilePage(); }
    static void OpenMenuPage() { HudCareerStatus::OpenMenuPage(); }
    static void OpenMap() { HudCareerStatus::OpenMap(); }
    static void OpenMissionPage() { HudCareerStatus::OpenMissionPage(); }

    /// The game view without the HUD, shown in the popup layer's picture view.
    Routine CaptureScreenshot() { return screenshotTaker.Capture(); }

    // IControlInput.
    InputAxisMapper& GetAxisMapper() override;
    Ref<IUpdateChannel> GetInputChannel() override;

    // IMachineHud. The markers over the world are the marker layer's.
    void ShowToast(const std::string& text, int kind, int style, float seconds) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    /// Forward, neutral or reverse, on the speed panel's message line.
    void ShowDriveMode(const std::string& label) override;
    void ShowMachineIndicator(Machine& machine, Transform& at) override;
    void ShowWorldIndicator(IMaterialContainer& source, Transform& at) override;
    void RemoveIndicators(Machine& machine) override;
    void RunBehindLoadingScreen(Routine job, int style, int flags) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnManagedUpdate() override;
    void OnInGameChanged(const InGameChangedArgs& args);
    void OnMissionStateChanged(const MissionStateChangedArgs& args);
    void OnCurrentMachineChanged(const CurrentMachineChangedArgs& args);
    void OnOptionChanged(GameOption option);
    void ShowLevelBar(const LevelBar& bar) { careerStatus.ShowLevelBar(bar); }
    void ShowPeriodFill(float fill) { careerStatus.ShowPeriodFill(fill); }
    void ConnectSpeedPanel();
    float DisplaySpeed();
    void ToggleCruise(bool forceOff);
    bool IsCruiseEngaged();
    /// The cruise-control option switched during play: the button may be pressed or not, and a switch off lets the
    /// cruise control of the machine in the player's hands go.
    void ApplyCruiseControlOption();
    void ToggleMachineState() { machineControls.ToggleMachineState(); }

    HudMachineControls machineControls{*this};
    HudPickLists pickLists{*this};
    HudCareerStatus careerStatus{*this};
    HudScreenshot screenshotTaker{*this};
    std::int32_t stateFlags = 0;
    int frameCounter = 0;
    bool listening = false;
    /// The cruise-control option as last heard, so that only a switch of it acts.
    bool cruiseOption = false;
    Subscription optionsSubscription;
    Subscription levelSubscription;
    Subscription periodSubscription;
    Coroutine screenshot;
    /// What the mission's message keeps clear of: the third stick's reach and the map.
    std::vector<Ref<RectTransform>> messageClearOf;
};

} // namespace sitework
