// Changes a machine's state and answers whether it may change state, be left or be entered.
#include "machines/core/machine_states.h"

#include "data/localization/localization.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/box_probe_queries.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_leave_check_part.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_services.h"
#include "texts/machines.h"

#include <vector>

namespace sitework {

namespace {
// The probe of the clearance check, raised off the ground by this much (metres).
constexpr int kClearanceQuery = 12;
constexpr float kClearanceRaise = 0.5f;
} // namespace

// Makes the change without asking whether it is allowed; that is for CanEnter, which Cycle calls
// first. Asking for the state the machine is already in returns false and leaves `previous` alone,
// so a repeated call can't overwrite the state to come back to.
bool MachineStates::Set(int newState) {
    if (newState == state) {
        return false;
    }
    const int oldState = state;
    previous = oldState;
    // Both fields are written before anyone is told, so a listener or part that asks the machine
    // for its state already reads the new one.
    state = newState;
    // Only the machine that the fleet reports as controlled raises the event; its parts are
    // notified below either way.
    if (IMachineFleet::GetCurrentMachine().Get() == &machine) {
        EventChannelRegistry::MachineStateChanged.Raise(&machine,
                                                        MachineStateChangedArgs(&machine, oldState, newState));
    }
    // Iterates over a copy, so a part that changes the machine's part list while it reacts does
    // not upset the loop.
    const std::vector<Ref<MachineComponent>> snapshot = machine.GetParts();
    for (const Ref<MachineComponent>& part : snapshot) {
        if (part) {
            part->NotifyStateChanged(oldState, newState);
        }
    }
    return true;
}

// More than a question: a refusal shows the stage preview and a toast with `refusalReason`, so
// calling it just to probe a state would put messages on the player's screen.
bool MachineStates::CanEnter(int newState) {
    if (machine.CheckStateChange(newState)) {
        return true;
    }
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        world->ShowStagePreview();
    }
    machine.ShowToast(refusalReason, -2, IMachineHud::kSoundStyle, 2.0f);
    return false;
}

// Doubling the state moves to the next bit, skipping those not allowed. With allowed states 7,
// state 2 goes to 4, and 4 goes to 8, which exceeds 7 and wraps to 2. With 3, state 2 wraps back
// to itself, so Set returns false.
bool MachineStates::Cycle() {
    const int allowedStates = machine.allowedStates;
    if (allowedStates == state) {
        return false;
    }
    // Cycling goes through the working states from 2 up; with none of them allowed there is nothing to go to.
    if ((allowedStates & ~Machine::kIdle) == 0) {
        return false;
    }
    int candidate = state * 2;
    while (true) {
        if (candidate > allowedStates || candidate <= 0) {
            candidate = Machine::kDriving;
        }
        if (candidate & allowedStates) {
            break;
        }
        candidate *= 2;
    }
    return CanEnter(candidate) && Set(candidate);
}

void MachineStates::Reset() {
    machine.Parts().RestorePoses(true, Machine::kReset);
    // A machine out of play stays idle, and its next activation enters the state that it was left in: there the
    // default state is only kept for it, as a teleport with the reset flag does. Set would make idle the state to
    // come back to, and the machine could not be driven again once taken.
    if (machine.IsActive()) {
        // Goes straight to Set, so no part or support check can hold up a reset.
        Set(machine.GetDefaultState());
    } else {
        previous = machine.GetDefaultState();
    }
}

// From another state it cycles first, and the supports are toggled only if that lands in driving.
// With allowed states 7, a machine in state 4 goes to 2 and toggles its supports in the same call;
// one already driving only toggles them.
bool MachineStates::ToggleWorkMode() {
    if (machine.GetAbsSpeedKmh() > Machine::kMovingSpeed) {
        return false;
    }
    if (state != Machine::kDriving) {
        const bool changed = Cycle();
        if (state != Machine::kDriving) {
            return changed;
        }
    }
    machine.ToggleSupportParts();
    return true;
}

bool MachineStates::HasSelectable() const {
    return (machine.allowedStates & ~machine.GetDefaultState()) != 0;
}

