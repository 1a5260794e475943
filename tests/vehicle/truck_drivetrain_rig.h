/// A loaded two-axle truck's whole drivetrain (engine, clutch, gearbox, retarder, differential tree, four wheels,
/// brakes) on a flat road whose only reactions are the tyre forces, rolling resistance and air drag, stepped the way
/// the vehicle controller steps it. Shared by the road test and the step benchmark.
#pragma once

#include "vehicle/drivetrain/brake_system.h"
#include "vehicle/drivetrain/drivetrain_builder.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/retarder_node.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"
#include "vehicle/truck_drivetrain_settings.h"

#include <array>
#include <cmath>

namespace sitework::test {

class TruckDrivetrainRig {
public:
    static constexpr float kStep = 0.02f;
    static constexpr float kGravity = 9.81f;
    /// kg: a two-axle flatbed at its full 18 t.
    static constexpr float kMass = 18000.0f;
    static constexpr float kWheelRadius = 0.52f;
    static constexpr float kWheelMass = 120.0f;
    static constexpr float kRollingResistance = 0.008f;
    /// 0.5 x air density x frontal area x drag coefficient, N per (m/s)².
    static constexpr float kDragFactor = 0.5f * 1.2f * 7.5f * 0.7f;

    EngineSimNode engine;
    TransmissionNode gearbox;
    RetarderNode retarder;
    DrivetrainBuilder builder;
    std::array<WheelSimNode, 4> wheels;
    BrakeSystem brakes;
    SimSolver solver;
    std::shared_ptr<TireFriction> tires = std::make_shared<TireFriction>();

    /// m/s, forward.
    float speed = 0.0f;
    float time = 0.0f;
    float distance = 0.0f;

    TruckDrivetrainRig() {
        ConfigureTruckDrivetrain(engine, gearbox, builder, brakes);
        engine.settings->fuelPerRevolution = 0.012f;

        for (WheelSimNode& wheel : wheels) {
            wheel.friction = tires;
            wheel.radius = kWheelRadius;
            wheel.mass = kWheelMass;
            wheel.ComputeInertia();
            wheel.UpdateAngularVelocity();
        }
        SimNode::Connect(gearbox, 0, engine, 0);
        SimNode::Connect(retarder, 0, gearbox, 0);
        const std::array<WheelSimNode*, 4> ends = {&wheels[0], &wheels[1], &wheels[2], &wheels[3]};
        builder.Build(ends, retarder);
        brakes.AddWheel(wheels[0], static_cast<int>(BrakeAxleKind::Front));
        brakes.AddWheel(wheels[1], static_cast<int>(BrakeAxleKind::Front));
        brakes.AddWheel(wheels[2], static_cast<int>(BrakeAxleKind::Rear));
        brakes.AddWheel(wheels[3], static_cast<int>(BrakeAxleKind::Rear));
        const std::array<SimNode*, 4> elements = {&wheels[0], &wheels[1], &wheels[2], &wheels[3]};
        solver.BuildElements(elements, true);
        solver.Reset();
        // Started and idling in neutral.
        SimSolver::SetTime(0.0f);
        for (int i = 0; i < 50; ++i) {
            Step(0.0f, 1.0f);
        }
        time = 0.0f;
        distance = 0.0f;
    }

    /// One physics step with the driver's pedals, 0..1.
    void Step(float throttle, float brake) {
        gearbox.speed = speed;
        gearbox.brake = brake;
        gearbox.throttle = throttle;
        SimSolver::SetTime(time);
        gearbox.Update();
        // The driver's foot leaves the throttle while the clutch is out for a gear change.
        engine.throttle = gearbox.IsShifting() ? 0.0f : throttle;
        brakes.brakeInput = brake;
        brakes.Evaluate(time);

        const float supported = kMass / static_cast<float>(wheels.size());
        for (WheelSimNode& wheel : wheels) {
            wheel.normalLoad = supported * kGravity;
            wheel.grip = 1.0f;
            wheel.contactVelocity = {0.0f, speed};
            wheel.holdForce = {0.0f, -supported * speed / kStep};
            const float limit = std::fmax(wheel.GetBrakeTorque(), wheel.normalLoad * wheel.radius);
            wheel.loadTorqueEstimate = Mathf::Clamp(wheel.reactionTorque, -limit, limit);
        }
        solver.Solve(1, true, time, kStep);

        float force = 0.0f;
        for (const WheelSimNode& wheel : wheels) {
            force += wheel.tireForce.y;
        }
        const float resistance = kRollingResistance * kMass * kGravity * Mathf::Clamp(speed / 0.1f, -1.0f, 1.0f) +
                                 kDragFactor * speed * std::fabs(speed);
        speed += (force - resistance) / kMass * kStep;
        distance += speed * kStep;
        time += kStep;
    }

    float SpeedKmh() const { return speed * 3.6f; }
};

} // namespace sitework::test
