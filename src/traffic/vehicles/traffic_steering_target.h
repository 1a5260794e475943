/// The point a traffic vehicle steers at: it runs ahead of the vehicle along the lanes toward the vehicle's current
/// node, waits while the vehicle lags far behind, and hands the vehicle its next node's speed as it reaches one.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

namespace sitework {

class TrafficVehicle;
class WaypointNode;

class TrafficSteeringTarget {
public:
    explicit TrafficSteeringTarget(TrafficVehicle& vehicle);

    Vector3 position;
    Quaternion rotation;
    float reach = 20;

    void Reset();
    WaypointNode* GetNode() const { return node; }
    void SetNode(WaypointNode* value);
    void AdvanceToNode(WaypointNode* next);
    void Update();

private:
    TrafficVehicle& vehicle;
    WaypointNode* node = nullptr;
};

} // namespace sitework
