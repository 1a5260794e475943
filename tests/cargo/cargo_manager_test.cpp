/*
 * Checks the cargo manager from buying a piece to saving it. Trade() brings pieces to a bed, a
 * place, a pose or the store, charges the profile when its last argument is true, and reports how
 * many were really set down. A piece has a record, found by id, and may have a live object, which
 * SpawnObject hands out; units in the store are bare counts and no pieces. The tests compare
 * money, ledger, piece count and store after each step, because a refused or partial order must
 * leave all of them in agreement.
 */
#include "career/finance/finance_ledger.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "cargo_fixture.h"
#include "data/datafile/data_file_section.h"
#include "data/save/save_section_writers.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "locations/core/location_manager.h"

namespace sitework::test {
namespace {

// Costs are booked as negative amounts and sales as positive ones. The sum covers the whole ledger
// of the profile, not just the last order, and is 0 for a category without entries.
std::int32_t Booked(GameState& profile, LedgerCategory category) {
    std::int32_t sum = 0;
    for (const LedgerEntry& entry : profile.GetData().GetLedger().GetEntries()) {
        if (entry.GetCategory() == category) {
            sum += entry.GetAmount();
        }
    }
    return sum;
}

TEST_F(CargoTest, BuyingOntoTheBedChargesThePriceAndTheBedFeeOfWhatFits) {
    CargoHolder& bed = SpawnBed(2, 1, 1);
    const std::int32_t before = Profile().GetMoney();
    // An order that fits in part is not a failure: the result keeps the number asked for beside
    // the number placed. The bill follows the latter, 2 * 900 + 2 * 250 = 2300, booked as goods
    // and fee separately.
    const SpawnResult result = manager->Trade().SpawnCargo("BrickPallet", 3, CargoDestination::IntoHolder, {}, bed, {},
                                                           {}, {}, Quaternion::Identity(), true);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.requested, 3);
    EXPECT_EQ(result.spawned, 2) << "the bed has room for two";
    // Two pallets at 900 and the reduced fee of 250 a cell into a load bed.
    EXPECT_EQ(Profile().GetMoney(), before - 1800 - 500);
    EXPECT_EQ(Booked(Profile(), LedgerCategory::Supplies), -1800);
    EXPECT_EQ(Booked(Profile(), LedgerCategory::TransportFee), -500);

