// The point a traffic vehicle steers at, run ahead along the lanes a fixed step at a time.
#include "traffic/vehicles/traffic_steering_target.h"

#include "engine_api/time/time.h"
#include "foundation/math/flat_vector.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/vehicles/traffic_vehicle.h"

namespace sitework {
namespace {

/// The steering point stops running ahead while the vehicle is farther behind it than this (squared metres).
constexpr float kTargetWaitSqr = 1337;

} // namespace

TrafficSteeringTarget::TrafficSteeringTarget(TrafficVehicle& vehicle)
    : rotation(vehicle.GetTransform().Rotation()), vehicle(vehicle) {
    Reset();
}

// Puts the point half the look-ahead distance in front of the vehicle: 5 m for a distance of 10.
// The node and the rotation stay as they were.
void TrafficSteeringTarget::Reset() {
    const Transform& transform = vehicle.OwnTransform();
    position = transform.Position() + transform.Forward() * (vehicle.lookAheadDistance / 2);
}

void TrafficSteeringTarget::SetNode(WaypointNode* value) {
    node = value;
}

void TrafficSteeringTarget::AdvanceToNode(WaypointNode* next) {
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    if (!next) {
        if (traffic) {
            traffic->RequestDespawn(vehicle);
        }
        return;
    }
    // The count starts again at 0 on a change of lane or at the first node. With a limit of 2, the
    // third further node in the same lane is the first to allow a change.
    vehicle.sameLaneCount = node && next->laneId == node->laneId ? vehicle.sameLaneCount + 1 : 0;
    vehicle.laneChangeAllowed = vehicle.sameLaneCount > vehicle.sameLaneLimit;
    if (next->blocked && traffic) {
        traffic->RequestDespawn(vehicle);
    }
    node = next;
    vehicle.cruiseSpeed = vehicle.targetSpeed = next->speed + vehicle.speedOffset;
}

void TrafficSteeringTarget::Update() {
    if (!node) {
        return;
    }
    if (node->blocked) {
        if (const Ref<TrafficManager> traffic = TrafficManager::Instance()) {
            traffic->RequestDespawn(vehicle);
        }
        return;
    }
    const Vector3 at = vehicle.Position();
    // The limit is squared: the point waits once the vehicle is about 36.6 m behind.
    if ((at - position).SqrMagnitude() > kTargetWaitSqr) {
        return;
    }
    Vector3 direction = node->position - position;
    direction.x += vehicle.lateralJitter;
    direction.z += vehicle.lateralJitter;
    // A point that sits on its node gives no direction to look along, so the last rotation is
    // kept.
    if (direction.SqrMagnitude() > 1e-8f) {
        rotation = Quaternion::LookRotation(direction.Normalized(), Vector3::Up());
    }
    const float g = FlatVector::SqrDistanceXZ(position, at);
    const Vector3 ahead = rotation * Vector3::Forward();
    // Both sides are squared distances. With a reach of 20, speed 10 and curvature 1 the point
    // runs on while within about 7.1 m; at curvature 2 only within 5 m.
    if (g < (reach + 3 * vehicle.speed) / vehicle.curvature) {
        position += ahead * (vehicle.speed * Time::FixedDeltaTime());
    }
    // Closer than about 2.2 m it jumps 5 m ahead whatever the speed, so a standing vehicle still
    // has something to aim at.
    if (g < 5) {
        position += ahead * 5.0f;
    }
}

} // namespace sitework
