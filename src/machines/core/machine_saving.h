/// Moves a machine's pose, state and part states into its fleet record's save state and back. One part that fails to
/// save loses its own state only.
#pragma once

namespace sitework {

class Machine;
class MachineSaveState;

class MachineSaving {
public:
    static void Save(Machine& machine);
    /// Takes the record's save state (a copy when it is another's), its timers, the state and every part's state.
    static void Load(Machine& machine, MachineSaveState* saveRecord);
};

} // namespace sitework