    // The balance is read anew after the first purchase, so this check concerns the refused order
    // alone.
    const std::int32_t full = Profile().GetMoney();
    const SpawnResult refused = manager->Trade().SpawnCargo("BrickPallet", 1, CargoDestination::IntoHolder, {}, bed, {},
                                                            {}, {}, Quaternion::Identity(), true);
    EXPECT_EQ(refused.spawned, 0);
    EXPECT_EQ(Profile().GetMoney(), full) << "a full bed costs nothing";
}

TEST_F(CargoTest, TheSupplierSetsBoughtPiecesDownOnItsOwnSpotsAtThePriceAndTheFullFee) {
    // The town's places as the game has them: the supplier's cargo spots come with its place.
    Instantiate(Resources::LoadPrefab("world/town_locations"));
    RunFrames(2);
    const std::int32_t before = Profile().GetMoney();
    const SpawnResult result = manager->Trade().SpawnCargo(
        "BrickPallet", 2, CargoDestination::AtLocation, "GravelSupplier", {}, {}, {}, {}, Quaternion::Identity(), true);
    EXPECT_FALSE(result.failed) << result.message;
    ASSERT_EQ(result.spawned, 2);
    // Two pallets at 900 and the full fee of 1,000 a cell to a place.
    EXPECT_EQ(Profile().GetMoney(), before - 1800 - 2000);
    const std::vector<Ref<CargoInstance>> pieces = manager->GetPieces();
    ASSERT_EQ(pieces.size(), 2u);
    // Pieces dropped on one and the same spot would have a distance of about 0. The check against
    // the supplier's area below rules out spots that are apart but belong elsewhere.
    EXPECT_GT(Vector3::Distance(pieces[0]->GetPosition(), pieces[1]->GetPosition()), 1.0f)
        << "each on a spot of its own";
    const Ref<Location> supplier = LocationManager::Instance()->FindLocation("GravelSupplier");
    ASSERT_TRUE(supplier);
    EXPECT_TRUE(supplier->ContainsPoint(pieces[0]->GetPosition()));
}

// These orders cannot be carried out at all, for want of a known type or of a bed, and so they set
// the failed flag. An order that merely finds no room does not.
TEST_F(CargoTest, SpawningRefusesWhatCannotBeHadAndChargesNothing) {
    const std::int32_t before = Profile().GetMoney();
    const SpawnResult unknown = manager->Trade().SpawnCargo("Gold", 1, CargoDestination::ToStore, {}, {}, {}, {}, {},
                                                            Quaternion::Identity(), true);
    EXPECT_TRUE(unknown.failed);
    EXPECT_NE(unknown.message.find("Gold"), std::string::npos);
    const SpawnResult noBed = manager->Trade().SpawnCargo("BrickPallet", 1, CargoDestination::IntoHolder, {}, {}, {},
                                                          {}, {}, Quaternion::Identity(), true);
    EXPECT_TRUE(noBed.failed);
    EXPECT_EQ(Profile().GetMoney(), before);
    TakeWarnings();
}

TEST_F(CargoTest, AnOrderForATakenSpotOrAFullPlaceSetsNothingDownAndChargesNothing) {
    Instantiate(Resources::LoadPrefab("world/town_locations"));
    RunFrames(2);
    // The supplier's spots all taken, and a job's pallet standing at a pose: of three asked for there, one fits.
    const SpawnResult filled =
        manager->Trade().SpawnCargo("BrickPallet", 100, CargoDestination::AtLocation, "GravelSupplier", {}, {}, {}, {},
                                    Quaternion::Identity(), false);
    // The number of spots is left open on purpose: some pieces fit and fewer than a hundred, which
    // proves that the place is full without tying the test to its layout.
    ASSERT_GT(filled.spawned, 0);
    ASSERT_LT(filled.spawned, 100);
    const Vector3 pose{300, 0, 300};
    // A pose is a single spot, so one of the three pallets is set down and the other two are left
    // out. The mission tag is passed before the step here.
    ASSERT_EQ(manager->Trade()
                  .SpawnCargo("BrickPallet", 3, CargoDestination::AtPose, {}, {}, "Harbour", "step-1", pose,
                              Quaternion::Identity(), false)
                  .spawned,
              1);
    EXPECT_EQ(manager->GetPiecesByTag("Harbour").size(), 1u) << "the job's clean-up finds its piece";
    const std::size_t pieces = manager->PieceCount();
    const std::int32_t money = Profile().GetMoney();
    // Both destinations are now taken. The two orders are charged ones, so a price or fee reckoned
    // from the two pieces asked for, and not from the none placed, would show in the money below.
    for (const auto& [destination, location] :
         {std::pair{CargoDestination::AtLocation, "GravelSupplier"}, {CargoDestination::AtPose, ""}}) {
        const SpawnResult result = manager->Trade().SpawnCargo("BrickPallet", 2, destination, location, {}, {}, {},
                                                               pose, Quaternion::Identity(), true);
        EXPECT_FALSE(result.failed) << location;
        EXPECT_EQ(result.spawned, 0) << location;
    }
    EXPECT_EQ(manager->PieceCount(), pieces);
    EXPECT_EQ(Profile().GetMoney(), money);
    // The orders that filled the spots were made without charge, so even one fee booked by the
    // refused orders would make this sum differ from 0.
    EXPECT_EQ(Booked(Profile(), LedgerCategory::TransportFee), 0);
}

// A barrel costs 400 and brings 200 back: three cost 1200 and return 600, which leaves the profile
// 600 below its start.
TEST_F(CargoTest, TheStoreBuysAtFullPriceWithoutAFeeAndSellsAtHalf) {
    const std::int32_t before = Profile().GetMoney();
    const SpawnResult bought = manager->Trade().SpawnCargo("OilBarrel", 3, CargoDestination::ToStore, {}, {}, {}, {},
                                                           {}, Quaternion::Identity(), true);
    EXPECT_EQ(bought.spawned, 3);
    EXPECT_EQ(manager->CountCargo("OilBarrel", true), 3);
    EXPECT_EQ(Profile().GetMoney(), before - 1200);

    // A sale is all or nothing. Asking for four of three sells none, not the three that are there,
    // and the stock stays as it was.
    EXPECT_EQ(manager->Trade().SellFromStore("OilBarrel", 4), 0) << "more than is stored";
    EXPECT_EQ(manager->CountCargo("OilBarrel", true), 3);
    EXPECT_EQ(manager->Trade().SellFromStore("OilBarrel", 3), 3);
    EXPECT_FALSE(manager->GetStore().Has("OilBarrel")) << "an emptied entry goes";
    EXPECT_EQ(Profile().GetMoney(), before - 1200 + 600);
    EXPECT_EQ(Booked(Profile(), LedgerCategory::MaterialSale), 600);
    // With the entry gone from the store, a further sale finds nothing and returns 0 as well.
    EXPECT_EQ(manager->Trade().SellFromStore("OilBarrel", 1), 0);
    TakeWarnings();
}

// Fetched out of the store to a job's place, pieces cost the full fee of a place; set down where the player stands,
// nothing.
TEST_F(CargoTest, PiecesFetchedFromTheStoreToAJobsPlaceCostTheFeeOfAPlace) {
    Instantiate(Resources::LoadPrefab("world/town_locations"));
    RunFrames(2);
    auto& trade = manager->Trade();
    const auto into = CargoDestination::AtLocation;
    const Quaternion none = Quaternion::Identity();
    ASSERT_EQ(trade.SpawnCargo("BrickPallet", 3, CargoDestination::ToStore, {}, {}, {}, {}, {}, none, true).spawned, 3);
    // Read after the pallets were bought into the store, so that their price stays out of the
    // comparison and just the fee of 2 * 1000 remains.
    const std::int32_t before = Profile().GetMoney();
    EXPECT_EQ(trade.DeliverFromStore("BrickPallet", 2, "GravelSupplier", into, {}, true), 2);
    EXPECT_EQ(Profile().GetMoney(), before - 2000);
    EXPECT_EQ(Booked(Profile(), LedgerCategory::TransportFee), -2000);
    EXPECT_EQ(manager->GetStore().Count("BrickPallet"), 1);

    // The last stored pallet goes out without charge, which leaves the money where it was. All
    // three now stand in the world, and the piece count, which leaves stored units out, reaches 3.
    EXPECT_EQ(trade.DeliverFromStore("BrickPallet", 1, "GravelSupplier", into, {}, false), 1);
    EXPECT_EQ(Profile().GetMoney(), before - 2000);
    EXPECT_EQ(manager->PieceCount(), 3u);
}

TEST_F(CargoTest, StoringAllOfATypeLeavesOtherTypesOnTheirBeds) {
    CargoHolder& bed = SpawnBed(2, 1, 1);
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("SackPallet")));
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("BrickPallet")));
    // A second brick pallet, this one loose, so that the type has one piece on the bed and one off
    // it when it is stored below.
    manager->CreateInstance("BrickPallet", {}, {}, {}, {40, 0, 40}, Quaternion::Identity(), 0);
    // The call handles a held piece by taking it off its bed, and the return value counts just
    // what went into the store. The sack pallet therefore leaves the bed while the result is 0.
    EXPECT_EQ(manager->Trade().StoreAllOfName("SackPallet"), 0) << "a loaded piece is let go, not stored";
    EXPECT_EQ(bed.GetLoadedPieces().size(), 1u);
    EXPECT_EQ(bed.GetLoadedPieces()[0]->cargoName, "BrickPallet") << "the bricks stay loaded";
    EXPECT_EQ(manager->Trade().StoreAllOfName("BrickPallet"), 1) << "the loose one is stored";
    EXPECT_EQ(manager->GetStore().Count("BrickPallet"), 1);
}

