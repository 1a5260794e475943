/// A car or van of the town's traffic: it drives itself along the road network, steering at a point that runs ahead
/// of it along the lanes, stops behind what is in its way and at red lights, slows where it must give way, shows its
/// lamps by night and when it brakes, and leaves the road when it is stuck or its way ends. A crash with the player's
/// machine stops it for a while, sounds its horn, flashes its hazard lamps and fines the player.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/renderer.h"
#include "foundation/containers/flag_set.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/kind_handler.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/vehicles/traffic_lamp_halos.h"
#include "traffic/vehicles/traffic_steering_target.h"
#include "traffic/vehicles/traffic_vehicle_crash.h"
#include "traffic/vehicles/traffic_vehicle_sensors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class CameraFrustum;
class JunctionArm;
class TrafficLight;
class TrafficVehicle;
class TrafficVehicleSound;

/// The lamp bits of a traffic vehicle.
enum TrafficLampBit : std::int32_t {
    kHeadLamps = 1,
    kBrakeLamps = 2,
    kLeftIndicator = 16,
    kRightIndicator = 32,
};

class TrafficVehicle : public ManagedBehaviour, public ICollisionKindOwner {
public:
    /// The 22 colours traffic is painted in.
    static const Color32 kPaintPalette[22];

    // What a car reads in each of its fixed steps, its frames and its indicator and visibility passes comes first: the
    // lamp flags at the end of their set, what the indicator and visibility passes read beside them, the steering
    // point, the fixed step's, then the frame's own, so that a pass over many cars reads a few of each car's cache
    // lines and not all of them. What it reads only when it is put on the road, pooled or crashes comes after.

private:
    std::optional<FlagSet> lampFlags;

    // The indicator pass. What it follows is written only by the vehicle, which wakes the pass if it sleeps and has
    // work again: `WakeIndicatorsIfDue`.
    std::int32_t driveMode = 0;

public:
    float indicatorInterval = 0.2f;
    bool hazardFlashing = false;

private:
    bool turnLeft = false;
    bool turnRight = false;
    bool steerLeft = false;
    bool steerRight = false;
    /// The pass waits until it is woken, as the vehicle neither steers, turns nor keeps to a connector's side, and
    /// shows no indicator.
    bool indicatorsAsleep = false;

public:
    // What every frame reads, beside the steering flags that it sets.
    std::int32_t angleToNode = 0;
    std::int32_t senseInterval = 2;

private:
    // The visibility pass.
    bool renderersShown = true;
    float boundingRadius = -1;
    /// The transform, kept beside what every pass over the traffic reads: reached through the object it would cost
    /// each of them a cache line more.
    mutable Transform* ownTransform = nullptr;

public:
    /// Held in the vehicle, which reads it in each of its steps.
    std::optional<TrafficSteeringTarget> steeringTarget;

private:
    /// Whether the sound was last switched on: only then has it an engine to follow the speed. The engine sound's
    /// pass reads this, and `sound` and `speed` only when it is set.
    bool heard = false;

public:
    // Driving, each fixed step, in the order it reads them; then what it reads only while it stands or brakes.
    float speed = 0;
    float targetSpeed = 5;
    float minSpeed = 0;
    float acceleration = 10;
    float drag = 0.4f;
    float steeringRate = 35;
    float curvature = 1;
    float lateralJitter = 0;
    float lookAheadDistance = 0;
    float collisionCooldown = 0;
    float timeSinceSignal = 0;
    float stuckTimer = 0;
    float stuckDespawnTime = 30;
    /// Seconds it has stood, recovered from a crash, against what it ran into (`crashedInto`) with that on its way; at
    /// the limit it leaves the road, as one of cars that wait for each other in a ring does.
    float heldAgainstCrash = 0;
    static constexpr float kCrashHoldLimit = 5;
    float brakeLightOffTime = 0;
    std::int32_t wheelAxis = 0;
    bool blocked = false;
    bool stopAtSignal = false;
    bool crashed = false;
    bool approaching = false;
    bool clearingCrash = false;
    bool despawnWhenStuck = true;
    bool lampsInitialised = false;
    /// Whether the brake lamps are lit, as the lamp flags say, kept beside what the step reads: the flags lie with
    /// what the frame's passes read, and the step would read a cache line more for them.
    bool brakeLampsLit = false;
    /// Whether it has wheels to turn, kept here for the same reason as the lamps above: the lists lie apart.
    bool spinsWheels = false;
    // Sensing, whose reach each fixed step sets.
    Vector3 sensorOffset;
    float castRadius = 0;
    float halfWidth = 0;
    float castBaseDistance = 10;
    float castDistance = 0;
    float rayBaseLength = 10;
    float rayLength = 10;
    Ref<Rigidbody> body;
    Ref<TrafficVehicle> vehicleAhead;
    Ref<TrafficLight> lastSignal;
    std::vector<Ref<Transform>> wheelsFront;
    std::vector<Ref<Transform>> wheelsRear;
    Ref<Transform> obstacleAhead;
    Ref<TrafficLight> signalAhead;
    float brakeDistanceFactor = 150;
    Ref<TrafficVehicleSound> sound;

