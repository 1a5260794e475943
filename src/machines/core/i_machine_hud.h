/// What a machine asks of the interface that the player sees: notices, messages, world indicators and the loading
/// screen. The HUD implements it.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>

namespace sitework {

class IMaterialContainer;
class Machine;
class Transform;

class IMachineHud {
public:
    virtual ~IMachineHud() = default;

    /// The style of a toast that plays its sound.
    static constexpr int kSoundStyle = 1;

    /// A short notice; `kind` merges notices of one kind, `style` `kSoundStyle` plays its sound.
    virtual void ShowToast(const std::string& text, int kind, int style, float seconds) = 0;
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
    /// A marker of the machine's condition over it, for a moment.
    virtual void ShowMachineIndicator(Machine& machine, Transform& at) = 0;
    /// A marker of how full the container is over it, for a moment, when the container shows one.
    virtual void ShowWorldIndicator(IMaterialContainer& source, Transform& at) = 0;
    virtual void RemoveIndicators(Machine& machine) = 0;
    /// Runs the job behind the loading screen, shown in `style` with element `flags`.
    virtual void RunBehindLoadingScreen(Routine job, int style, int flags) = 0;
    /// The pedal chose a new drive direction; the driving display shows its label for a moment.
    virtual void ShowDriveMode(const std::string& /*label*/) {}
    /// The button of a part that takes hold of cargo: a crane hook or an attach point. `kind` is the part's action,
    /// which picks the button's icon.
    virtual void ShowAttachButton(bool /*visible*/, bool /*enabled*/, std::int32_t /*kind*/) {}
    /// Whether the part of the attach button holds a piece, so that a press lets it go: the button then says so.
    /// Hiding the button forgets it.
    virtual void SetAttachHolding(bool /*holding*/) {}
    /// The hook's second control, which turns the load.
    virtual void ShowReleaseButton(bool /*visible*/, bool /*enabled*/) {}
    /// Opens the fleet's page of the machine menu.
    virtual void OpenFleetPage() {}
    /// The camera flies free of the machine: only the camera's own controls show.
    virtual void ShowFreeFlyPanels() {}
    /// The spinning hint over a point of the world, in one of its icon styles; `autoHide` takes it away after a
    /// few seconds.
    virtual void ShowPointer(bool /*autoHide*/, std::int32_t /*style*/, const Vector3& /*position*/) {}
};

} // namespace sitework