// Storing takes two calls here. The first releases the drums from the rack and stores none; the
// second finds them free and stores both. A drum that still counted as strapped after its release
// would be stuck between the two.
TEST_F(CargoTest, PiecesLetGoFromAFastenedRackAreLooseAgainAndCanBeStored) {
    const std::string rackId = manager->CreateInstance("CargoRack", {}, {}, {}, {5, 0, 5}, Quaternion::Identity(), 0);
    CargoComponent& rack = *manager->SpawnObject(*manager->FindPiece(rackId), true);
    for (const float x : {8.0f, 10.0f}) {
        const std::string id = manager->CreateInstance("OilBarrel", {}, {}, {}, {x, 0, 5}, Quaternion::Identity(), 0);
        rack.GetOwnRack()->Place(*manager->SpawnObject(*manager->FindPiece(id), true));
    }
    rack.GetOwnRack()->ToggleActive();
    // The list is copied before the store call empties the rack, so that the drums can still be
    // looked at afterwards.
    const std::vector<Ref<CargoComponent>> drums = rack.GetOwnRack()->GetPieces();
    EXPECT_EQ(manager->Trade().StoreAllOfName("OilBarrel"), 0) << "held pieces are let go, not stored";
    EXPECT_TRUE(rack.GetOwnRack()->GetPieces().empty());
    for (const Ref<CargoComponent>& drum : drums) {
        EXPECT_TRUE(drum->IsFree()) << "strapped to a rack it has left";
        EXPECT_FALSE(drum->IsLoaded());
    }
    EXPECT_EQ(manager->Trade().StoreAllOfName("OilBarrel"), 2);
    // The one piece left is the rack itself, which is cargo too.
    EXPECT_EQ(manager->PieceCount(), 1u);
}

