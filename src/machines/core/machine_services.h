/// Where machines find the systems that they call but that are built on them: each puts itself in while it lives.
/// An unset service is skipped: a machine then works on its own, as in a scene without a fleet.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class IMachineCamera;
class IMachineEconomy;
class IMachineFleet;
class IMachineHud;
class IMachineLocations;
class IMachineProgress;
class IMachineWorld;

struct MachineServices {
    Ref<IMachineFleet> fleet;
    Ref<IMachineCamera> camera;
    Ref<IMachineHud> hud;
    Ref<IMachineLocations> locations;
    Ref<IMachineEconomy> economy;
    Ref<IMachineProgress> progress;
    Ref<IMachineWorld> world;
    /// The load benchmark runs: every state, leave and enter check passes.
    bool benchmarkRunning = false;

    /// Reset with the engine.
    static MachineServices& Get();
};

} // namespace sitework
