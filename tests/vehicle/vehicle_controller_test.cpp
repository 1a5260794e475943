#include "engine_api/physics/physics.h"
#include "engine_api/time/time.h"
#include "foundation/physics/gravity_util.h"
#include "foundation/physics/kind_handler.h"
#include "machines/core/i_ground_resistance.h"
#include "support/engine_test.h"
#include "vehicle/vehicle_truck_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

class VehicleControllerTest : public test::EngineTest {
protected:
    void Drive(float throttle, float brake, float steer = 0.0f, float handbrake = 0.0f) {
        VehicleDataBus& bus = rig->truck->dataBus;
        bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(throttle));
        bus.Set(InputSlot::Brake, VehicleDataBus::FromAnalogue(brake));
        bus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(steer));
        bus.Set(InputSlot::Handbrake, VehicleDataBus::FromAnalogue(handbrake));
    }
    float SpeedKmh() const { return rig->truck->GetForwardSpeed() * 3.6f; }
    float Height() const { return rig->body->Position().y; }
    /// Up of the body against world up, degrees.
    float Tilt() const { return Vector3::Angle(rig->body->GetTransform().Up(), Vector3::Up()); }

    /// Runs `seconds` of physics and reports the largest tilt seen.
    float RunWatchingTilt(float seconds) {
        float worst = 0.0f;
        const int steps = static_cast<int>(seconds / Time::FixedDeltaTime());
        for (int i = 0; i < steps; ++i) {
            RunFixedSteps(1);
            worst = std::max(worst, Tilt());
        }
        return worst;
    }

    std::optional<test::TruckRig> rig;
};

