/// A two-axle truck on the vehicle controller: a box body of 9 t (18 body units) on four wheel colliders, with the
/// whole drivetrain (engine, gearbox, retarder, differential tree, brakes) and the driver's pedals, steering and
/// handbrake read from the data bus. Ground is a flat box, optionally with a ramp. Shared by the tests and the
/// benchmark; the world must be running (an engine test or fixture).
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "vehicle/controllers/steering_geometry.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/brake_system.h"
#include "vehicle/drivetrain/drivetrain_builder.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/retarder_node.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"
#include "vehicle/truck_drivetrain_settings.h"

#include <array>

namespace sitework::test {

/// The drive steps the truck's own controller would take: pedals to engine, gearbox and brakes, steering to angles.
class TestTruckController final : public VehicleController {
public:
    EngineSimNode engine;
    TransmissionNode gearbox;
    RetarderNode retarder;
    DrivetrainBuilder builder;
    BrakeSystem brakes;
    SteeringGeometry steering;
    std::shared_ptr<TireFriction> tires = std::make_shared<TireFriction>();
    std::array<Ref<VehicleWheelCollider>, 4> wheels;

    TestTruckController() {
        ConfigureTruckDrivetrain(engine, gearbox, builder, brakes);
        // Spring brakes on both axles: a rolling front axle would let the truck creep down a grade.
        brakes.settings->handbrakeBalance = 0.5f;
        steering.settings->maxSteerAngle = 30.0f;
        steering.settings->useAckermann = true;
    }

protected:
    void ConfigureVehicle() override {
        SetWheelCount(4);
        for (int i = 0; i < 4; ++i) {
            WheelState& state = wheelStates[static_cast<std::size_t>(i)];
            VehicleWheelCollider& wheel = *wheels[static_cast<std::size_t>(i)];
            state.wheelCollider = wheel;
            state.wheelTag = i < 2 ? 1 : 0;
            wheel.wheelState = &state;
            WheelSimNode& node = *wheelNodes[static_cast<std::size_t>(i)];
            node.friction = tires;
            node.radius = wheel.radius;
            node.mass = wheel.mass;
        }
        SimNode::Connect(gearbox, 0, engine, 0);
        SimNode::Connect(retarder, 0, gearbox, 0);
        // The rear axle drives: its wheels go to the builder as its only axle.
        builder.layout->drivenAxleCount = 1;
        builder.layout->firstAxle = 0;
        const std::array<WheelSimNode*, 2> driven = {wheelNodes[2].get(), wheelNodes[3].get()};
        builder.Build(driven, retarder);
        brakes.AddWheel(*wheelNodes[0], static_cast<int>(BrakeAxleKind::Front));
        brakes.AddWheel(*wheelNodes[1], static_cast<int>(BrakeAxleKind::Front));
        brakes.AddWheel(*wheelNodes[2], static_cast<int>(BrakeAxleKind::Rear));
        brakes.AddWheel(*wheelNodes[3], static_cast<int>(BrakeAxleKind::Rear));
        const Vector3 rearAxle = GetWheelLocalPosition(wheelStates[2]);
        steering.settings->ackermannCentre = Vector3{0.0f, 0.0f, rearAxle.z};
        for (int i = 0; i < 2; ++i) {
            const Vector3 p = GetWheelLocalPosition(wheelStates[static_cast<std::size_t>(i)]);
            steering.AddPlainWheel(wheelStates[static_cast<std::size_t>(i)], p.x, p.y, p.z);
        }
    }

    void OnBeforeDrivetrain() override {
        const float throttle = VehicleDataBus::ToAnalogue(dataBus.Get(InputSlot::Throttle));
        const float brake = VehicleDataBus::ToAnalogue(dataBus.Get(InputSlot::Brake));
        const float now = SimSolver::GetTime();
        // A manual box with shift assist: the selector picks the direction, the assist the forward gear.
        const int selector = dataBus.Get(InputSlot::TransmissionMode);
        if (selector == static_cast<int>(TransmissionMode::Reverse)) {
            gearbox.requestedGear = -1;
        } else if (selector == static_cast<int>(TransmissionMode::Neutral)) {
            gearbox.requestedGear = 0;
        } else if (gearbox.requestedGear < 1) {
            gearbox.requestedGear = 1;
        }
        gearbox.speed = GetForwardSpeed();
        gearbox.throttle = throttle;
        gearbox.brake = brake;
        gearbox.Update();
        engine.throttle = gearbox.IsShifting() ? 0.0f : throttle;
        brakes.brakeInput = brake;
        brakes.handbrakeInput = VehicleDataBus::ToAnalogue(dataBus.Get(InputSlot::Handbrake));
        brakes.Evaluate(now);
        steering.steerInput = VehicleDataBus::ToAnalogue(dataBus.Get(InputSlot::Steering));
        steering.Update();
    }

    void OnAfterForces() override {
        dataBus.Set(StateSlot::Speed, VehicleDataBus::FromPhysical(GetForwardSpeed()));
        dataBus.Set(StateSlot::Gear, gearbox.GetDisplayedGear());
    }
};

struct TruckRig {
    static constexpr float kBodyMass = 18.0f;
    static constexpr float kSpringRate = 300000.0f;
    static constexpr float kDamperRate = 30000.0f;

    Rigidbody* body = nullptr;
    TestTruckController* truck = nullptr;

    /// The truck with its wheel pivots `drop` m above the ground at `position`, facing +z.
    explicit TruckRig(const Vector3& position) {
        GameObject& object = GameObject::Create("Truck");
        object.SetLayer(9);
        object.GetTransform().SetPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize({2.4f, 1.2f, 8.1f});
        box.SetCenter({0.0f, 1.2f, 0.0f});
        body = &object.AddComponent<Rigidbody>();
        body->SetMass(kBodyMass);
        body->interpolation = RigidbodyInterpolation::Interpolate;
        body->SetCenterOfMass({0.0f, 0.9f, 0.3f});
        truck = &object.AddComponent<TestTruckController>();
        const std::array<Vector3, 4> corners = {
            Vector3{-1.05f, 0.52f, 2.75f}, {1.05f, 0.52f, 2.75f}, {-1.05f, 0.52f, -2.35f}, {1.05f, 0.52f, -2.35f}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            GameObject& pivot = GameObject::Create("Wheel", object.GetTransform());
            pivot.GetTransform().SetLocalPosition(corners[i]);
            VehicleWheelCollider& wheel = pivot.AddComponent<VehicleWheelCollider>();
            wheel.radius = 0.52f;
            wheel.mass = 120.0f;
            wheel.suspensionDistance = 0.3f;
            wheel.suspensionTarget = 0.5f;
            wheel.springRate = kSpringRate;
            wheel.damperRate = kDamperRate;
            truck->wheels[i] = wheel;
        }
        VehicleWheelCollider::SpringScale = VehicleController::kForceScale;
        truck->InitialiseVehicle();
        truck->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
    }
};

inline GameObject& MakeFlatGround(float size = 2000.0f) {
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({size, 1.0f, size});
    return ground;
}

} // namespace sitework::test
