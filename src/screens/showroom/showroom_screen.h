/// The screen over the showroom's stage: the details of the machine shown, its condition, the steps to the next and
/// the previous machine at the depot, its repair, the close-up switch, an information button, the way to the fleet
/// and a close button. While it is open the game is paused, the HUD is hidden and the showroom flag is set.
#pragma once

#include "engine_api/objects/subscription.h"
#include "ui/canvas/scaled_canvas_behaviour.h"

#include <cstdint>

namespace sitework {

class AnimatedButton;
class AnimatedToggle;
class CanvasGroup;
class FleetWindow;
class Image;
class MachineListEntry;
class MachineRecord;
class UIStateAnimator;

class ShowroomScreen final : public ScaledCanvasBehaviour {
public:
    Ref<AnimatedButton> closeButton;
    Ref<AnimatedButton> pageButton;
    Ref<UIStateAnimator> animator;
    Ref<CanvasGroup> canvasGroup;
    Ref<AnimatedButton> infoButton;
    Ref<AnimatedToggle> detailsToggle;
    Ref<AnimatedButton> nextButton;
    Ref<AnimatedButton> previousButton;
    Ref<AnimatedButton> repairButton;
    Ref<Image> conditionBar;
    Ref<MachineListEntry> machineEntry;
    /// Whose machines at the depot ask for the showroom.
    Ref<FleetWindow> fleetWindow;

    static void DescribeFields(FieldTable<ShowroomScreen>& fields);
    static Ref<ShowroomScreen> Instance();

    /// Opens the screen on a machine of the depot; nothing at all changes when the showroom refuses it.
    void Show(Ref<MachineRecord> record);
    void Hide();
    bool IsShown() const { return shown; }
    void SetVisuals(bool show, bool instant);
    void RefreshEntry();
    void ShowNext();
    void ShowPrevious();
    /// Prices the repair of the machine shown and asks before it is booked; a player short of the money is told so.
    void ConfirmRepair();
    void ShowInfo();
    void HideAndOpenPage();
    void OnDetailsToggled(bool on);

    /// The wear of a condition in whole per cent: 100 less the condition's per cent, cut toward zero.
    static std::int32_t WearPercent(float condition);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RepairAction();
    void AfterStep(const Ref<MachineRecord>& shownRecord);

    bool initialized = false;
    bool hudHidden = false;
    bool pausedGame = false;
    bool shown = false;
    Subscription showroomRequests;
};

} // namespace sitework
