/// Where machines find the systems that they call but that are built on them: each puts itself in while it lives.
/// An unset service is skipped: a machine then works on its own, as in a scene without a fleet.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class IMachineCamera;
class IMachineEconomy;
class IMachineFleet;
class IMachineCompany;
class ILocationMissions;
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
    /// The running jobs, as the locations and the fleet ask after them.
    Ref<ILocationMissions> missions;
    /// The load benchmark runs: every state, leave and enter check passes.
    bool benchmarkRunning = false;

    /// Reset with the engine.
    static MachineServices& Get();

    /// The company whose machines these are. Unlike the services above it lives as long as the program: the career
    /// puts in the chosen slot's company as the program starts. Throws while none is put in.
    static IMachineCompany& Company();
    static void SetCompany(IMachineCompany& company);
};

} // namespace sitework