    // The frame's sensing.
    float cruiseSpeed = 0;
    bool mustWait = false;
    /// The approach of a crossing without lights that the vehicle is queued in, and the one its ray sees ahead.
    Ref<JunctionArm> junction;
    Ref<JunctionArm> junctionAhead;

private:
    TrafficVehicleSensors sensors{*this};
    Coroutine deadlockRoutine;
    Coroutine indicatorRoutine;

public:
    // Driving, read when the vehicle is put on the road or chooses its next lane.
    float laneChangeProbability = 0.2f;
    bool laneChangeAllowed = true;
    std::int32_t sameLaneLimit = 10;
    std::int32_t sameLaneCount = 0;
    float branchProbability = 0.2f;

    // Parts.
    Ref<BoxCollider> bodyCollider;
    Ref<Collider> crashCollider;
    Ref<Renderer> bodyRenderer;
    /// The renderers whose lamp shader reads the lamp code.
    Ref<Renderer> lampRenderer;
    std::vector<Ref<Transform>> headlightAnchors;
    std::vector<Ref<Transform>> taillightAnchors;
    float wheelSpinFactor = 4;

    // Lamps.
    bool lightsRemembered = false;

    // Crashes and waiting.
    float crashRecoveryTime = 4;
    float signalHoldTime = 3;
    bool hornOnCollision = true;
    bool flashOnCollision = true;

    // State, written while it drives.
    bool inGiveWayZone = false;
    bool reused = false;
    /// Found inside a building or another car by the traffic's last check.
    bool insideBuilding = false;
    bool insideCar = false;
    /// Taken from the manager and not yet given back.
    bool onRoad = false;
    std::int32_t area = 0;
    float crashTimer = 0;
    /// What the vehicle last ran into. Recovered from the crash, it keeps to its crash collider until its body is
    /// clear of that, so that the two are not made to crash again by the body that comes back inside the other.
    Ref<GameObject> crashedInto;
    float speedOffset = 0;
    std::string idText;
    std::int32_t junctionValue = 0;

