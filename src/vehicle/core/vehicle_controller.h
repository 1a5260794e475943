/// The physics core of every wheeled machine. Each physics step it reads every wheel's suspension contact, works
/// out the wheel's load and the velocity of its contact patch, hands both to the wheel's drivetrain node, lets the
/// solver advance the drivetrain, and applies the wheels' tyre forces to the body (and, in proportion, to whatever
/// body a wheel stands on). Each frame it steers and places the wheel visuals, and it reports averaged impacts and
/// scraping contacts of the body to its listeners.
///
/// Physics bodies carry real masses x 0.002 (`forceScale`), so wheel-state forces are real newtons x 0.002 and the
/// drivetrain's nodes work in real newtons. Subclasses set the wheels up and feed steering, drive and brakes through
/// the overridable steps.
///
/// It is the machine's vehicle part: the machine reads its body and bus through it, raises and clears its stop and
/// over-limit requests, freezes its physics and tells it of state changes; the vehicle's sounds read it too, and
/// working parts raise its engine's sound through it.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/collision.h"
#include "foundation/physics/kind_handler.h"
#include "machines/core/i_engine_sound_bus.h"
#include "machines/core/i_ground_resistance.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_vehicle_sound_source.h"
#include "machines/core/machine_component.h"
#include "vehicle/core/vehicle_data_bus.h"
#include "vehicle/core/vehicle_impacts.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/still_picture.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

class Collider;
class GroundMaterialManagerBase;
class Machine;
class PhysicMaterial;
class Rigidbody;
class TireFriction;
class Transform;
class VehicleWheelCollider;
class WheelSimNode;

