/*
 * Checks how a load bed places, holds, straps, saves and releases cargo. A bed is a grid of cells:
 * AddCargo looks for the first origin where the piece's whole footprint is free, makes the piece
 * through the manager and marks its cells, and RemovePiece undoes this. ToggleActive puts the
 * straps on or takes them off for the whole load. Most tests use a bare bed of a chosen size, so
 * that the expected cells can be worked out by hand; saving and the speed warning use the flatbed
 * truck.
 */
#include "cargo_fixture.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

using testing::ElementsAre;

// The name must be one of the manager's types, as the result of the lookup is dereferenced without
// a check.
const CargoDefinition& Type(CargoManager& manager, std::string_view name) {
    return *manager.FindDefinition(name);
}

// The numbers give cells 1.2 wide and high and 1.3 deep. Across, cell x of n lies at (x - (n - 1)
// / 2) * 1.2, so two cells give -0.6 and 0.6, and three give -1.2, 0 and 1.2. Backwards, z is
// negative and measured to the middle of the cell: -0.65, then -0.65 - 1.3 = -1.95.
TEST_F(CargoTest, CellsAreCentredAcrossAndRunBackFromTheOrigin) {
    const CargoHolder& even = SpawnBed(2, 2, 2);
    EXPECT_FLOAT_EQ(even.GetCell({0, 0, 0}).position.x, -0.6f);
    EXPECT_FLOAT_EQ(even.GetCell({1, 0, 0}).position.x, 0.6f);
    EXPECT_FLOAT_EQ(even.GetCell({0, 0, 0}).position.z, -0.65f);
    EXPECT_FLOAT_EQ(even.GetCell({0, 1, 1}).position.y, 1.2f);
    EXPECT_FLOAT_EQ(even.GetCell({0, 1, 1}).position.z, -1.95f);
    const CargoHolder& odd = SpawnBed(3, 1, 1);
    EXPECT_FLOAT_EQ(odd.GetCell({0, 0, 0}).position.x, -1.2f);
    EXPECT_FLOAT_EQ(odd.GetCell({1, 0, 0}).position.x, 0.0f);
    EXPECT_FLOAT_EQ(odd.GetCell({2, 0, 0}).position.x, 1.2f);
}

// The bed holds two cells side by side and two layers. Loaded pieces are listed in the order they
// were added, so index 0 is the pallet in cell {0, 0, 0} and index 2 the one standing on it.
TEST_F(CargoTest, PiecesFillTheBedLowestLayerFirstAndStackOnlyOnWhatIsBelow) {
    CargoHolder& bed = SpawnBed(2, 2, 1);
    const CargoDefinition& pallet = Type(*manager, "BrickPallet");
    ASSERT_TRUE(bed.AddCargo(pallet));
    ASSERT_TRUE(bed.AddCargo(pallet));
    EXPECT_TRUE(bed.GetCell({0, 0, 0}).occupied);
    EXPECT_TRUE(bed.GetCell({1, 0, 0}).occupied);
    ASSERT_TRUE(bed.AddCargo(pallet));
    EXPECT_TRUE(bed.GetCell({0, 1, 0}).occupied);
    // The lower piece is covered by the upper one, which can be taken off.
    EXPECT_FALSE(bed.GetLoadedPieces()[0]->IsUncovered());
    EXPECT_TRUE(bed.GetLoadedPieces()[2]->IsUncovered());
    // The fourth pallet fills the last cell. The fifth is refused before a piece is made for it,
    // otherwise the manager would keep a fifth piece that stands nowhere.
    ASSERT_TRUE(bed.AddCargo(pallet));
    EXPECT_FALSE(bed.AddCargo(pallet)) << "the bed is full";
    EXPECT_EQ(manager->PieceCount(), 4u) << "a refused piece is not made";
    for (const Ref<CargoComponent>& piece : bed.GetLoadedPieces()) {
        EXPECT_TRUE(piece->IsLoaded());
        EXPECT_EQ(piece->receiver.Get(), static_cast<ICargoReceiver*>(&bed));
        EXPECT_EQ(piece->GetTransform().Parent().Get(), &bed.GetTransform());
        EXPECT_EQ(piece->GetPhysicsState(), CargoComponent::PhysicsState::Static);
    }
}

