/// Payloads of the channels that tell of machines: their states, the controlled one, coupling, loading and places.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/events/game_event_args.h"

#include <tuple>

namespace sitework {

// Carries what happened to machines as handles to the objects concerned, with the numbers or flags
// that go with them. A raiser can build a payload through its constructor or pass loose values,
// which are matched to the fields by their position in kParameters. Each kParameters hides the
// empty one of the base, so a new field must be listed there as well to be reached that way. The
// sender is left out of the lists because the channel sets it.
class Machine;
class MachineRecord;
class Location;

/// Raised only for the machine that the player controls.
struct MachineStateChangedArgs : GameEventArgs {
    Ref<Machine> machine;
    int previousState = 0;
    int newState = 0;

    MachineStateChangedArgs() = default;
    MachineStateChangedArgs(Ref<Machine> machine, int previousState, int newState)
        : machine(machine), previousState(previousState), newState(newState) {}
    // Two of these fields are int, so swapping them here would still compile and hand listeners
    // the old state as the new one.
    static constexpr std::tuple kParameters{&MachineStateChangedArgs::machine, &MachineStateChangedArgs::previousState,
                                            &MachineStateChangedArgs::newState};
};

struct CurrentMachineChangedArgs : GameEventArgs {
    Ref<Machine> previous;
    Ref<Machine> current;

    CurrentMachineChangedArgs() = default;
    CurrentMachineChangedArgs(Ref<Machine> previous, Ref<Machine> current) : previous(previous), current(current) {}
    static constexpr std::tuple kParameters{&CurrentMachineChangedArgs::previous, &CurrentMachineChangedArgs::current};
};

struct MachineCoupledArgs : GameEventArgs {
    Ref<Machine> first;
    Ref<Machine> second;
    bool coupled = false; // false: released

    MachineCoupledArgs() = default;
    MachineCoupledArgs(Ref<Machine> first, Ref<Machine> second, bool coupled)
        : first(first), second(second), coupled(coupled) {}
    static constexpr std::tuple kParameters{&MachineCoupledArgs::first, &MachineCoupledArgs::second,
                                            &MachineCoupledArgs::coupled};
};

/// A machine put on a carrier's load area, or taken off it.
struct MachineLoadChangedArgs : GameEventArgs {
    // Starts as true, unlike the flags of the other payloads here, so the constructor that takes
    // two handles reports loading; taking a machine off needs the longer form with false.
    bool loaded = true;
    Ref<Machine> carrier;
    Ref<Machine> machine;

    MachineLoadChangedArgs() = default;
    // The carrier comes first; both handles have the same type, so the compiler does not notice a
    // swap.
    MachineLoadChangedArgs(Ref<Machine> carrier, Ref<Machine> machine) : carrier(carrier), machine(machine) {}
    MachineLoadChangedArgs(bool loaded, Ref<Machine> carrier, Ref<Machine> machine)
        : loaded(loaded), carrier(carrier), machine(machine) {}
    static constexpr std::tuple kParameters{&MachineLoadChangedArgs::loaded, &MachineLoadChangedArgs::carrier,
                                            &MachineLoadChangedArgs::machine};
};

/// An owned machine entered or left a location.
struct MachineLocationChangedArgs : GameEventArgs {
    Ref<MachineRecord> record;
    Ref<Location> location;
    // A payload made without arguments reads as a machine leaving.
    bool entered = false;

    MachineLocationChangedArgs() = default;
    MachineLocationChangedArgs(Ref<MachineRecord> record, Ref<Location> location, bool entered)
        : record(record), location(location), entered(entered) {}
    static constexpr std::tuple kParameters{&MachineLocationChangedArgs::record, &MachineLocationChangedArgs::location,
                                            &MachineLocationChangedArgs::entered};
};

} // namespace sitework
