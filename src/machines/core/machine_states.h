/// Which of its allowed states a machine is in, the checks that let it change state, be left or be entered, and the
/// reasons a refusal gives. A state is one bit: idle, driving, working and the higher working states.
#pragma once

#include "machines/core/machine_state.h"

#include <string>

namespace sitework {

class ILeaveCheckPart;
class Machine;

class MachineStates {
public:
    explicit MachineStates(Machine& owner) : machine(owner) {}
    MachineStates(const MachineStates&) = delete;
    MachineStates& operator=(const MachineStates&) = delete;

    /// Tells the parts (and, for the controlled machine, everyone) of the change; false when it is the state already.
    bool Set(int newState);
    /// Whether the machine may change to the state; a refusal shows its reason.
    bool CanEnter(int newState);
    /// The next allowed working state after this one, if the machine may go there.
    bool Cycle();
    void Reset();
    /// Standing still: between driving and working, putting the support legs out or in.
    bool ToggleWorkMode();
    bool HasSelectable() const;

    /// The base checks of the machine's own `CheckStateChange` and `CanBeLeft`.
    bool CheckChange(int newState);
    bool CheckLeave();
    bool CheckEnter();
    bool CanSwitchTo(Machine& other);

    /// The text id of a state bit's name; 0 for what is not one state.
    static int TextId(int state);

    int Current() const { return state; }
    int Previous() const { return previous; }
    void SetPrevious(int value) { previous = value; }
    const std::string& BlockReason() const { return blockReason; }
    const std::string& RefusalReason() const { return refusalReason; }
    void SetBlockReason(std::string reason) { blockReason = std::move(reason); }
    void SetRefusalReason(std::string reason) { refusalReason = std::move(reason); }

private:
    /// Whether every leave check part allows it; the first that does not gives its reason as the block reason.
    bool PartsAllow(bool (ILeaveCheckPart::*allows)());

    Machine& machine;
    int state = static_cast<int>(MachineState::Idle);
    int previous = static_cast<int>(MachineState::Idle);
    std::string blockReason;
    std::string refusalReason;
};

} // namespace sitework