TEST_F(CargoTest, LoadStandsOnTheBedAndNotOnTheGroundUnderIt) {
    // The ground, a little over a metre under the deck: within the reach of the placement cast.
    GameObject& ground = GameObject::Create("Ground");
    // The box is 1 high with its centre at -0.5, so its top lies at height 0. A placement that
    // took the ground for its support would put the first pallet there and not at 1.4.
    BoxCollider& floor = ground.AddComponent<BoxCollider>();
    floor.SetSize({50, 1, 50});
    floor.SetCenter({0, -0.5f, 0});
    CargoHolder& bed = SpawnBed(1, 2, 1);
    bed.GetTransform().SetPosition({0, 1.4f, 0});
    // The bed has been moved since its grid was built, so a frame passes before anything is placed
    // on it.
    RunFrames(1);
    const CargoDefinition& pallet = Type(*manager, "BrickPallet");
    ASSERT_TRUE(bed.AddCargo(pallet));
    ASSERT_TRUE(bed.AddCargo(pallet));
    EXPECT_NEAR(bed.GetLoadedPieces()[0]->GetTransform().Position().y, 1.4f, 1e-4f) << "on the deck";
    EXPECT_NEAR(bed.GetLoadedPieces()[1]->GetTransform().Position().y, 1.4f + pallet.size.y, 1e-3f)
        << "on the pallet below";
}

TEST_F(CargoTest, ALongPieceGoesToTheFirstOriginWhereItWholeFits) {
    CargoHolder& bed = SpawnBed(2, 1, 4);
    ASSERT_TRUE(bed.AddCargo(Type(*manager, "BrickPallet")));
    // The beam needs a whole column; the first is taken at its front cell, so it lies in the second.
    ASSERT_TRUE(bed.AddCargo(Type(*manager, "SteelBeam")));
    // The pallet holds {0, 0, 0}, which leaves three free cells in the first column, one too few
    // for the beam. All four cells of the second column must name the beam, not just its origin.
    for (int z = 0; z < 4; ++z) {
        EXPECT_EQ(bed.GetCell({1, 0, z}).cargo, bed.GetLoadedPieces()[1]) << z;
    }
    // The position is taken into the bed's own space to compare it with the grid. The beam sits in
    // the middle of its four cells, at -0.65, -1.95, -3.25 and -4.55, whose mean is -2.6.
    const Vector3 at = bed.GetTransform().InverseTransformPoint(bed.GetLoadedPieces()[1]->GetTransform().Position());
    EXPECT_NEAR(at.x, 0.6f, 1e-4f);
    EXPECT_NEAR(at.z, -2.6f, 1e-4f);
    EXPECT_FALSE(bed.AddCargo(Type(*manager, "SteelBeam"))) << "no column is free for a second beam";
}

// A footprint that exceeds the grid in one direction gives an empty result; it is not cut down to
// what fits. The size {1, 2, 1} just reaches the top of the two layers, {1, 3, 1} is one too tall
// and {4, 1, 1} one too wide.
TEST_F(CargoTest, AFootprintTallerThanTheBedFitsNowhere) {
    CargoHolder& bed = SpawnBed(3, 2, 3);
    EXPECT_EQ(bed.FindFirstFit({1, 2, 1}).value().x, 0);
    EXPECT_THAT(bed.GetFootprintCells({0, 0, 0}, {1, 2, 1}).value(),
                ElementsAre(IntPoint3{0, 0, 0}, IntPoint3{0, 1, 0}));
    EXPECT_FALSE(bed.FindFirstFit({1, 3, 1}).has_value());
    EXPECT_FALSE(bed.FindFirstFit({4, 1, 1}).has_value());
}

