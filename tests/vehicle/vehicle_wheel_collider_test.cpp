#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/wheel_collider.h"
#include "support/engine_test.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace sitework {
namespace {

class VehicleWheelColliderTest : public test::EngineTest {
protected:
    /// A 0.3 m wheel with 0.25 m of travel under a body of `mass` (a lone wheel carries all of it), its pivot
    /// `height` m above a ground box.
    VehicleWheelCollider& MakeWheel(float mass, float height) {
        GameObject& ground = GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        GameObject& chassis = GameObject::Create("Chassis");
        chassis.GetTransform().SetPosition({0.0f, height, 0.0f});
        chassis.AddComponent<Rigidbody>().SetMass(mass);
        GameObject& pivot = GameObject::Create("Wheel", chassis.GetTransform());
        VehicleWheelCollider& wheel = pivot.AddComponent<VehicleWheelCollider>();
        wheel.Reinitialise();
        return wheel;
    }
};

TEST_F(VehicleWheelColliderTest, SpringCarriesItsShareWithinTheTravel) {
    VehicleWheelCollider::SpringScale = VehicleController::kForceScale;
    VehicleWheelCollider& wheel = MakeWheel(400.0f, 5.0f);
    const WheelCollider& engine = *wheel.GetEngineCollider();
    // max(30000 x 0.002, 400 x 9.81 / 0.25), and so all the travel at rest.
    EXPECT_NEAR(engine.suspensionSpring.spring, 15696.0f, 1.0f);
    EXPECT_NEAR(engine.suspensionSpring.damper, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(engine.suspensionSpring.targetPosition, 1.0f);
    // The ray starts the rest share of the travel above the pivot.
    EXPECT_NEAR(engine.center.y, 0.125f, 1e-6f);
    EXPECT_FLOAT_EQ(engine.radius, 0.3f);
    VehicleWheelCollider::SpringScale = 1.0f;
}

TEST_F(VehicleWheelColliderTest, VisualHangsFullyOutInTheAirAndNeverAboveTheContact) {
    const struct {
        float height;
        float extension;
        bool grounded;
    } cases[] = {
        {5.0f, 0.25f, false}, // nothing under it: fully extended
        {0.3f, 0.125f, true}, // pivot 0.3 m up: ray from 0.425, contact at radius 0.3 + 0.125
        {0.05f, 0.0f, true},  // the ground closer than the radius
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        VehicleWheelCollider& wheel = MakeWheel(20.0f, c.height);
        // Held still, so that the suspension's ray of the step and the drawn wheel see the same pose.
        wheel.GetTransform().Parent()->GetComponent<Rigidbody>()->SetKinematic(true);
        RunFixedSteps(1);
        wheel.UpdateVisual();
        EXPECT_NEAR(wheel.GetVisualExtension(), c.extension, 1e-4f);
        EXPECT_EQ(wheel.IsGrounded(), c.grounded);
        DestroyImmediate(&wheel.GetTransform().Parent()->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(VehicleWheelColliderTest, DrawnWheelStandsOnWhatTheSuspensionStandsOn) {
    // Pivot 0.3 m up over a part on a body of its own, as a tipper's body or a digger's arm is, whose top stands
    // 0.15 m up: the spring stands on it, and so does the drawn wheel, however the body is drawn between steps.
    for (const RigidbodyInterpolation interpolation :
         {RigidbodyInterpolation::Interpolate, RigidbodyInterpolation::None}) {
        VehicleWheelCollider& wheel = MakeWheel(20.0f, 0.3f);
        Transform& chassis = *wheel.GetTransform().Parent();
        chassis.GetComponent<Rigidbody>()->interpolation = interpolation;
        chassis.GetComponent<Rigidbody>()->SetKinematic(true);
        GameObject& part = GameObject::Create("Part", chassis);
        part.GetTransform().SetLocalPosition({0.0f, -0.2f, 0.0f});
        part.AddComponent<BoxCollider>().SetSize({1.0f, 0.1f, 1.0f});
        part.AddComponent<Rigidbody>().SetKinematic(true);
        RunFixedSteps(1);
        wheel.UpdateVisual();
        EXPECT_NEAR(wheel.GetVisualExtension(), 0.0f, 1e-4f) << static_cast<int>(interpolation);
        EXPECT_TRUE(wheel.IsGrounded());
        DestroyImmediate(&chassis.GetGameObject());
        DestroyImmediate(GameObject::Find("Ground").Get());
        RunFrames(1);
    }
}

TEST_F(VehicleWheelColliderTest, AWheelAtRestKeepsItsPlaceWhileItsBodySleeps) {
    VehicleWheelCollider& wheel = MakeWheel(20.0f, 0.45f);
    wheel.SetHold(true); // standing: the spring lets the body fall asleep
    Rigidbody& body = *wheel.GetTransform().Parent()->GetComponent<Rigidbody>();
    for (int frame = 0; frame < 300 && !body.IsSleeping(); ++frame) {
        RunFrames(1);
        wheel.UpdateVisual();
    }
    ASSERT_TRUE(body.IsSleeping());
    ASSERT_TRUE(wheel.IsGrounded());
    const Vector3 placed = wheel.GetVisualPosition();
    const float extension = wheel.GetVisualExtension();
    RunFrames(3);
    wheel.UpdateVisual();
    EXPECT_EQ(wheel.GetVisualPosition(), placed);
    EXPECT_EQ(wheel.GetVisualExtension(), extension);
}

TEST_F(VehicleWheelColliderTest, AWaitingWheelWakesWhenItsHoldChanges) {
    VehicleWheelCollider& wheel = MakeWheel(20.0f, 0.45f);
    const WheelCollider& engine = *wheel.GetEngineCollider();
    // Each hold is kept for some steps, in which the wheel waits, and the engine ray follows every change.
    for (const bool hold : {true, false, true, false}) {
        wheel.SetHold(hold);
        RunFixedSteps(3);
        EXPECT_EQ(engine.MotorTorque() > 0.0f, !hold) << "held " << hold;
    }
}

TEST_F(VehicleWheelColliderTest, AWheelSteeredByNoAngleTakesWhatTheTurnByNoAngleWouldGive) {
    VehicleWheelCollider& wheel = MakeWheel(20.0f, 0.45f);
    Transform& pivot = wheel.GetTransform();
    Transform& body = *pivot.Parent();
    const WheelCollider& engine = *wheel.GetEngineCollider();
    // The angle corrected for the wheel's tilt on its body, turned in full about the wheel's up.
    const auto corrected = [&](float angle) {
        const Vector3 flat =
            Vector3::ProjectOnPlane(Quaternion::AngleAxis(angle, pivot.Up()) * pivot.Forward(), body.Up());
        const float size = Vector3::Angle(body.Forward(), flat);
        return Vector3::Dot(flat, body.Right()) < 0.0f ? -size : size;
    };
    // Bodies square to the world, whose axes hold zeros of either sign, tilted ones, and wheels toed on their body.
    const Quaternion bodies[] = {Quaternion::Identity(), Quaternion(-0.0f, 0.6f, -0.0f, 0.8f),
                                 Quaternion(0.6f, -0.0f, 0.0f, -0.8f), Quaternion::Euler(0, 90, 0),
                                 Quaternion::Euler(3, 71, -2)};
    const Quaternion pivots[] = {Quaternion::Identity(), Quaternion::Euler(0, 1.5f, 0)};
    for (const Quaternion& turn : bodies) {
        for (const Quaternion& toe : pivots) {
            for (const float angle : {0.0f, -0.0f, 12.5f}) {
                SCOPED_TRACE(testing::Message() << "body " << turn.x << " " << turn.y << " " << turn.z << " " << turn.w
                                                << ", toe " << toe.y << ", steered " << angle);
                body.SetRotation(turn);
                pivot.SetLocalRotation(toe);
                wheel.SetSteering(angle);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(engine.steerAngle),
                          std::bit_cast<std::uint32_t>(corrected(angle)));
            }
        }
    }
}

TEST_F(VehicleWheelColliderTest, TheWheelsOfABodySteeredTogetherTakeTheAnglesEachTakesAlone) {
    VehicleWheelCollider& first = MakeWheel(20.0f, 0.45f);
    Transform& body = *first.GetTransform().Parent();
    // Beside the first, a wheel on the body's axes, which shares the first's angle, and a toed one with its own.
    const auto addWheel = [&body](const char* name, float x, float toe) -> VehicleWheelCollider& {
        GameObject& pivot = GameObject::Create(name, body);
        pivot.GetTransform().SetLocalPositionAndRotation({x, 0.0f, 0.0f}, Quaternion::Euler(0, toe, 0));
        VehicleWheelCollider& wheel = pivot.AddComponent<VehicleWheelCollider>();
        wheel.Reinitialise();
        return wheel;
    };
    VehicleWheelCollider* const wheels[] = {&first, &addWheel("Second", 1.5f, 0.0f), &addWheel("Toed", -1.5f, 1.5f)};
    const Quaternion bodies[] = {Quaternion::Identity(), Quaternion(-0.0f, 0.6f, -0.0f, 0.8f),
                                 Quaternion::Euler(3, 71, -2)};
    const float steering[][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, 0.0f}, {12.5f, 0.0f, 0.0f}, {0.0f, 12.5f, -7.0f}};
    for (const Quaternion& turn : bodies) {
        body.SetRotation(turn);
        for (const auto& angles : steering) {
            SCOPED_TRACE(testing::Message()
                         << "body " << turn.y << ", steered " << angles[0] << " " << angles[1] << " " << angles[2]);
            std::uint32_t alone[3];
            for (int i = 0; i < 3; ++i) {
                wheels[i]->SetSteering(angles[i]);
                alone[i] = std::bit_cast<std::uint32_t>(wheels[i]->GetEngineCollider()->steerAngle);
            }
            VehicleWheelCollider::BodyAxes axes;
            for (int i = 0; i < 3; ++i) {
                wheels[i]->SetSteering(angles[i], &axes);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(wheels[i]->GetEngineCollider()->steerAngle), alone[i])
                    << "wheel " << i;
            }
        }
    }
}

TEST_F(VehicleWheelColliderTest, AVehicleWhoseWheelsLackTyresRefusesToRun) {
    // The bare controller makes four wheel nodes without colliders or tyres: a set-up fault, not a silent vehicle.
    GameObject& chassis = GameObject::Create("Chassis");
    chassis.AddComponent<Rigidbody>().SetMass(18.0f);
    VehicleController& vehicle = chassis.AddComponent<VehicleController>();
    RunFrames(2);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("wheel 0"), std::string::npos) << errors[0];
    EXPECT_FALSE(vehicle.IsEnabled());
    EXPECT_FALSE(vehicle.IsInitialised());
}

} // namespace
} // namespace sitework
