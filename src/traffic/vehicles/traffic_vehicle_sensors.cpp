// What a traffic vehicle sees ahead of it: the sphere it casts along its way and the rays toward lights and crossings.
#include "traffic/vehicles/traffic_vehicle_sensors.h"

#include "engine_api/math/bounds.h"
#include "engine_api/math/ray.h"
#include "engine_api/physics/physics.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/signals/traffic_light.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <algorithm>
#include <optional>

namespace sitework {

namespace {
/// Metres past a shape's bounds that a ray may pass and still be counted as meeting the shape: the ray test takes a
/// ray that comes within a centimetre of it as met; the rest is room for the bounds' rounding to single precision.
constexpr float kBoundsMargin = 0.1f;
} // namespace

bool TrafficVehicleSensors::MayMeet(const Collider& collider, const Ray& ray, float length) {
    Bounds bounds = collider.GetBounds();
    bounds.Expand(2 * kBoundsMargin);
    const std::optional<float> enters = bounds.IntersectRay(ray);
    return enters && *enters <= length;
}

void TrafficVehicleSensors::CastAhead(const Vector3& origin, const Vector3& direction, float radius, float factor) {
    vehicle.vehicleAhead = {};
    vehicle.obstacleAhead = {};
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    if (!traffic || direction.SqrMagnitude() < 1e-8f) {
        return;
    }
    // The ball sets out from the origin, inside the vehicle's own body, which a cast passes over as it starts in it.
    // Set out from the front instead, it would start inside whatever stands within its width of the bonnet, and pass
    // over that too: a car drawn up behind a machine, or one that a machine pulls out in front of, would drive on.
    const Vector3 along = direction.Normalized();
    const Ray ray(origin, along);
    const float ballRadius = std::max(radius, 0.05f);
    const float reach = std::max(vehicle.castDistance * factor, 0.1f);
    const QueryFilter filter = QueryFilter::Solid(traffic->trafficLayerMask);
    // From the vehicle's own place among the world's bodies, which the ball sets out beside.
    const Ref<Collider> met = vehicle.body ? Physics::SphereCastCollider(ray, ballRadius, reach, filter, *vehicle.body)
                                           : Physics::SphereCastCollider(ray, ballRadius, reach, filter);
    if (!met) {
        return;
    }
    const Ref<Rigidbody> attached = met->AttachedRigidbody();
    if (attached) {
        if (const Ref<TrafficVehicle> other = VehicleOn(*attached)) {
            if (other.Get() != &vehicle) {
                vehicle.vehicleAhead = other;
            }
            return;
        }
    }
    vehicle.obstacleAhead = attached ? &attached->GetTransform() : &met->GetTransform();
}

Ref<TrafficVehicle> TrafficVehicleSensors::VehicleOn(Rigidbody& body) {
    if (metBody.Get() == &body && metVehicle) {
        return metVehicle;
    }
    const Ref<TrafficVehicle> found = body.GetComponent<TrafficVehicle>();
    if (found) {
        metBody = &body;
        metVehicle = found;
    }
    return found;
}

Ref<Collider> TrafficVehicleSensors::RayAhead(float height, Ref<Collider>& lastMet) {
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    if (!traffic) {
        return {};
    }
    const Transform& transform = vehicle.OwnTransform();
    const Ray ray(transform.Position() + transform.Forward() * vehicle.sensorOffset.z + Vector3::Up() * height,
                  transform.Forward());
    // The collider met last is tested again first: most passes see the same one. Its bounds first: a car that has
    // passed the light, or is still far from it, misses those, and is spared the test of the light's shape.
    if (lastMet && lastMet->GetGameObject().IsActiveInHierarchy()) {
        if (MayMeet(*lastMet, ray, vehicle.rayLength) && lastMet->Raycast(ray, vehicle.rayLength)) {
            return lastMet;
        }
    }
    const auto hit =
        Physics::Raycast(ray, vehicle.rayLength, {traffic->signalLayerMask, QueryTriggerInteraction::Collide});
    if (!hit || !hit->collider) {
        return {};
    }
    lastMet = hit->collider;
    return hit->collider;
}

Ref<TrafficLight> TrafficVehicleSensors::FindSignalAhead() {
    const Ref<Collider> met = RayAhead(vehicle.sensorOffset.y, signalCollider);
    return met ? met->GetComponent<TrafficLight>() : Ref<TrafficLight>();
}

Ref<JunctionArm> TrafficVehicleSensors::FindJunctionAhead() {
    const Ref<Collider> met = RayAhead(vehicle.sensorOffset.y * 0.5f, junctionCollider);
    return met ? met->GetComponent<JunctionArm>() : Ref<JunctionArm>();
}

} // namespace sitework