class VehicleController : public MachineComponent,
                          public ICollisionKindOwner,
                          public IMachineVehicle,
                          public IVehicleSoundSource,
                          public IEngineSoundBus,
                          public IGroundResistance {
public:
    static constexpr float kForceScale = 0.002f;

    bool smoothLateralForce = false;
    /// Per second.
    float lateralForceSmoothingRate = 10.0f;
    /// Share of a wheel's supported mass that the low-speed hold force uses.
    float holdFactor = 0.5f;
    /// m/s of contact speed at or below which a wheel may be put to rest.
    float holdSpeed = 0.2f;
    int solverSubsteps = 2;
    bool useRungeKutta = false;
    Ref<Transform> centerOfMassMarker;
    bool refineContactPoint = true;
    bool moveForcePointToContact = true;
    /// 0: the vehicle is held when at least half of its wheels are; otherwise more than half.
    int strictHoldMajority = 0;
    bool clampForces = true;
    /// Body-scale newtons for the world x and z of each tyre force.
    float forceClampMin = -300.0f;
    float forceClampMax = 300.0f;
    float counterForceMinSpeed = 0.5f;
    float counterForceFactor = 5.0f;
    /// Impact (red), scrape (cyan) and contact-normal (yellow) lines while gizmos are shown.
    bool drawDebugLines = true;
    bool disableContactReports = false;
    float impactNormalSpeed = 0.6f;
    float reportInterval = 0.2f;
    float reportJitter = 0.4f;
    float impactRelativeSpeed = 2.0f;
    Ref<GroundMaterialManagerBase> groundMaterialManager;
    /// km/h the machine reports as its top speed.
    float maxSpeed = 100.0f;

    /// Read and written by the vehicle's other parts.
    VehicleDataBus dataBus;

    bool useCustomCounterForceFactor = false;
    float customCounterForceFactor = 5.0f;

    /// Off, every vehicle takes its rest steps in the engine's ticks instead of waiting them out: the two must come
    /// to the same, step by step.
    static inline bool WaitsAtRest = true;
    /// Off, a vehicle whose body takes no push steps its drivetrain in full even where the step would repeat the
    /// last one bit for bit: the two must come to the same, step by step.
    static inline bool RepeatsStillSteps = true;

    /// Raised from the physics step with `ReportingVehicle` set to the vehicle: where dents in the body plug in. The
    /// vehicle's sounds hear it through `impactListener`.
    Event<> ImpactReported;
    static inline VehicleController* ReportingVehicle = nullptr;
    /// Raised once the machine was moved without driving: what follows the wheels over the ground (the tyre marks)
    /// starts afresh where it now stands.
    Event<> Teleported;

    VehicleController();
    ~VehicleController() override;

    std::span<WheelState> GetWheelStates() { return wheelStates; }
    std::span<const std::unique_ptr<WheelSimNode>> GetWheelNodes() const { return wheelNodes; }
    /// Replaces both arrays with `count` new nodes and states.
    void SetWheelCount(int count);
    /// The road wheels of a tracked machine, the left side's first, as its wheel states and nodes, all with one tyre
    /// friction. False, with an error and nothing changed, when a wheel of either side is missing.
    bool SetTrackWheels(std::span<const Ref<VehicleWheelCollider>> left,
                        std::span<const Ref<VehicleWheelCollider>> right,
                        const std::shared_ptr<TireFriction>& friction);
    SimSolver& GetSolver() { return solver; }
    /// The body sleeps and the drivetrain has settled under the same commands: the steps and frames change nothing,
    /// so they are left out until the body wakes or a command changes.
    bool IsAtRest() const { return restSteps >= kRestSteps; }
    /// At rest and out of the engine's ticks until something that a step reads changes.
    bool IsWaiting() const { return waiting; }
    /// Its last step left the drivetrain out, as a repeat of the one before (`TakeStill`).
    bool RepeatedLastStep() const { return repeatedStep; }
    /// While it waits: `component`, whose updates change nothing until it stops waiting, waits with it out of the
    /// engine's ticks, and is resumed as it stops.
    void WaitAlongside(Component& component);

    float GetForwardSpeed() const { return forwardSpeed; }
    float GetDriftAngle() const { return driftAngle; }
    Vector3 GetAcceleration() const { return localAcceleration; }
    Vector3 GetLocalVelocity() const { return localVelocity; }
    float GetCounterForceFactor() const {
        return useCustomCounterForceFactor ? customCounterForceFactor : counterForceFactor;
    }

    // What a tool that digs in asks: the counter force in place of forward drive, by the tool's factor.
    float DefaultResistanceFactor() const override { return counterForceFactor; }
    void SetResistanceOverride(float factor) override {
        useCustomCounterForceFactor = true;
        customCounterForceFactor = factor;
    }
    void SetResistanceActive(bool active) override { SetCounterForceActive(active); }
    void ClearResistance() override {
        useCustomCounterForceFactor = false;
        SetCounterForceActive(false);
    }
    bool IsCounterForceActive() const { return counterForceActive; }
    void SetCounterForceActive(bool active);
    float GetForceScale() const { return forceScale; }
    bool IsInitialised() const { return initialised; }
    void SetInitialised(bool value) {
        StopWaiting();
        initialised = value;
    }
    Transform& GetBodyTransform() const;
    Rigidbody* GetBody() const { return body.Get(); }
    /// The wheel's collider centre in the vehicle's frame.
    Vector3 GetWheelLocalPosition(const WheelState& wheel) const;

    bool IsImpactOnHardSurface() const { return impacts.IsImpactOnHardSurface(); }
    Collider* GetCurrentOtherCollider() const { return impacts.GetCurrentOtherCollider(); }

    void SetPaused(bool value);
    void RequestSingleStep();

    /// Clears impacts, counter force, the drivetrain's state and every wheel's motion.
    virtual void ResetVehicle();

    /// Set-up (at start, once), the physics step and the frame work.
    void InitialiseVehicle();
    void FixedStep();
    void FrameUpdate();

    /// The machine's state changed: in a state where the part works the impact and scrape data start afresh.
    virtual void OnActivationChanged(int previousState, int newState);
    void OnMachineStateChanged(int oldState, int newState) override { OnActivationChanged(oldState, newState); }
    void OnTeleported(int /*flags*/, int /*mode*/) override { Teleported.Raise(); }

    // The machine's view of its vehicle.
    MachineComponent& VehiclePart() override { return *this; }
    Rigidbody* VehicleBody() override { return body.Get(); }
    bool GetStopRequest() const override { return stopRequest; }
    void SetStopRequest(bool on) override;
    bool GetSpeedLimitRequest() const { return speedLimitRequest; }
    void SetSpeedLimitRequest(bool on) override;
    bool IsReversing() const override { return dataBus.Get(StateSlot::Gear) < 0; }
    bool IsBraking() const override {
        return dataBus.Get(InputSlot::Brake) > 0 || dataBus.Get(InputSlot::Handbrake) > 0;
    }
    void ParkDataBus() override;
    void UpdateWheelRays() override;
    float MaxSpeed() const override { return maxSpeed; }

    // What the vehicle's sounds read.
    int GetWheelCount() const override { return static_cast<int>(wheelNodes.size()); }
    WheelSoundState GetWheelSoundState(int wheel) const override;
    std::int32_t GetBusValue(int channel, int slot) const override { return dataBus.Get(channel, slot); }
    void SetBusValue(int channel, int slot, std::int32_t value) override { dataBus.Set(channel, slot, value); }
    Vector3 GetBodyPosition() const override;
    Vector3 GetForward() const override;
    float GetBodySpeed() const override;
    bool IsPaused() const override { return paused; }
    Vector3 GetImpactVelocity() const override { return impacts.GetImpactVelocity(); }
    Vector3 GetImpactPosition() const override { return impacts.GetImpactPosition(); }
    Vector3 GetScrapeVelocity() const override { return impacts.GetScrapeVelocity(); }
    Vector3 GetScrapePosition() const override { return impacts.GetScrapePosition(); }
    bool IsScrapeOnHardSurface() const override { return impacts.IsScrapeOnHardSurface(); }
    void SetImpactListener(std::function<void()> listener) override;

    // What working parts add to the engine's sound. A controller without an engine of its own reports zeros.
    EngineSoundFigures GetEngineSoundFigures() const override { return {}; }
    /// Extra rpm and load x 1000, into state slots 18 and 19; the vehicle audio clears them after each update.
    void SetExtraEngineValues(std::int32_t rpm, std::int32_t load) override {
        dataBus.Set(StateSlot::SoundValueA, rpm);
        dataBus.Set(StateSlot::SoundValueB, load);
    }

    // What a body that follows this vehicle (an articulated machine's rear body) takes from it in each of its steps. A
    // vehicle without a drivetrain of its own lends it no loads and never holds in full.
    /// The anti-roll bars or the extra loads of this vehicle over `wheels`, paired by axle (2i left, 2i + 1 right).
    virtual void ApplyWheelLoads(std::span<WheelState> /*wheels*/) {}
    /// Left standing, it crept on and its wheels' brakes hold it in full until a pedal is pressed.
    virtual bool IsHoldingStill() const { return false; }

    // ICollisionKindOwner: the hits and the scrapes of the body, through a relay on the vehicle's own object that it
    // takes at its set-up and keeps for its life: a parked vehicle that is struck wakes, as a driven one feels it.
    int GetKind() const override { return kPhysicsEnter | kPhysicsStay; }
    Ref<CollisionKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<CollisionKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleEnter(const Collision& collision) override;
    void HandleStay(const Collision& collision) override;
    void HandleExit(const Collision& /*collision*/) override {}

    static void DescribeFields(FieldTable<VehicleController>& fields);

protected:
    /// Once at set-up: size the wheels, fill each state's collider, give each node its tyre, radius and mass, and
    /// connect the nodes into the drivetrain graph. The base makes four bare wheels.
    virtual void ConfigureVehicle() { SetWheelCount(4); }
    virtual void UpdateSteering(float /*input*/) {}
    /// After every suspension was read.
    virtual void OnSuspensionUpdated() {}
    /// After the wheel nodes' inputs were written, before the solver.
    virtual void OnBeforeDrivetrain() {}
    /// After the forces were applied.
    virtual void OnAfterForces() {}
    /// In place of a step left out at rest: what keeps time while the vehicle stands.
    virtual void OnRestStep() {}
    /// The rest step changes nothing but what it stamps with the drivetrains' clock, so that the vehicle may wait out
    /// of the engine's ticks until something that a step reads changes.
    virtual bool CanWaitAtRest() const { return true; }
    /// Adds everything that the drivetrain's solve, the wheels' share of its result and `OnAfterForces` read and
    /// leave, for a step from `time`: the step length, the force settings, the wheels, the bus and the drivetrain's
    /// nodes. A vehicle whose `OnAfterForces` reads more adds it. False when such a step would read the clock in a
    /// way that a step from the same values at another time may not repeat.
    virtual bool TakeStill(StillPicture& picture, float time) const;
    /// For a vehicle that holds still while its machine works: in a state of this part other than driving, the
    /// brake is on in full.
    void HoldBrakeWhileWorking(int newState);
    /// A command that a step reads beside the bus and the requests, such as a tracked drive's side commands, has
    /// changed: a vehicle that waits at rest takes its steps again, as it does when the bus changes.
    void NoteCommandChange();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// The vehicle hears its body's collisions; one that follows another vehicle's body hears none.
    virtual bool HearsCollisions() const { return true; }
    /// In the engine's step and frame, not the machine's phases: a parked or idle machine still stands on its
    /// suspension and holds its brakes, and one being towed or carried still rolls.
    void FixedUpdate() override { FixedStep(); }
    void Update() override { FrameUpdate(); }

    std::vector<std::unique_ptr<WheelSimNode>> wheelNodes;
    Ref<CollisionKindHandler> kindHandler;
    std::vector<WheelState> wheelStates;
    SimSolver solver;
    float forceScale = 1.0f;
    /// Switched on by digging tools: forward drive turns into braking.
    bool counterForceActive = false;
    /// The drive-blocked and over-limit requests of the machine; only the drivetrain vehicle reads and clears them.
    bool stopRequest = false;
    bool speedLimitRequest = false;

private:
    friend class VehicleImpacts;

    /// The body's velocity, speed along its heading, drift angle and acceleration over the step, in the world and
    /// along the body.
    void MeasureMotion(float step);
    void UpdateSuspension(WheelState& wheel);
    void UpdateLoadAndContact(WheelState& wheel, float weightShare, float step);
    /// At a low speed of the contact, the force along the slope that the ground holds the wheel with and the share of
    /// it that the hold must supply once the tyre stops; none when it rolls.
    void UpdateSlopeHold(WheelState& wheel);
    /// Gives each wheel's node of the drivetrain its load, grip, contact velocity and hold, and the torque that the
    /// ground may push back with.
    void HandWheelsToDrivetrain();
    /// The solve, the wheels' forces and holds from its result, and `OnAfterForces`.
    void StepDrivetrain(float step);
    /// `sleeping`: the body sleeps, which none of the wheels' pushes changes, so it is asked once for all of them.
    void ApplyWheelForces(WheelState& wheel, float step, bool sleeping);
    /// Under a body that takes no push: whether this step reads what the last one read, when the last full one left
    /// that as it found it, so that the step would change nothing. The picture it takes is the next step's to meet.
    bool RepeatsLastStep();
    /// After a full step that took its picture: whether it left the picture as it found it.
    void NoteStillStep();
    /// Everything a step reads and leaves beyond the body: the commands and requests, what the drivetrain made of
    /// them on the bus and at the wheels, and the drivetrain's own states. Filled in place, so that it allocates
    /// nothing once it has its size.
    struct RestPicture {
        std::vector<std::int32_t> commands;
        std::vector<float> figures;
        /// The bus's count of changes when the commands were taken.
        std::uint64_t busChanges = 0;
        void Take(const VehicleController& vehicle);
        /// The commands and the bus alone.
        void TakeCommands(const VehicleController& vehicle);
        bool operator==(const RestPicture& other) const;
    };
    /// Steps in a row with the body asleep and nothing changed, after which a step changes nothing either.
    static constexpr int kRestSteps = 10;
    /// True when the step can be left out; otherwise the step runs, and a change of command since the last one starts
    /// the count toward rest again.
    bool StaysAtRest();
    /// The requests that the commands hold beside the bus, as bits.
    int RequestFlags() const { return int{stopRequest} | int{speedLimitRequest} << 1 | int{counterForceActive} << 2; }
    /// After a step: it counts toward rest when the body sleeps and the step changed nothing of the picture.
    void CountRestStep();
    /// After a rest step: leaves the engine's ticks until the body wakes, the bus changes, a request or contact comes
    /// or the vehicle is paused, reset or switched off. Every one of those calls `StopWaiting`.
    void WaitAtRest();
    /// Back in the ticks, with the last rest step that it waited through taken as it would have been.
    void StopWaiting();

    Ref<Rigidbody> body;
    /// The machine that owns the vehicle, when there is one: its state gates the scrape reports.
    Ref<Machine> machine;
    Ref<Transform> bodyTransform;
    Vector3 originalCenterOfMass;
    bool initialised = false;
    bool paused = false;
    bool stepRequested = false;
    bool frameRequested = false;

    Vector3 velocity;
    Vector3 localVelocity;
    float forwardSpeed = 0.0f;
    float driftAngle = 0.0f;
    Vector3 acceleration;
    Vector3 localAcceleration;
    Vector3 previousVelocity;
    Vector3 lastPointVelocity;

    VehicleImpacts impacts{*this};
    RestPicture restPicture;
    RestPicture lastPicture;
    int restSteps = 0;
    /// What the last step read under a body that takes no push, and whether the last full step left it as it found
    /// it.
    StillPicture stillPicture;
    bool stillRepeats = false;
    bool repeatedStep = false;
    /// Of this step's wheels, those on another body's ground, which their forces push.
    int wheelsOnBodies = 0;
    /// The last full step's wheel forces were all finite: the body refuses and reports any other.
    bool finiteForces = false;
    bool waiting = false;
    std::vector<Ref<Component>> waitingAlongside;
    /// Its place among the fixed updates, as its last step found it.
    std::uint32_t fixedPlace = 0;
    /// The sounds' listener, called beside `ImpactReported`.
    std::function<void()> impactListener;
};

} // namespace sitework
