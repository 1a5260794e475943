/*
 * Checks the count of wheels that stand on a surface other than a reference one, and the flag that
 * this count raises in a running scene. The first test hands bare wheel states to the static
 * count. The second stands a truck on flat ground, writes the surface into its wheels by hand and
 * then changes just the watcher's reference material, so the truck goes off the road without
 * moving.
 */
#include "devtools/vehicle/surface_watcher.h"
#include "engine_api/physics/physic_material.h"
#include "support/engine_test.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/vehicle_truck_rig.h"

#include <gtest/gtest.h>

#include <array>

namespace sitework {
namespace {

TEST(SurfaceWatcherCountTest, GroundedWheelsOnAnotherSurfaceCountAndThreeMakeTheVehicleOff) {
    // Both materials are made with the same default values, so it is their addresses that tell
    // them apart.
    PhysicMaterial road;
    PhysicMaterial grass;
    std::array<WheelState, 4> wheels;
    for (WheelState& wheel : wheels) {
        wheel.grounded = true;
        wheel.lastPhysicMaterial = &road;
    }
    EXPECT_EQ(SurfaceWatcher::CountOffSurface(wheels, &road), 0);
    wheels[0].lastPhysicMaterial = &grass;
    wheels[1].lastPhysicMaterial = &grass;
    EXPECT_LT(SurfaceWatcher::CountOffSurface(wheels, &road), SurfaceWatcher::kWheelsOff) << "two are not enough";
    wheels[2].lastPhysicMaterial = &grass;
    EXPECT_EQ(SurfaceWatcher::CountOffSurface(wheels, &road), SurfaceWatcher::kWheelsOff);
    wheels[2].grounded = false;
    EXPECT_EQ(SurfaceWatcher::CountOffSurface(wheels, &road), 2) << "a wheel in the air is on no surface";

    // Without a reference every grounded wheel whose contact has a material counts.
    wheels[3].lastPhysicMaterial = nullptr;
    // Wheel 2 is in the air and wheel 3 has no material, which leaves wheels 0 and 1.
    EXPECT_EQ(SurfaceWatcher::CountOffSurface(wheels, nullptr), 2);
}

class SurfaceWatcherTest : public test::EngineTest {};

TEST_F(SurfaceWatcherTest, ATruckStandingOffTheRoadRaisesTheFlagAndOnItLeavesItDown) {
    const auto road = std::make_shared<PhysicMaterial>();
    test::MakeFlatGround().GetComponent<BoxCollider>()->SetSharedMaterial(road);
    test::TruckRig rig(Vector3{0.0f, 0.1f, 0.0f});
    SurfaceWatcher& watcher = rig.truck->GetGameObject().AddComponent<SurfaceWatcher>();
    // The truck starts a little above the ground and needs this time to settle; the wheels are
    // asserted to be grounded further down.
    RunSeconds(1);
    EXPECT_FALSE(watcher.flagHolder) << "no flag in the scene: nothing to raise";

    ASSERT_EQ(watcher.vehicle.Get(), rig.truck) << "the vehicle beside it";
    // What the ground look-up of the game's vehicles leaves in each wheel: the surface under it.
    for (WheelState& wheel : rig.truck->GetWheelStates()) {
        ASSERT_TRUE(wheel.grounded);
        wheel.lastPhysicMaterial = road.get();
    }
    SurfaceFlag& flag = GameObject::Create("Route Check").AddComponent<SurfaceFlag>();
    watcher.flagHolder = &flag;
    watcher.referenceMaterial = road;
    // The frame on the road has to come first: a raised flag stays up, so afterwards it could no
    // longer show that the road leaves it down.
    RunFrames(1);
    EXPECT_FALSE(flag.raised) << "on the road";
    // No wheel touches this new material, so every grounded wheel now counts as off.
    watcher.referenceMaterial = std::make_shared<PhysicMaterial>();
    RunFrames(1);
    EXPECT_TRUE(flag.raised);
    watcher.referenceMaterial = road;
    RunFrames(1);
    EXPECT_TRUE(flag.raised) << "it is never lowered here";
}

} // namespace
} // namespace sitework
