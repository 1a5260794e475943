/// What the locations, the fleet and the machines ask of the mission code: whether a mission is loaded and which, the
/// area that placements avoid while it runs, the end of a mission whose machine has left its area, and the tutorial
/// that a worn machine offers. The mission manager puts itself in (`LocationManager::SetMissions`, kept in
/// `MachineServices`) while it lives; without one, no mission runs.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class Location;

class ILocationMissions {
public:
    virtual bool IsMissionLoaded() = 0;
    virtual bool IsSpecialMissionLoaded() = 0;
    /// Whether the current mission's definition keeps its machines in the mission area.
    virtual bool ChecksMissionArea() = 0;
    /// The current mission's area location; unset for none.
    virtual Ref<Location> GetMissionArea() = 0;
    /// Ends the current mission with the given result behind the loading screen.
    virtual void EndBehindLoadingScreen(int result) = 0;
    /// Record id of the machine that the current mission gives the player; 0 when it gives none.
    virtual int GetMissionMachineId() { return 0; }
    /// Whether the running stage of the current mission watches the work on a road surface.
    virtual bool WatchesRoadSurface() { return false; }
    /// Whether the player has taken or turned down the tutorial; until then a machine worn past a mark offers it.
    virtual bool IsTutorialTaken() { return true; }
    /// Offers the player the tutorial.
    virtual void OfferTutorial() {}
    /// A player who has repaired a machine knows what the tutorial teaches: it is not offered again.
    virtual void MarkTutorialTaken() {}

protected:
    ~ILocationMissions() = default;
};

} // namespace sitework
