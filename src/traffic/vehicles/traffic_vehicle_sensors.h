/// What a traffic vehicle sees ahead of it: the sphere it casts along its way for a vehicle or obstacle in it, and the
/// rays that find the traffic light and the crossing without lights it drives toward.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class Collider;
class JunctionArm;
struct Ray;
class Rigidbody;
class TrafficLight;
class TrafficVehicle;

class TrafficVehicleSensors {
public:
    explicit TrafficVehicleSensors(TrafficVehicle& vehicle) : vehicle(vehicle) {}

    /// Casts a sphere from the origin along the direction and sets the vehicle's `vehicleAhead` or `obstacleAhead` to
    /// what it meets first, both empty when it meets nothing; the factor stretches the vehicle's cast distance.
    void CastAhead(const Vector3& origin, const Vector3& direction, float radius, float factor);
    Ref<TrafficLight> FindSignalAhead();
    Ref<JunctionArm> FindJunctionAhead();
    /// Forgets the light or crossing hit last, so that the next look does not test it first.
    void ForgetSignal() { signalCollider = {}; }
    void ForgetJunction() { junctionCollider = {}; }

    /// Whether the ray may meet the collider within `length`: whether it passes through the collider's bounds, widened
    /// by a margin that holds every shape the physics' ray test counts as met. One that does not cannot meet it.
    static bool MayMeet(const Collider& collider, const Ray& ray, float length);

private:
    /// The traffic vehicle on a body, if any. The one met last is remembered: a car in a queue meets the same one
    /// pass after pass.
    Ref<TrafficVehicle> VehicleOn(Rigidbody& body);
    /// What the ray ahead of the vehicle, `height` above its sensor point, meets on the signal layers, if anything;
    /// `lastMet` is tested first and keeps what a fresh cast meets.
    Ref<Collider> RayAhead(float height, Ref<Collider>& lastMet);

    TrafficVehicle& vehicle;
    Ref<Rigidbody> metBody;
    Ref<TrafficVehicle> metVehicle;
    Ref<Collider> signalCollider;
    Ref<Collider> junctionCollider;
};

} // namespace sitework
