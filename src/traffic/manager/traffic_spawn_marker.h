/// An invisible marker in a scene where traffic may be put on the road: it registers with the traffic registry while
/// it is switched on and the traffic runs, and takes itself off when it is switched off.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class TrafficSpawnMarker : public ManagedBehaviour {
public:
    /// Where a vehicle would stand: this far ahead of the marker (metres), within the radius.
    float forwardOffset = 0;
    float radius = 5;

    /// The marker is never seen: every renderer below it is switched off.
    void HideRenderers();
    /// Called on a marker that the registry picked; a marker itself puts nothing on the road.
    void Spawn() {}
    bool IsRegistered() const { return registered; }

    static void DescribeFields(FieldTable<TrafficSpawnMarker>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered = false;
};

} // namespace sitework