    /// Runs once each time the manager puts the vehicle on the road, after its node and steering target are set.
    void Init() override;
    void SetSimulationActive(bool active);
    void SetLights(bool on, bool remember);
    void RandomizeColour();
    void SetRenderersShown(bool shown);
    bool AreRenderersShown() const { return renderersShown; }
    void UpdateVisibility(const CameraFrustum& frustum);
    WaypointNode* GetCurrentNode() const { return steeringTarget ? steeringTarget->GetNode() : nullptr; }
    void SetCurrentNode(WaypointNode* node);
    bool IsInitialised() const { return lampsInitialised; }
    bool IsStopped() const { return speed <= 0; }
    void SetSignalContact(TrafficLight& light);
    void SetJunction(Ref<JunctionArm> arm) { junction = std::move(arm); }
    /// A machine's stand-in among the traffic: it never drives, and traffic yields to it.
    virtual bool IsObstacleVehicle() const { return false; }
    /// Switches the sound on or off, as the manager finds the vehicle within hearing or not.
    void SetHeard(bool on);
    void UpdateEngineSound(float step);
    void BeginCrash();
    /// Whether the body, were its collider back, would touch what the vehicle last ran into.
    bool TouchesWhatItRanInto() const;
    /// Whether the object's origin lies in front of the vehicle's middle.
    bool LiesAhead(const GameObject& other) const;
    void StartHazardFlash();
    /// Back to the pool: everything it did on the road stops, and none of it is left for its next life.
    void ResetForPool();
    std::int32_t LampFlags() const { return lampFlags ? lampFlags->Flags() : 0; }
    Vector3 Position() const { return OwnTransform().Position(); }
    /// The object's transform, as `GetTransform`.
    Transform& OwnTransform() const {
        if (ownTransform == nullptr) [[unlikely]] {
            ownTransform = &GetTransform();
        }
        return *ownTransform;
    }

    // Driving: sensing in the frame, driving in the fixed step.
    void Sense();
    void DriveStep();
    /// With the way clear: speeds up towards the target speed, or keeps the speed of the vehicle ahead.
    void DriveOn(const Vector3& forward);
    /// Turns by the steering rate towards `desired`, slower the faster it goes, and widens the sensors' cast in turns.
    void TurnTowards(const Vector3& desired);
    void SpinWheels();
    /// Near its steering target's node: the next node is chosen and signalled; the drive mode follows connectors.
    void FollowNetwork();
    void ApproachPoint(const Vector3& point);
    void UpdateSensorRanges(float k);
    std::int32_t GetConnectorTurnSide() const;
    bool HasDeadlockCheck() const { return deadlockRoutine.IsRunning(); }
    /// Whether the vehicles ahead, each the one that the last waits for, lead back to this one: two that wait for each
    /// other, or more in a ring, as cars that met in the middle of a crossing.
    bool WaitsInARing() const;

    // ICollisionKindOwner: a car on the road takes its hits and its partings through a relay on its own object, put
    // on while it is simulated and taken off when it leaves the road. A parting asks nothing of it.
    int GetKind() const override { return kPhysicsEnter | kPhysicsExit; }
    Ref<CollisionKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<CollisionKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleEnter(const Collision& collision) override;
    void HandleStay(const Collision& /*collision*/) override {}
    void HandleExit(const Collision& /*collision*/) override {}

    static void DescribeFields(FieldTable<TrafficVehicle>& fields);

protected:
    void OnManagedUpdate() override;
    void OnManagedFixedUpdate() override;
    void OnDestroy() override;

private:
    void SetLampBits(std::int32_t mask, bool on);
    /// Whether the indicator pass may have something to do: blink for a steer, a turn or a connector's side, or put
    /// out an indicator that is lit. Without it the pass changes nothing, and sleeps.
    bool IndicatorsHaveWork() const {
        return steerLeft || steerRight || turnLeft || turnRight || driveMode == 2 || driveMode == 3 ||
               (LampFlags() & (kLeftIndicator | kRightIndicator)) != 0;
    }
    /// After a write of what the indicator pass follows: a sleeping pass that has work again goes on in its place
    /// among the routines of the frame, as though it had looked each frame.
    void WakeIndicatorsIfDue() {
        if (indicatorsAsleep && IndicatorsHaveWork()) {
            indicatorsAsleep = false;
            indicatorRoutine.Wake();
        }
    }
    Routine IndicatorRoutine();
    Routine HazardRoutine();
    Routine DeadlockRoutine();

    TrafficLampHalos halos;
    std::vector<Ref<Renderer>> renderers;
    TrafficVehicleCrash crash{*this};
    Ref<CollisionKindHandler> kindHandler;
};

} // namespace sitework
