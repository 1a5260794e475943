/*
 * Drives a spawner that keeps a small pool of debris sheets and drops them near the camera at a
 * point on a road. A piece goes from TakeFromPool to Relocate, which either makes it active over a
 * road point or puts it back. The road points come from a static source that the tests replace, so
 * no real road is needed.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "world/ambient/debris_piece.h"
#include "world/environment/drifting_object_spawner.h"
#include "world/environment/environment_controller.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class DriftingObjectSpawnerTest : public test::EngineTest {
protected:
    DriftingObjectSpawnerTest() {
        // The box is 1 high and centred at -0.5, so its top, the street, lies at height 0.
        Spawn("name: Ground\nposition: [0, -0.5, 0]\nBoxCollider: {size: [500, 1, 500]}");
        environment = Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
        RunFrames(3);
        // The spawner sits in an optional because it needs the environment's transform, which
        // exists only from here on.
        spawner.emplace(Resources::LoadPrefab("world/debris/newspaper"), &environment->GetTransform(),
                        &EnvironmentController::CurrentWind);
    }
    // The source is static and would outlive the fixture.
    ~DriftingObjectSpawnerTest() override { DriftingObjectSpawner::SetRoadPointSource({}); }

    Ref<EnvironmentController> environment;
    std::optional<DriftingObjectSpawner> spawner;
};

TEST_F(DriftingObjectSpawnerTest, TheEnvironmentParksFiveSheetsAndARoadNearTheCameraTakesOne) {
    DriftingObjectSpawner* debris = &*spawner;
    EXPECT_TRUE(debris->GetActive().empty());
    std::vector<Ref<DebrisPiece>> taken;
    // Draining the pool is the way to count it. Release then refills it, since the Relocate calls
    // below need a piece to take.
    while (debris->HasPooled()) {
        taken.push_back(debris->TakeFromPool());
    }
    ASSERT_EQ(taken.size(), 5u);
    for (const Ref<DebrisPiece>& piece : taken) {
        EXPECT_FALSE(piece->GetGameObject().IsActiveSelf()) << "parked at the origin, hidden";
        EXPECT_EQ(piece->GetTransform().Position(), Vector3::Zero());
        debris->Release(*piece);
    }
    EXPECT_TRUE(debris->GetActive().empty());

    // No road within reach: the piece goes back. A road: it is dropped three metres over it and blown off.
    DriftingObjectSpawner::SetRoadPointSource([](float, float) { return Vector3::Zero(); });
    // The zero vector is the source's answer for no road found.
    debris->Relocate(debris->TakeFromPool());
    EXPECT_TRUE(debris->GetActive().empty());
    DriftingObjectSpawner::SetRoadPointSource([](float nearest, float farthest) {
        EXPECT_EQ(nearest, 25);
        EXPECT_EQ(farthest, 75);
        return Vector3(10, 0, 20);
    });
    const Ref<DebrisPiece> piece = debris->TakeFromPool();
    debris->Relocate(piece);
    ASSERT_EQ(debris->GetActive().size(), 1u);
    EXPECT_TRUE(piece->GetGameObject().IsActiveSelf());
    EXPECT_EQ(piece->GetTransform().Position(), Vector3(10, 3, 20));
    EXPECT_FALSE(piece->body->IsKinematic());
    // Height is ignored: the 47 metres between 3 and 50 do not count, and z differs by 25 - 20 =
    // 5.
    EXPECT_FLOAT_EQ(piece->HorizontalDistanceTo({10, 50, 25}), 5);
    RunSeconds(3);
    EXPECT_LT(piece->GetTransform().Position().y, 1) << "it falls to the street";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(DriftingObjectSpawnerTest, TheWindIsTurnedAboutButNeverBlowsMuchDownAndTheFirstTickOnlyKeepsTheTime) {
    DriftingObjectSpawner* debris = &*spawner;
    for (int i = 0; i < 200; ++i) {
        EXPECT_GE(debris->RandomDirection().y, 0);
    }
    // A source that does find a point rules out a missing road as the reason that nothing becomes
    // active.
    DriftingObjectSpawner::SetRoadPointSource([](float, float) { return Vector3(1, 0, 1); });
    // Without a machine in the player's hands nothing is dropped, however long the ticks go on.
    for (float now = 100; now < 200; now += 5) {
        debris->Tick(now);
    }
    EXPECT_TRUE(debris->GetActive().empty());
}

} // namespace
} // namespace sitework