TEST_F(CargoTest, LeavingTheGameTakesThePiecesOutOfTheWorldSoThatTheNextGameDoesNotShowThemTwice) {
    CargoHolder& bed = SpawnBed(1, 1, 1);
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("SackPallet")));
    const std::string loose = manager->CreateInstance("BrickPallet", {}, {}, {}, {5, 0, 5}, Quaternion::Identity(), 0);
    manager->SpawnObject(*manager->FindPiece(loose), true);
    // Taken while the pieces still exist. It holds the loose pallet but not the sack pallet, which
    // belongs to the bed's own save.
    const std::vector<CargoRecord> saved = manager->BuildSaveList();

    // Left after the save, and the same game played again: its managers start afresh and the save comes back.
    ManagerBase& framework = *manager;
    // Deactivate and Initialize are coroutines: calling them is not enough, they have to be
    // started and given frames to finish before the world is checked.
    manager->StartCoroutine(framework.Deactivate());
    RunFrames(2);
    EXPECT_TRUE(FindObjectsOfType<CargoComponent>().empty()) << "pieces of the game left stay in the scene";
    EXPECT_TRUE(bed.GetLoadedPieces().empty());
    manager->StartCoroutine(manager->Initialize());
    RunFrames(2);
    manager->LoadRecords(saved, {}, false);
    // The record comes back under its old id, so the id from before still finds the piece. Had the
    // object of the earlier game stayed in the scene, the count below would be 2.
    manager->SpawnObject(*manager->FindPiece(loose), true);
    RunFrames(1);
    EXPECT_EQ(FindObjectsOfType<CargoComponent>().size(), 1u);
}

// A piece and its live object belong together one to one. A second spawn returns the object that
// is there, and a restore moves it under the new parent and makes no other.
TEST_F(CargoTest, APieceThatIsLiveAlreadyKeepsItsOneObjectWhenSpawnedOrRestoredAgain) {
    const std::string id = manager->CreateInstance("OilBarrel", {}, {}, {}, {5, 0, 5}, Quaternion::Identity(), 0);
    const Ref<CargoComponent> first = manager->SpawnObject(*manager->FindPiece(id), true);
    EXPECT_EQ(manager->SpawnObject(*manager->FindPiece(id), false), first);
    RunFrames(1);
    EXPECT_EQ(FindObjectsOfType<CargoComponent>().size(), 1u);
    GameObject& parent = GameObject::Create("Holder");
    // The record is copied out of the piece, so the restore works from data that does not depend
    // on the entry it is about to update.
    CargoRecord record = manager->FindPiece(id)->record;
    manager->RestoreInstance(record, parent.GetTransform(), true);
    EXPECT_EQ(manager->FindPiece(id)->component, first);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
    EXPECT_EQ(manager->PieceCount(), 1u);
}

TEST_F(CargoTest, ATippedPieceIsOneRolledPastFortyDegreesEitherWay) {
    const std::string id = manager->CreateInstance("OilBarrel", {}, {}, {}, {5, 0, 5}, Quaternion::Identity(), 0);
    CargoComponent& barrel = *manager->SpawnObject(*manager->FindPiece(id), true);
    // Rolls of 1 degree guard the sign: a small negative roll can read back as an angle near 360,
    // such as 359 for -1, and a plain comparison with 40 would call that tipped. The pairs at 41
    // lie just past the limit on both sides.
    for (const auto& [roll, tipped] : {std::pair{-1.0f, false}, {1.0f, false}, {-41.0f, true}, {41.0f, true}}) {
        barrel.GetTransform().SetRotation(Quaternion::Euler(0, 30, roll));
        EXPECT_EQ(barrel.IsTipped(false), tipped) << roll;
    }
    barrel.RightUp();
    EXPECT_FALSE(barrel.IsTipped(false));
    // Righting takes the roll away but keeps the heading of 30 degrees, so a piece does not turn
    // when it is set upright.
    EXPECT_NEAR(barrel.GetTransform().EulerAngles().y, 30.0f, 1e-3f);
}

