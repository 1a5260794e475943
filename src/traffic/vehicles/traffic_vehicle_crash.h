/// A traffic vehicle's crash: it stops when it runs into something, falls onto a slightly smaller crash collider, fines
/// the player whose moving machine it was, and recovers after a while, keeping to the crash collider until its body is
/// clear of what it ran into.
#pragma once

#include "engine_api/coroutines/routine.h"

#include <cstdint>

namespace sitework {

struct Collision;
class TrafficVehicle;

class TrafficVehicleCrash {
public:
    explicit TrafficVehicleCrash(TrafficVehicle& vehicle) : vehicle(vehicle) {}

    void Begin();
    /// Once the crash has lasted the vehicle's recovery time: the vehicle drives again, on its body collider if that
    /// is clear of what it ran into.
    void Recover();
    /// The body collider back in place of the crash collider.
    void RestoreBodyCollider();
    /// Whether the body, were its collider back, would touch what the vehicle last ran into.
    bool TouchesWhatItRanInto() const;
    void OnCollisionEnter(const Collision& collision);

private:
    Routine CrashRoutine();
    Routine FineRoutine(std::int32_t amount);

    TrafficVehicle& vehicle;
};

} // namespace sitework
