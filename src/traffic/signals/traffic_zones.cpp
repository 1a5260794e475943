// Trigger zones that act on the traffic inside them: a junction's occupancy and a place to give way.
#include "traffic/signals/traffic_zones.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <algorithm>

namespace sitework {
namespace {
/// A vehicle near a give-way zone's check point that is slower than this, in m/s, stands there.
constexpr float kMovingSpeed = 0.3f;
} // namespace

Ref<TrafficVehicle> TrafficVehicleOf(const Collider& collider) {
    if (const Ref<Rigidbody> body = collider.AttachedRigidbody()) {
        if (const Ref<TrafficVehicle> vehicle = body->GetComponent<TrafficVehicle>()) {
            return vehicle;
        }
    }
    return collider.GetComponent<TrafficVehicle>();
}

// The occupancy of a junction.

void JunctionOccupancyZone::DropInactive() {
    std::erase_if(vehicles, [](const Ref<TrafficVehicle>& vehicle) {
        return !vehicle || !vehicle->GetGameObject().IsActiveInHierarchy() ||
               (!vehicle->IsObstacleVehicle() && !vehicle->onRoad);
    });
}

bool JunctionOccupancyZone::HoldsStoppedOtherThan(const TrafficVehicle& vehicle) const {
    return std::ranges::any_of(vehicles, [&](const Ref<TrafficVehicle>& inside) {
        return inside && inside.Get() != &vehicle && inside->IsStopped();
    });
}

void JunctionOccupancyZone::OnEnter(Collider& other) {
    const Ref<TrafficVehicle> vehicle = TrafficVehicleOf(other);
    if (!vehicle) {
        return;
    }
    DropInactive();
    if (HoldsStoppedOtherThan(*vehicle)) {
        vehicle->blocked = true;
    }
    for (const Ref<JunctionOccupancyZone>& zone : linkedZones) {
        if (zone) {
            zone->DropInactive();
            if (zone->HoldsStoppedOtherThan(*vehicle)) {
                vehicle->blocked = true;
            }
        }
    }
    vehicles.push_back(vehicle);
}

void JunctionOccupancyZone::OnExit(Collider& other) {
    const Ref<TrafficVehicle> vehicle = TrafficVehicleOf(other);
    if (!vehicle) {
        return;
    }
    DropInactive();
    if (!vehicles.empty()) {
        bool linkedHeld = false;
        for (const Ref<JunctionOccupancyZone>& zone : linkedZones) {
            if (zone) {
                zone->DropInactive();
            }
            if (zone && !zone->vehicles.empty()) {
                zone->vehicles.front()->blocked = false;
                linkedHeld = true;
            }
        }
        if (!linkedHeld) {
            vehicles.front()->blocked = false;
        }
    }
    if (const auto at = std::ranges::find(vehicles, vehicle); at != vehicles.end()) {
        vehicles.erase(at);
    }
}

void JunctionOccupancyZone::DescribeFields(FieldTable<JunctionOccupancyZone>& fields) {
    fields.Add("linkedZones", &JunctionOccupancyZone::linkedZones);
}
SITEWORK_COMPONENT(JunctionOccupancyZone);

// Giving way.

void GiveWayZone::OnEnter(Collider& other) {
    lastVehicle = TrafficVehicleOf(other);
    if (lastVehicle) {
        lastVehicle->inGiveWayZone = true;
        StartCoroutine(CheckRoutine(lastVehicle));
    }
}

void GiveWayZone::OnExit(Collider& other) {
    if (const Ref<TrafficVehicle> vehicle = TrafficVehicleOf(other)) {
        vehicle->inGiveWayZone = false;
        vehicle->mustWait = false;
    }
}

GiveWayZone::Near GiveWayZone::WhatIsNearCheckPoint(const TrafficVehicle& waiting) const {
    if (!checkPoint) {
        return Near::Nothing;
    }
    // The waiting vehicle itself never holds itself up, however near the check point it has come.
    Near found = Near::Nothing;
    for (const Ref<Collider>& collider : Physics::OverlapSphere(checkPoint->Position(), checkRadius)) {
        // A machine's stand-in sits on its body, above the colliders of its parts.
        const Ref<TrafficVehicle> vehicle = collider ? TrafficVehicleOf(*collider) : Ref<TrafficVehicle>();
        if (!vehicle || vehicle.Get() == &waiting) {
            continue;
        }
        // A vehicle without a body to tell is taken as moving.
        if (!vehicle->body || vehicle->body->Velocity().SqrMagnitude() >= kMovingSpeed * kMovingSpeed) {
            return Near::Moving;
        }
        found = Near::Standing;
    }
    return found;
}

Routine GiveWayZone::CheckRoutine(Ref<TrafficVehicle> vehicle) {
    // Seconds waited so far for what only stands there.
    float waited = 0;
    while (vehicle && vehicle->inGiveWayZone && vehicle->GetGameObject().IsActiveInHierarchy()) {
        const Near near = WhatIsNearCheckPoint(*vehicle);
        if (near != Near::Standing) {
            waited = 0;
        }
        vehicle->mustWait =
            near == Near::Moving || (near == Near::Standing && (standingPatience <= 0 || waited < standingPatience));
        co_await Seconds(checkInterval);
        if (near == Near::Standing) {
            waited += checkInterval;
        }
    }
    co_await NextFrame();
}

void GiveWayZone::DescribeFields(FieldTable<GiveWayZone>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("checkInterval", &GiveWayZone::checkInterval);
    fields.Add("checkRadius", &GiveWayZone::checkRadius);
    fields.Add("standingPatience", &GiveWayZone::standingPatience);
    fields.Add("checkPoint", &GiveWayZone::checkPoint);
}
SITEWORK_COMPONENT(GiveWayZone);

} // namespace sitework