// Three kinds of cargo are present: a pallet on a bed, a loose one and two barrels in the store.
// The loose one alone becomes an entry; the bed saves its own load, and the store has a section to
// itself.
TEST_F(CargoTest, OnlyFreePiecesAreSavedAsEntriesAndComeBackAsInstances) {
    CargoHolder& bed = SpawnBed(1, 1, 1);
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("SackPallet")));
    // Mind the order of arguments: CreateInstance takes the step before the mission tag, while
    // SpawnCargo and AddCargo take the tag first. Swapped strings would compile and merely lose
    // the piece to a search by tag.
    const std::string loose =
        manager->CreateInstance("BrickPallet", {}, "step", "Harbour", {40, 0, 40}, Quaternion::Identity(), 0);
    manager->Trade().AddToStore("OilBarrel", 2);
    const std::vector<CargoRecord> saved = manager->BuildSaveList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].id, loose);

    // What the save writes into its two sections, read back as the load reads them.
    DataFileSection piecesSection;
    DataFileSection storeSection;
    SaveSectionWriters::Write(SaveSection::CargoPieces, piecesSection);
    SaveSectionWriters::Write(SaveSection::CargoStore, storeSection);
    const std::vector<CargoRecord> written = piecesSection.Values<CargoRecord>();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].missionTag, "Harbour");

    manager->ClearAll();
    // One piece comes back and not two, as the sack pallet was never among the entries. The stored
    // barrels return as a count and do not raise the number of pieces.
    manager->LoadRecords(written, storeSection.FirstValue<CargoStore>().value(), false);
    EXPECT_EQ(manager->PieceCount(), 1u);
    EXPECT_EQ(manager->GetPiecesByTag("Harbour").size(), 1u);
    EXPECT_EQ(manager->CountCargo("OilBarrel", true), 2);
}

} // namespace
} // namespace sitework::test

namespace sitework::test {
namespace {

TEST_F(CargoTest, APiecesMenuStoresItUnlessAMissionOwnsIt) {
    const std::string id = manager->CreateInstance("OilBarrel", {}, {}, {}, {5, 0, 5}, Quaternion::Identity(), 0);
    CargoComponent& barrel = *manager->SpawnObject(*manager->FindPiece(id), true);
    EXPECT_EQ(barrel.GetContextCaption(), "Drum of diesel");
    EXPECT_FALSE(barrel.GetContextColliders().empty()) << "a touch on the drum finds it";
    // Entries are known by position: 0 rights the piece, 1 needs a truck and 2 stores it. An entry
    // put in front of these shifts the indices used here.
    const std::vector<ContextMenuEntry> entries = barrel.GetContextEntries();
    ASSERT_EQ(entries.size(), 6u) << "and the hook and what-is-this entries";
    EXPECT_FALSE(entries[0].enabled) << "an upright drum needs no righting";
    EXPECT_FALSE(entries[1].enabled) << "no truck in the player's hands";
    ASSERT_TRUE(entries[2].enabled);
    // Storing takes the piece out of the world, so the barrel reference must not be used after
    // this call; the lookup by id below finds nothing.
    entries[2].action();
    EXPECT_EQ(manager->GetStore().Count("OilBarrel"), 1);
    EXPECT_FALSE(manager->FindPiece(id));

    // The same drum at the same place, but bound to a mission. That binding alone turns off entry
    // 2, which was enabled above.
    const std::string owned =
        manager->CreateInstance("OilBarrel", {}, "step", "Harbour", {5, 0, 5}, Quaternion::Identity(), 0);
    CargoComponent& missionBarrel = *manager->SpawnObject(*manager->FindPiece(owned), true);
    EXPECT_FALSE(missionBarrel.GetContextEntries()[2].enabled);
    EXPECT_FALSE(missionBarrel.GetContextEntries()[3].enabled);
}

TEST_F(CargoTest, ClearingTheWorldsCargoPutsTheHookMarkerBackAndMissingMarkersAreMade) {
    ASSERT_TRUE(manager->hookMarkerMaterial);
    const PropertyId color("color");
    // A colour other than the idle one has to be set first, or the check after clearing would pass
    // even if nothing was put back.
    manager->SetHookMarkerColor({1.0f, 0.8f, 0.0f, 0.0f});
    manager->ClearAll();
    EXPECT_EQ(manager->hookMarkerMaterial->GetColor(color), CargoManager::kHookMarkerIdleColor);

    const std::shared_ptr<Mesh> frame = manager->targetMarkerMesh;
    // One mesh is removed and the other kept, so a single call shows both sides: the gap is
    // filled, and comparing the pointers shows that the present mesh was not built again.
    manager->otherMarkerMesh = nullptr;
    manager->BuildMarkerMeshes();
    EXPECT_TRUE(manager->otherMarkerMesh);
    EXPECT_EQ(manager->targetMarkerMesh, frame) << "the content's own marker is kept";
}

} // namespace
} // namespace sitework::test
