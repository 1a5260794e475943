/// On scenery that closes a stretch of road, such as a job's work on a lane: while it is in play the town's traffic
/// keeps off the lanes inside its box. Cars already on them leave the road, and those on the way choose another
/// lane where the network gives them one.
#pragma once

#include "engine_api/physics/box_collider.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class TrafficBlocker : public ManagedBehaviour {
public:
    /// Outlines the closed road.
    Ref<BoxCollider> box;

    void Block();
    void Unblock();

    static void DescribeFields(FieldTable<TrafficBlocker>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool blocking = false;
};

} // namespace sitework
