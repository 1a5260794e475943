/// Two trigger zones that act on the traffic inside them. A junction occupancy zone holds back a vehicle that enters
/// while another stands still inside it or inside one of its linked zones; a give-way zone makes a vehicle inside it
/// wait while any vehicle, a machine's stand-in among them, is near its check point. A car that has waited its
/// patience for what only stands there goes on past it, and waits again as soon as that moves.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/collision.h"
#include "foundation/core/managed_behaviour.h"

#include <vector>

namespace sitework {

class TrafficVehicle;

class JunctionOccupancyZone : public Behaviour, public ITriggerListener {
public:
    std::vector<Ref<JunctionOccupancyZone>> linkedZones;
    /// The vehicles inside, in the order they came.
    std::vector<Ref<TrafficVehicle>> vehicles;

    void Clear() { vehicles.clear(); }
    void OnEnter(Collider& other);
    void OnExit(Collider& other);
    /// Forgets the vehicles that have left the road since they came in: a car given back to the pool inside the
    /// zone never leaves it, and must not hold up those that come later.
    void DropInactive();

    static void DescribeFields(FieldTable<JunctionOccupancyZone>& fields);

protected:
    void OnTriggerEnter(Collider& other) override { OnEnter(other); }
    void OnTriggerExit(Collider& other) override { OnExit(other); }

private:
    /// Whether a vehicle other than `vehicle` stands still inside.
    bool HoldsStoppedOtherThan(const TrafficVehicle& vehicle) const;
};

class GiveWayZone : public ManagedBehaviour, public ITriggerListener {
public:
    float checkInterval = 1;
    float checkRadius = 14;
    /// Seconds that a car waits for what stands still near the check point before it goes on; 0 waits as long as
    /// it stands.
    float standingPatience = 0;
    Ref<Transform> checkPoint;
    Ref<TrafficVehicle> lastVehicle;

    void OnEnter(Collider& other);
    void OnExit(Collider& other);

    static void DescribeFields(FieldTable<GiveWayZone>& fields);

protected:
    void OnTriggerEnter(Collider& other) override { OnEnter(other); }
    void OnTriggerExit(Collider& other) override { OnExit(other); }

private:
    /// What a vehicle other than the waiting one within the radius of the check point does.
    enum class Near { Nothing, Standing, Moving };

    Routine CheckRoutine(Ref<TrafficVehicle> vehicle);
    Near WhatIsNearCheckPoint(const TrafficVehicle& waiting) const;
};

/// The traffic vehicle that a collider belongs to: on its body, or on the collider's own object.
Ref<TrafficVehicle> TrafficVehicleOf(const Collider& collider);

} // namespace sitework