TEST_F(VehicleControllerTest, TruckSettlesDrivesTurnsBrakesAndReverses) {
    test::MakeFlatGround();
    rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
    Drive(0.0f, 1.0f);
    RunSeconds(3.0);

    // At rest on its springs: each wheel carries its share, nothing sinks or bobs.
    const float restHeight = Height();
    float highest = restHeight;
    float lowest = restHeight;
    for (int i = 0; i < 50; ++i) {
        RunFixedSteps(1);
        highest = std::max(highest, Height());
        lowest = std::min(lowest, Height());
    }
    EXPECT_LT(highest - lowest, 0.002f);
    float load = 0.0f;
    for (const WheelState& wheel : rig->truck->GetWheelStates()) {
        EXPECT_TRUE(wheel.grounded);
        EXPECT_GT(wheel.compression, 0.0f);
        EXPECT_LT(wheel.compressionRatio, 1.0f);
        load += wheel.load;
    }
    EXPECT_NEAR(load, test::TruckRig::kBodyMass * GravityUtil::GetMagnitude(), 2.0f);
    EXPECT_GT(restHeight, -0.1f);

    // Pulls away and works up through the gears.
    Drive(1.0f, 0.0f);
    float reached = -1.0f;
    int topGear = 0;
    for (int i = 0; i < 1000 && reached < 0.0f; ++i) {
        RunFixedSteps(1);
        topGear = std::max(topGear, rig->truck->dataBus.Get(StateSlot::Gear));
        if (SpeedKmh() >= 50.0f) {
            reached = static_cast<float>(i + 1) * Time::FixedDeltaTime();
        }
    }
    ASSERT_GT(reached, 0.0f) << "50 km/h not reached in 20 s; at " << SpeedKmh();
    EXPECT_GE(topGear, 3);
    EXPECT_LT(std::abs(rig->body->Position().x), 0.5f) << "drifted sideways on a straight";

    // A corner: the heading turns right without a roll-over.
    const Vector3 headingBefore = rig->body->GetTransform().Forward();
    Drive(0.3f, 0.0f, 0.6f);
    EXPECT_LT(RunWatchingTilt(3.0f), 8.0f);
    const float turned = Vector3::SignedAngle(headingBefore, rig->body->GetTransform().Forward(), Vector3::Up());
    EXPECT_GT(turned, 20.0f);

    // Brakes to a stand.
    Drive(0.0f, 1.0f);
    EXPECT_LT(RunWatchingTilt(8.0f), 8.0f);
    EXPECT_LT(std::abs(SpeedKmh()), 0.5f);

    // Reverses.
    rig->truck->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Reverse));
    RunSeconds(1.0);
    Drive(0.6f, 0.0f);
    RunSeconds(5.0);
    EXPECT_LT(SpeedKmh(), -3.0f);
    EXPECT_LT(rig->truck->dataBus.Get(StateSlot::Gear), 0);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(VehicleControllerTest, GroundResistanceTurnsForwardDriveIntoBrakingUntilItIsCleared) {
    test::MakeFlatGround();
    rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
    Drive(0.0f, 1.0f);
    RunSeconds(2.0);
    Drive(1.0f, 0.0f);
    RunSeconds(3.0);
    const float free = SpeedKmh();
    ASSERT_GT(free, 5.0f);

    // As a digging tool finds the vehicle: through the interface alone.
    IMachineVehicle& vehicle = *rig->truck;
    auto* resistance = dynamic_cast<IGroundResistance*>(&vehicle);
    ASSERT_NE(resistance, nullptr);
    EXPECT_EQ(resistance->DefaultResistanceFactor(), rig->truck->counterForceFactor);
    resistance->SetResistanceOverride(1.0f);
    resistance->SetResistanceActive(true);
    RunSeconds(3.0);
    // Held to a creep about the 0.5 m/s (1.8 km/h) below which forward drive is left alone.
    EXPECT_LT(SpeedKmh(), 0.5f * 3.6f * 1.5f) << "full throttle, from " << free;

    resistance->ClearResistance();
    EXPECT_EQ(rig->truck->GetCounterForceFactor(), rig->truck->counterForceFactor);
    RunSeconds(3.0);
    EXPECT_GT(SpeedKmh(), 5.0f) << "free to drive again";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(VehicleControllerTest, HandbrakeHoldsTheTruckOnATenPercentSlopeWithoutCreeping) {
    // A 10 % grade rising towards +z, long enough for the whole truck.
    GameObject& ramp = GameObject::Create("Ramp");
    const float grade = std::atan(0.1f) * 180.0f / 3.14159265f;
    ramp.GetTransform().SetRotation(Quaternion::Euler({-grade, 0.0f, 0.0f}));
    ramp.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ramp.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 80.0f});
    rig.emplace(Vector3{0.0f, 0.3f, 0.0f});
    rig->body->GetTransform().SetRotation(Quaternion::Euler({-grade, 0.0f, 0.0f}));
    Drive(0.0f, 0.0f, 0.0f, 1.0f);
    rig->truck->dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Neutral));
    RunSeconds(3.0);
    const Vector3 settled = rig->body->Position();
    RunSeconds(10.0);
    EXPECT_LT(Vector3::Distance(rig->body->Position(), settled), 0.02f) << "crept down the slope";

    // The hold pushes uphill with about the weight's share along the ground, never the unusable 100000.
    Vector3 hold;
    for (const WheelState& wheel : rig->truck->GetWheelStates()) {
        ASSERT_TRUE(wheel.grounded);
        EXPECT_LT(wheel.slopeForce.Magnitude(), 100.0f);
        hold += wheel.slopeForce;
    }
    const float downhill = test::TruckRig::kBodyMass * GravityUtil::GetMagnitude() * std::sin(std::atan(0.1f));
    EXPECT_GT(hold.z, 0.0f);
    EXPECT_NEAR(hold.Magnitude(), downhill, downhill * 0.15f);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(VehicleControllerTest, ABlowToTheBodyIsReportedOnceWithTheVehicleNamed) {
    test::MakeFlatGround();
    rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
    Drive(0.0f, 1.0f);
    RunSeconds(2.0);
    int reports = 0;
    bool named = false;
    rig->truck->ImpactReported.Add([&] {
        ++reports;
        named = VehicleController::ReportingVehicle == rig->truck;
    });
    // A crate dropped onto the flatbed from 3 m.
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0.0f, 5.0f, -2.0f});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>().SetMass(2.0f);
    RunSeconds(1.5);
    EXPECT_GE(reports, 1);
    EXPECT_LE(reports, 3) << "a single blow reported again and again";
    EXPECT_TRUE(named);
    EXPECT_EQ(VehicleController::ReportingVehicle, nullptr);
    EXPECT_LT(rig->truck->GetImpactPosition().y, 2.0f);
    EXPECT_LT(rig->truck->GetImpactVelocity().y, 0.0f) << "the crate came down";
}

/// The body's hits and scrapes reach the vehicle through one relay of enter and stay on its own object, taken at its
/// set-up; a vehicle taken off its object takes its relay with it at once, and a blow after that reaches nothing.
TEST_F(VehicleControllerTest, ItHearsItsBodyThroughARelayOfItsOwnThatGoesWithIt) {
    test::MakeFlatGround();
    rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
    GameObject& object = rig->truck->GetGameObject();
    const Ref<CollisionKindHandler> relay = rig->truck->GetKindHandler();
    ASSERT_TRUE(relay);
    EXPECT_TRUE(dynamic_cast<CollisionEnterStayHandler*>(relay.Get())) << "hits and scrapes, not partings";
    EXPECT_EQ(&relay->GetGameObject(), &object);
    EXPECT_EQ(relay->owner.Get(), static_cast<ICollisionKindOwner*>(rig->truck));
    EXPECT_EQ(object.GetComponents<CollisionKindHandler>().size(), 1u);
    rig->truck->SetKindHandlerActive(true);
    EXPECT_EQ(object.GetComponents<CollisionKindHandler>().size(), 1u) << "asked again, still one";

    DestroyImmediate(rig->truck);
    EXPECT_TRUE(object.GetComponents<CollisionKindHandler>().empty());
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0.0f, 5.0f, -2.0f});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>().SetMass(2.0f);
    RunSeconds(1.5);
    EXPECT_LT(crate.GetTransform().Position().y, 3.0f) << "the crate landed on the body";
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework
