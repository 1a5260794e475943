/// What the in-game interface asks of the missions: whether the tutorial runs, whether a machine type has a mission
/// of its own and starting it, and where the running mission takes place. The mission manager puts itself in while a
/// game is loaded; with nothing put in, no mission runs and none can be started.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sitework {

class Location;

/// The running mission's place, for the minimap's mission marker.
struct RunningMissionPlace {
    std::string missionName;
    /// Whether the mission has an area object at all.
    bool hasArea = false;
    /// The area's location; unset when the area has none.
    Ref<Location> location;
    /// The location is kept from the player for now (it shows no marker).
    bool withheld = false;
};

class IMissionLookup {
public:
    virtual bool IsTutorialRunning() = 0;
    /// True when the machine type has a mission that can be offered.
    virtual bool HasMissionId(std::int32_t machineTypeId) = 0;
    /// True when the mission started.
    virtual bool StartMissionById(std::int32_t missionId) = 0;
    /// None while no mission runs.
    virtual std::optional<RunningMissionPlace> GetRunningMissionPlace() = 0;

protected:
    ~IMissionLookup() = default;
};

class MissionLookup {
public:
    static void Set(Ref<IMissionLookup> lookup);
    static Ref<IMissionLookup> Get();

    // The questions, answered as "no" while nothing is put in.
    static bool IsTutorialRunning();
    static bool HasMissionId(std::int32_t machineTypeId);
    static bool StartMissionById(std::int32_t missionId);
    static std::optional<RunningMissionPlace> GetRunningMissionPlace();
};

} // namespace sitework
