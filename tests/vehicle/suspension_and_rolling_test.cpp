/*
 * Checks two add-ons on a truck that stands on flat ground: one moves spring rates toward the load
 * on the wheels, the other gives a rolling resistance coefficient. Each test adds its component to
 * the rig's truck, sets its fields and runs the engine. For the springs the figures are followed
 * from wheel load to target rate, to the collider's rate and to the spring the physics uses. The
 * rolling law is read directly from Coefficient, and the engine runs only to see the component
 * react to a wrong number of axle factors.
 */
#include "support/engine_test.h"
#include "vehicle/addons/rolling_resistance.h"
#include "vehicle/addons/suspension_load_adapter.h"
#include "vehicle/vehicle_truck_rig.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class SuspensionAndRollingTest : public test::EngineTest {
protected:
    SuspensionAndRollingTest() {
        test::MakeFlatGround();
        rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
        // Held on its brakes: a truck that stands adapts every second.
        rig->truck->dataBus.Set(InputSlot::Brake, 10000);
        rig->truck->dataBus.Set(InputSlot::Handbrake, 10000);
    }

    // Sums the load over all wheels as it stands now; the spring test divides it among four equal
    // springs.
    float TotalLoad() const {
        float load = 0;
        for (const WheelState& wheel : rig->truck->GetWheelStates()) {
            load += wheel.load;
        }
        return load;
    }

    // Optional so that the constructor can lay the ground before it builds the truck.
    std::optional<test::TruckRig> rig;
};

TEST_F(SuspensionAndRollingTest, TheSpringsOfTheListedAxlesMoveTowardTheRateThatHoldsTheirLoadAndComeBackWhenOff) {
    SuspensionLoadAdapter& adapter = rig->truck->GetGameObject().AddComponent<SuspensionLoadAdapter>();
    // The truck has axles 0 and 1 with two wheels each, which gives the four entries; axle 7 does
    // not exist.
    adapter.axles = {0, 1, 7};
    adapter.adaptWithEngineOff = true;
    // A lower bound of 0 keeps the target free to fall as far as the light truck asks. With a
    // higher bound the target could be clamped and miss the expected rate.
    adapter.minSpringRate = 0;
    // Taken before the first step, while the spring is still as built. The later comparisons scale
    // this value by the ratio of the rates, so half the rate must give half the spring.
    const float built = rig->truck->GetWheelStates().front().wheelCollider->GetSpring().spring;
    RunSeconds(3);
    ASSERT_EQ(adapter.GetEntries().size(), 4u) << "an axle the truck lacks is passed over";
    // The truck stands: it adapted every second, to the load its four equal springs share.
    const float expected = TotalLoad() / VehicleWheelCollider::SpringScale / (0.5f * 0.25f) * 0.25f;
    // The final factor 0.25 in the expected rate is the share of one spring in four. The loads are
    // read now but the targets come from the last adaptation, hence the tolerance of five percent.
    for (const SuspensionLoadAdapter::WheelEntry& entry : adapter.GetEntries()) {
        EXPECT_FLOAT_EQ(entry.share, 0.25f);
        EXPECT_NEAR(entry.targetRate, expected, expected * 0.05f);
        EXPECT_EQ(entry.initialRate, test::TruckRig::kSpringRate);
        EXPECT_LT(entry.collider->springRate, test::TruckRig::kSpringRate) << "a light truck softens its springs";
        EXPECT_NEAR(entry.collider->springRate, expected, expected * 0.05f) << "and settles on the rate for its load";
        EXPECT_NEAR(entry.collider->GetSpring().spring,
                    built * entry.collider->springRate / test::TruckRig::kSpringRate, built * 1e-4f)
            << "the suspension rides on the adapted spring";
    }
    // At most its own rate times the adapt rate in a second: from 300,000 no lower than 300,000 x 0.98 a step.
    const float before = adapter.GetEntries().front().collider->springRate;
    RunFixedSteps(1);
    EXPECT_GE(adapter.GetEntries().front().collider->springRate, before * (1 - 0.02f) - 1e-2f);

    // Disabling has to undo the adaptation at once: no step runs before both the collider's rate
    // and the spring in use are compared with their first values.
    adapter.SetEnabled(false);
    for (const SuspensionLoadAdapter::WheelEntry& entry : adapter.GetEntries()) {
        EXPECT_EQ(entry.collider->springRate, test::TruckRig::kSpringRate);
        EXPECT_FLOAT_EQ(entry.collider->GetSpring().spring, built);
    }
}

TEST_F(SuspensionAndRollingTest, WithTheEngineOffTheSpringsStayAndATargetIsHeldToItsBounds) {
    SuspensionLoadAdapter& adapter = rig->truck->GetGameObject().AddComponent<SuspensionLoadAdapter>();
    adapter.axles = {0};
    RunSeconds(3);
    ASSERT_EQ(adapter.GetEntries().size(), 2u);
    for (const SuspensionLoadAdapter::WheelEntry& entry : adapter.GetEntries()) {
        EXPECT_EQ(entry.collider->springRate, test::TruckRig::kSpringRate) << "the engine does not run";
    }
    // The same component starts to adapt once the flag is set. Only the target is compared with
    // the bound, since the spring itself approaches it in limited steps.
    adapter.adaptWithEngineOff = true;
    adapter.maxSpringRate = 100000;
    RunSeconds(2);
    for (const SuspensionLoadAdapter::WheelEntry& entry : adapter.GetEntries()) {
        EXPECT_EQ(entry.targetRate, 100000) << "the front axle asks for more than the hardest spring";
    }
}

TEST_F(SuspensionAndRollingTest, RollingResistanceFollowsItsLawAndWantsAFactorForEveryAxle) {
    RollingResistance& rolling = rig->truck->GetGameObject().AddComponent<RollingResistance>();
    struct Case {
        std::int32_t mode;
        float rimSpeed;
        float coefficient;
    };
    // Speeds are in metres a second, so 100 / 3.6 is 100 km/h and gives 0.05 x 0.0195 + 0.005 =
    // 0.005975. The linear law takes the size of the speed, so -2 gives 0.05 x 2 = 0.1. The ramp
    // is still 0 at 0.005 and has reached the full 0.05 at 3.
    for (const Case& c : {Case{RollingResistance::kRoad, 0, 0.05f * 0.01f + 0.005f},
                          Case{RollingResistance::kRoad, 100 / 3.6f, 0.05f * (0.01f + 0.0095f) + 0.005f},
                          Case{RollingResistance::kLinear, -2, 0.1f}, Case{RollingResistance::kRampUp, 0.005f, 0},
                          Case{RollingResistance::kRampUp, 3, 0.05f}}) {
        rolling.mode = c.mode;
        EXPECT_NEAR(rolling.Coefficient(c.rimSpeed), c.coefficient, 1e-6f) << c.mode << " at " << c.rimSpeed;
    }
    // One factor for a truck with two axles: the component switches itself off in the next step.
    rolling.axleFactors = {1};
    RunFixedSteps(1);
    EXPECT_FALSE(rolling.IsEnabled());
    EXPECT_TRUE(TakeErrors().empty()) << "a warning, not an error";
}

} // namespace
} // namespace sitework