TEST_F(CargoTest, RemovingAPieceTakesTheStrapsOffAndFreesItsCells) {
    CargoHolder& bed = SpawnBed(2, 1, 2);
    ASSERT_TRUE(bed.AddCargo(Type(*manager, "PipeBundle")));
    bed.ToggleActive();
    // The reference is taken before the removal, since the bed's list no longer has the piece
    // afterwards. The piece itself lives on as a loose body with its own physics.
    const Ref<CargoComponent> pipes = bed.GetLoadedPieces()[0];
    EXPECT_TRUE(pipes->IsSecured());
    bed.RemovePiece(*pipes);
    EXPECT_FALSE(bed.IsActive());
    EXPECT_FALSE(pipes->IsSecured());
    EXPECT_FALSE(pipes->IsLoaded());
    EXPECT_FALSE(bed.GetCell({0, 0, 0}).occupied);
    EXPECT_FALSE(bed.GetCell({0, 0, 1}).occupied);
    EXPECT_EQ(pipes->GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
    EXPECT_FALSE(pipes->receiver);
}

TEST_F(CargoTest, EveryLoadShowsItsStrapsWhileTheyAreOnAndOnlyThen) {
    for (const CargoDefinition& type : manager->GetDefinitions()) {
        SCOPED_TRACE(type.name);
        // Each type gets a fresh bed, so neither the load nor the straps of the type before it
        // play a part. Its 2 by 2 by 4 cells are enough for the longest type.
        CargoHolder& bed = SpawnBed(2, 2, 4);
        ASSERT_TRUE(bed.AddCargo(type));
        const Ref<CargoComponent> piece = bed.GetLoadedPieces()[0];
        ASSERT_TRUE(piece->strapObject) << "a piece that can be strapped down shows its straps";
        EXPECT_FALSE(piece->strapObject->IsActiveSelf()) << "loaded, not yet strapped";
        bed.ToggleActive();
        // On is checked through the hierarchy, because straps under a hidden parent would not be
        // seen. Off is checked on the object's own flag, so that a hidden parent cannot pass for
        // straps taken off.
        EXPECT_TRUE(piece->strapObject->IsActiveInHierarchy());
        bed.ToggleActive();
        EXPECT_FALSE(piece->strapObject->IsActiveSelf()) << "the straps came off";
    }
}

TEST_F(CargoTest, TheTrucksBedKeepsItsLoadThroughASave) {
    CargoHolder& bed = SpawnTruck();
    ASSERT_TRUE(bed.AddCargo(Type(*manager, "BrickPallet")));
    ASSERT_TRUE(bed.AddCargo(Type(*manager, "PipeBundle"), "Harbour", "step-2"));
    // The straps go on before the state is written, so that the record carries them. The shared
    // pointer then keeps the record alive on its own when the world is cleared.
    bed.ToggleActive();
    bed.WriteSaveState();
    const std::shared_ptr<GameStateRecord> saved = bed.saveState;
    const std::vector<CargoRecord> free = manager->BuildSaveList();
    EXPECT_TRUE(free.empty()) << "the bed saves its own pieces";

    // The world again, and a bare truck that reads the saved record.
    manager->ClearAll();
    CargoHolder& again = SpawnTruck();
    again.saveState = saved;
    again.ReadSaveState();
    ASSERT_EQ(again.GetLoadedPieces().size(), 2u);
    EXPECT_TRUE(again.IsActive());
    EXPECT_EQ(manager->PieceCount(), 2u);
    const Ref<CargoComponent> pipes = again.GetLoadedPieces()[1];
    EXPECT_EQ(pipes->cargoName, "PipeBundle");
    EXPECT_TRUE(pipes->IsSecured());
    EXPECT_TRUE(pipes->strapObject->IsActiveInHierarchy()) << "the load comes back strapped, and looks it";
    // The pallet took {0, 0, 0}, and the search tries the next cell across before it goes further
    // back, so the pipes start at {1, 0, 0} and reach one cell behind it.
    EXPECT_EQ(again.GetCell({1, 0, 0}).cargo, pipes);
    EXPECT_EQ(again.GetCell({1, 0, 1}).cargo, pipes);
    // The mission binding comes back with the piece, so the mission's clean-up still finds it.
    EXPECT_EQ(manager->GetPiecesByTag("Harbour").size(), 1u);
}

TEST_F(CargoTest, DrivingWithALooseLoadHoldsTheTruckToItsCarefulSpeed) {
    CargoHolder& bed = SpawnTruck();
    Machine& truck = bed.GetMachine();
    truck.Activate();
    ASSERT_EQ(truck.GetState(), Machine::kDriving);
    Rigidbody& body = *truck.GetBody();
    // The body must be moved by its velocity here, and without gravity it does not fall during the
    // frames in between.
    body.SetKinematic(false);
    body.useGravity = false;
    // One step of the test: set the speed along the truck's nose, let a frame pass, then have the
    // bed judge it. The warning is worked out again at each step, so strapping the load shows its
    // effect at the next one.
    const auto drive = [&](float metresPerSecond) {
        body.SetVelocity(truck.GetBodyTransform().Forward() * metresPerSecond);
        RunFrames(1);
        bed.UpdateSpeedWarning();
    };
    drive(5); // 18 km/h
    EXPECT_FALSE(truck.IsOverSpeedThreshold()) << "an empty bed holds nothing back";
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("BrickPallet")));
    drive(5);
    EXPECT_TRUE(bed.IsSpeedWarningShown());
    EXPECT_TRUE(truck.IsOverSpeedThreshold()) << "above the careful 10 km/h with the load loose";
    bed.ToggleActive();
    drive(5);
    EXPECT_FALSE(truck.IsOverSpeedThreshold()) << "a strapped load may go at any speed";
    // The straps come off again and the same 18 km/h brings back the loose-load case from above,
    // so that there is something for the clearing to take away.
    bed.ToggleActive();
    drive(5);
    bed.ClearSpeedWarning();
    EXPECT_FALSE(truck.IsOverSpeedThreshold()) << "cleared while the player drives it";
}

} // namespace
} // namespace sitework::test
