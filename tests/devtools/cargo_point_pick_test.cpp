/*
 * Checks how a point on the screen becomes a place in the world for new cargo. StartPointPick arms
 * the pick, and PlaceAt takes the point and disarms it. With a cargo type the pick spawns the
 * piece itself; without one it keeps the point and raises PointPicked, and a menu row then spawns
 * at that point.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_instance.h"
#include "devtools/cargo/cargo_point_pick.h"
#include "devtools/menu/cargo_spawn_row.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The game's camera looking straight down from 20 m onto flat ground, and the game's cargo.
class CargoPointPickTest : public EngineTest {
protected:
    CargoPointPickTest() {
        Spawn("PhysicsLayerConfig: {baseMask: [0]}");
        // The box is 1 high and centred at -0.5, so its top lies at height 0.
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        Instantiate(Resources::LoadPrefab("camera/game_camera"));
        manager = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        RunFrames(2);
        Transform& camera = GameCameraController::GetCamera()->GetTransform();
        // Looking straight down from (3, 20, -2), the ray through the screen's centre meets the
        // ground at (3, 0, -2), the point the tests expect.
        camera.SetPositionAndRotation({3, 20, -2}, Quaternion::Euler(90, 0, 0));
        pick = &GameObject::Create("Pick").AddComponent<CargoPointPick>();
    }

    static Vector2 Centre() { return {Screen::Width() / 2.0f, Screen::Height() / 2.0f}; }

    Ref<CargoManager> manager;
    // Not owned: the component belongs to the "Pick" object.
    CargoPointPick* pick = nullptr;
};

TEST_F(CargoPointPickTest, AClickOnTheGroundSetsTheArmedPieceDownThereOnce) {
    const std::optional<Vector3> point = pick->PickPoint(Centre());
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 3.0f, 1e-3f);
    // The hit is at height 0, so what remains is the lift that PickPoint adds.
    EXPECT_NEAR(point->y, CargoPointPick::kPickLift, 1e-3f);
    EXPECT_NEAR(point->z, -2.0f, 1e-3f);

    pick->StartPointPick("OilBarrel");
    ASSERT_TRUE(pick->IsPicking());
    const std::string id = pick->PlaceAt(Centre());
    EXPECT_FALSE(pick->IsPicking()) << "one piece a pick";
    const Ref<CargoInstance> piece = manager->FindPiece(id);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->GetName(), "OilBarrel");
    EXPECT_NEAR(piece->GetPosition().x, 3.0f, 1e-3f);

    // Up at the sky nothing is hit, and an unknown type makes nothing.
    GameCameraController::GetCamera()->GetTransform().SetRotation(Quaternion::Euler(-90, 0, 0));
    // The camera is turned back down afterwards, so that the unknown type below fails for its name
    // and not for want of a hit.
    EXPECT_FALSE(pick->PickPoint(Centre()));
    GameCameraController::GetCamera()->GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    pick->StartPointPick("NoSuchCargo");
    EXPECT_TRUE(pick->PlaceAt(Centre()).empty());
    // Still the one barrel from before: the failed pick left nothing behind.
    EXPECT_EQ(manager->PieceCount(), 1u);
}

TEST_F(CargoPointPickTest, APickWithoutATypeTakesThePointForTheMenusCargoRows) {
    EXPECT_FALSE(pick->IsEnabled()) << "nothing runs a frame until the pick is armed";
    int picked = 0;
    // The callback writes to `picked` by reference; declared after it, the subscription is
    // destroyed first.
    const Subscription watch = pick->PointPicked().Subscribe([&picked] { ++picked; });
    pick->StartPointPick({});
    EXPECT_TRUE(pick->IsEnabled());

    // A row that spawns before the point is taken puts its piece at the origin.
    CargoSpawnRow& row = GameObject::Create("Row").AddComponent<CargoSpawnRow>();
    // The row is given a cargo name but no pick, so it has to find the picked point by itself.
    row.cargoName = "OilBarrel";
    const Ref<CargoInstance> early = manager->FindPiece(row.SpawnAtPickedPoint());
    ASSERT_TRUE(early);
    EXPECT_EQ(early->GetPosition(), Vector3::Zero());

    // An empty id is also what an unknown type gives, so the id alone does not tell a point pick
    // from a failed one.
    EXPECT_TRUE(pick->PlaceAt(Centre()).empty()) << "a point pick makes no piece itself";
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(pick->IsPicking());
    EXPECT_NEAR(pick->GetPickedPoint().x, 3.0f, 1e-3f);
    const Ref<CargoInstance> piece = manager->FindPiece(row.SpawnAtPickedPoint());
    ASSERT_TRUE(piece);
    EXPECT_NEAR(piece->GetPosition().z, -2.0f, 1e-3f);
    EXPECT_EQ(CargoPointPick::Current().Get(), pick);
}

} // namespace
} // namespace sitework::test
