/*
 * Checks the force arrows of a truck's wheels in three stages: the mesh itself, the rule that
 * turns a force into a length, and the arrows in a running scene. The first two stages call the
 * gizmo class directly, without the engine fixture. The scene stage compares arrows with the
 * truck's own wheel states, and switches the global debug menu flag before it adds each gizmo
 * component.
 */
#include "data/config/app_config.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "support/engine_test.h"
#include "vehicle/telemetry/wheel_force_gizmos.h"
#include "vehicle/vehicle_truck_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace sitework::test {
namespace {

TEST(WheelForceGizmos, TheArrowIsAConeWithACapAlongZ) {
    const std::shared_ptr<Mesh> arrow = WheelForceGizmos::MakeArrowMesh();
    EXPECT_EQ(arrow->Vertices().size(), 10u);
    // Three indices a triangle give 16 triangles.
    EXPECT_EQ(arrow->Triangles().size(), 48u);
    EXPECT_FLOAT_EQ(arrow->Vertices()[0].y, WheelForceGizmos::kRingRadius);
    EXPECT_FLOAT_EQ(arrow->Vertices()[9].z, 1.0f);
}

TEST(WheelForceGizmos, LengthsFollowTheForceStraightOrLogarithmic) {
    WheelForceGizmos gizmos;
    // Straight lengths are a thousandth of the force, sign kept: -2000 gives -2.
    EXPECT_FLOAT_EQ(gizmos.Length(-2000.0f), -2.0f) << "a negative force turns the arrow round";
    gizmos.logScale = true;
    EXPECT_NEAR(gizmos.Length(10000.0f), std::log(10001.0f) * 0.25f, 1e-5f);
    EXPECT_NEAR(gizmos.Length(10000.0f), 2.30f, 0.01f);
}

class WheelForceGizmosTest : public EngineTest {
protected:
    WheelForceGizmosTest() {
        MakeFlatGround();
        rig.emplace(Vector3{0.0f, 0.1f, 0.0f});
    }
    // Optional, so that the constructor can lay the ground first and build the truck on it
    // afterwards.
    std::optional<TruckRig> rig;
};

TEST_F(WheelForceGizmosTest, EachWheelHasItsArrowsAtItsContactOnlyInADeveloperBuild) {
    AppConfig::SetDebugMenuEnabled(true);
    WheelForceGizmos& gizmos = rig->truck->GetGameObject().AddComponent<WheelForceGizmos>();
    gizmos.logScale = true;
    // A second of simulation lets the wheels find the ground; the contact checks below need a
    // grounded wheel.
    RunSeconds(1);
    ASSERT_EQ(gizmos.GetArrows().size(), 4u);
    const WheelForceGizmos::WheelArrows& front = gizmos.GetArrows()[0];
    const WheelState& wheel = rig->truck->GetWheelStates()[0];
    ASSERT_TRUE(wheel.grounded);
    EXPECT_LT((front.suspension->Position() - wheel.groundHit.point).Magnitude(), 0.05f);
    EXPECT_GT(front.suspension->LocalScale().x, 0.5f) << "the truck's weight pushes up";
    EXPECT_GT(Vector3::Dot(front.suspension->Forward(), Vector3::Up()), 0.99f) << "along the ground's normal";
    EXPECT_EQ(front.lateral->LocalScale(), Vector3::Zero()) << "combined: the parts are hidden";

    AppConfig::SetDebugMenuEnabled(false);
    WheelForceGizmos& off = GameObject::Create("Off").AddComponent<WheelForceGizmos>();
    RunFrames(2);
    EXPECT_FALSE(off.IsEnabled());
    EXPECT_TRUE(off.GetArrows().empty());
}

} // namespace
} // namespace sitework::test