// Every part is asked even after one refuses, so the player gets all the reasons at once.
// `refusalReason` is written only on refusal; after a success it still holds the older text.
bool MachineStates::CheckChange(int newState) {
    if (MachineServices::Get().benchmarkRunning) {
        return true;
    }
    if (newState != Machine::kDriving && machine.hasSupportParts && !machine.IsSupportDeployed()) {
        refusalReason = Localization::GetText(text::kSupportsNotDeployed);
        return false;
    }
    bool refused = false;
    std::vector<std::string> texts;
    std::vector<Ref<IJointedPart>> blockingJoints;
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    for (const Ref<IStateCheckPart>& part : machine.Parts().StateCheckParts()) {
        if (part->AllowsState(newState)) {
            continue;
        }
        refused = true;
        // A part blocked by its shape is shown through previews and adds no text; if all refusals
        // are of this kind, the message is the heading alone.
        if (part->IsBlockedByShape()) {
            if (IJointedPart* joint = dynamic_cast<IJointedPart*>(part.Get())) {
                joint->CollectBlockingJoints(blockingJoints);
            }
            if (world) {
                world->AddStagePreviewObject(part->GetPreviewObject());
            }
        } else {
            texts.push_back(part->GetRefusalText());
        }
    }
    for (const Ref<IJointedPart>& joint : blockingJoints) {
        joint->ShowBlockedPreview();
    }
    if (refused) {
        refusalReason = Localization::GetText(text::kStateChangeBlocked);
        if (!texts.empty()) {
            refusalReason += "\n";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                refusalReason += (i > 0 ? "\n" : "") + texts[i];
            }
        }
        return false;
    }
    if (newState != Machine::kDriving && machine.checkClearance) {
        Vector3 size;
        Vector3 centre;
        machine.GetLocalBounds(false, false, size, centre);
        const ProbeBox box{kClearanceQuery, 0, machine.GetPosition(), machine.GetRotation(), size, centre};
        // A blocked probe only warns: the change is still allowed.
        if (BoxProbeQueries::IsBlocked(box, kClearanceRaise, machine.clearanceExtra)) {
            machine.ShowToast(Localization::GetText(text::kClearanceWarning), 0, IMachineHud::kSoundStyle, 2.0f);
        }
    }
    return true;
}

bool MachineStates::CheckLeave() {
    if (MachineServices::Get().benchmarkRunning) {
        return true;
    }
    if (machine.HasLinkedZone() && !machine.IsParked()) {
        blockReason = Localization::GetText(text::kMachineBoundToZone);
        return false;
    }
    return PartsAllow(&ILeaveCheckPart::AllowsLeave);
}

bool MachineStates::CheckEnter() {
    return MachineServices::Get().benchmarkRunning || PartsAllow(&ILeaveCheckPart::AllowsEnter);
}

// Stops at the first part that refuses and keeps its text alone, unlike CheckChange. With no such
// parts the answer is yes.
bool MachineStates::PartsAllow(bool (ILeaveCheckPart::*allows)()) {
    for (const Ref<ILeaveCheckPart>& part : machine.Parts().LeaveCheckParts()) {
        if (!((*part).*allows)()) {
            blockReason = part->GetBlockText();
            return false;
        }
    }
    return true;
}

bool MachineStates::CanSwitchTo(Machine& other) {
    if (MachineServices::Get().benchmarkRunning) {
        return true;
    }
    // The other machine is asked only once this one can be left.
    return machine.CanBeLeft() && other.CanBeEntered();
}

int MachineStates::TextId(int value) {
    constexpr int kFirstStateText = 3408;
    constexpr int kLastStateBit = 131072;
    // Rejects idle and any value with more than one bit: 6 & 5 is 4, so 6 gives 0. Of the rest, 2
    // gives 3408, 4 gives 3409 and 131072 gives 3424.
    if (value < Machine::kDriving || value > kLastStateBit || (value & (value - 1)) != 0) {
        return 0;
    }
    int index = 0;
    for (int bit = Machine::kDriving; bit < value; bit *= 2) {
        ++index;
    }
    return kFirstStateText + index;
}

} // namespace sitework
