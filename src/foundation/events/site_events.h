/// Payloads of the channels that tell of locations, cargo, the hook and the site's areas.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/events/game_event_args.h"

#include <string>
#include <tuple>
#include <utility>

namespace sitework {

class CargoComponent;
class Location;

/// The name of the location that was unlocked.
struct LocationUnlockedArgs : GameEventArgs {
    std::string name;

    LocationUnlockedArgs() = default;
    explicit LocationUnlockedArgs(std::string name) : name(std::move(name)) {}
    static constexpr std::tuple kParameters{&LocationUnlockedArgs::name};
};

struct NavigationTargetChangedArgs : GameEventArgs {
    Ref<Location> target;

    NavigationTargetChangedArgs() = default;
    explicit NavigationTargetChangedArgs(Ref<Location> target) : target(target) {}
    static constexpr std::tuple kParameters{&NavigationTargetChangedArgs::target};
};

struct CargoLocationChangedArgs : GameEventArgs {
    Ref<CargoComponent> cargo;
    Ref<Location> location;
    bool entered = false;

    CargoLocationChangedArgs() = default;
    CargoLocationChangedArgs(Ref<CargoComponent> cargo, Ref<Location> location, bool entered)
        : cargo(cargo), location(location), entered(entered) {}
    static constexpr std::tuple kParameters{&CargoLocationChangedArgs::cargo, &CargoLocationChangedArgs::location,
                                            &CargoLocationChangedArgs::entered};
};

/// A load hooked or released; the names are empty when the hook gives none.
struct HookLoadChangedArgs : GameEventArgs {
    bool hooked = false;
    std::string loadName;
    std::string loadKind;
    int machineType = 0; // of the hook's machine

    HookLoadChangedArgs() = default;
    HookLoadChangedArgs(bool hooked, std::string loadName, std::string loadKind, int machineType)
        : hooked(hooked), loadName(std::move(loadName)), loadKind(std::move(loadKind)), machineType(machineType) {}
    static constexpr std::tuple kParameters{&HookLoadChangedArgs::hooked, &HookLoadChangedArgs::loadName,
                                            &HookLoadChangedArgs::loadKind, &HookLoadChangedArgs::machineType};
};

/// The controlled machine entered or left one of the site's areas.
struct SiteAreaChangedArgs : GameEventArgs {
    int area = 0;
    bool entered = false;
    bool isCurrentType = false; // the machine type is that of the machine the player controls
    int machineType = 0;

    SiteAreaChangedArgs() = default;
    /// The raiser knows the type of the controlled machine, which lies above this layer.
    SiteAreaChangedArgs(int area, bool entered, int machineType, int controlledMachineType)
        : area(area), entered(entered), isCurrentType(machineType == controlledMachineType), machineType(machineType) {}
    static constexpr std::tuple kParameters{&SiteAreaChangedArgs::area, &SiteAreaChangedArgs::entered,
                                            &SiteAreaChangedArgs::isCurrentType, &SiteAreaChangedArgs::machineType};
};

} // namespace sitework
