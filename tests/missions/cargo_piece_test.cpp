#include "career/finance/economy_records.h"
#include "cargo/cargo_fixture.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/renderer.h"
#include "missions/delivery/cargo_piece.h"
#include "missions/delivery/i_drop_target_owner.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// Stands in for the delivery objective: the lists a spot fills.
class SpotOwner final : public Behaviour, public IDropTargetOwner {
public:
    std::vector<Ref<CargoComponent>> inside;
    std::vector<Ref<GameObject>> placed;
    // Kept for counting only: a finished spot is destroyed, so these pointers must not be followed
    // afterwards.
    std::vector<const CargoPiece*> removed;

    // Returned by reference, so what the spot adds or takes out lands in the lists that the tests
    // read.
    std::vector<Ref<CargoComponent>>& GetPiecesInTargets() override { return inside; }
    std::vector<Ref<GameObject>>& GetPlacedObjects() override { return placed; }
    void RemoveDropTarget(const CargoPiece& target) override { removed.push_back(&target); }
    Transform& GetTargetRoot() override { return GetTransform(); }
};

class CargoPieceTest : public CargoTest {
protected:
    CargoPieceTest() {
        owner = GameObject::Create("Objective").AddComponent<SpotOwner>();
        GameObject& object = GameObject::Create("Spot", owner->GetTransform());
        // Away from the origin and turned, so a copy left at a default pose would fail the pose
        // checks.
        object.GetTransform().SetPositionAndRotation({10, 0, 5}, Quaternion::Euler(0, 90, 0));
        spot = object.AddComponent<CargoPiece>();
        spot->Setup(owner, "BlockPallet", 0);
        // Pieces are created at z = 8 and the spot lies at z = 5, so each starts three units from
        // this reference.
        manager->referenceTransform = object.GetTransform();
    }

    /// A live pallet of the type, near the spot.
    Ref<CargoComponent> Piece(const std::string& name) {
        const std::string id = manager->CreateInstance(name, {}, {}, {}, {10, 0, 8}, Quaternion::Identity(), 0);
        return manager->FindPiece(id)->component;
    }

    void Enter(CargoComponent& piece) { spot->OnTriggerEnter(*piece.GetComponent<Collider>()); }

    Ref<SpotOwner> owner;
    Ref<CargoPiece> spot;
};

TEST_F(CargoPieceTest, TheGhostIsATriggerWithTheWaitingLookAndAMarkerAFrameLater) {
    EXPECT_EQ(spot->state, CargoPiece::kWaiting);
    ASSERT_FALSE(spot->renderers.empty());
    for (const Ref<Renderer>& renderer : spot->renderers) {
        EXPECT_EQ(renderer->SharedMaterial(), CargoPiece::GhostMaterial(CargoPiece::kWaiting));
    }
    for (const Ref<Collider>& collider : spot->GetComponentsInChildren<Collider>(true)) {
        EXPECT_TRUE(collider->IsTrigger());
    }
    // Has to be checked before any frame runs, since the marker appears only afterwards.
    EXPECT_FALSE(spot->marker);
    RunFrames(2);
    ASSERT_TRUE(spot->marker);
    // A sign over the spot, not a thing on the site: it throws no shadow.
    for (const Ref<Renderer>& renderer : spot->marker->GetComponentsInChildren<Renderer>(true)) {
        EXPECT_EQ(renderer->GetShadowCastingMode(), ShadowCastingMode::Off);
    }
}

TEST_F(CargoPieceTest, OnlyAFreePieceOfTheWantedTypeLightsItUp) {
    // Each of the three refused pieces fails for one reason: the wrong type, lying loaded, or
    // being secured.
    const Ref<CargoComponent> other = Piece("BrickPallet");
    Enter(*other);
    const Ref<CargoComponent> loaded = Piece("BlockPallet");
    loaded->SetLoaded(true);
    Enter(*loaded);
    const Ref<CargoComponent> secured = Piece("BlockPallet");
    secured->instance->SetSecured(true);
    Enter(*secured);
    EXPECT_EQ(spot->state, CargoPiece::kWaiting);
    EXPECT_TRUE(owner->inside.empty());

    const Ref<CargoComponent> wanted = Piece("BlockPallet");
    // A piece on the hook still counts as free: it lights the spot up, but does not finish it
    // until it is let go.
    wanted->instance->SetHooked(true);
    Enter(*wanted);
    EXPECT_EQ(spot->state, CargoPiece::kPieceInside);
    EXPECT_EQ(owner->inside, std::vector<Ref<CargoComponent>>{wanted});
    EXPECT_EQ(wanted->receiverCandidate.Get(), static_cast<ICargoReceiver*>(spot.Get()));

    spot->OnTriggerExit(*wanted->GetComponent<Collider>());
    EXPECT_EQ(spot->state, CargoPiece::kWaiting);
    EXPECT_TRUE(owner->inside.empty());
    EXPECT_FALSE(wanted->receiverCandidate);
}

TEST_F(CargoPieceTest, LettingGoInsideSwapsThePieceForACopyAtTheSpotsPose) {
    const Ref<CargoComponent> wanted = Piece("BlockPallet");
    // Copied now, because the piece itself is gone by the time the id is looked up.
    const std::string id = wanted->id;
    wanted->instance->SetHooked(true);
    Enter(*wanted);
    RunFrames(1);
    ASSERT_TRUE(spot) << "a piece on the hook does not finish the spot";

    wanted->instance->SetHooked(false);
    RunFrames(2);
    EXPECT_FALSE(manager->FindPiece(id));
    EXPECT_FALSE(spot);
    EXPECT_EQ(owner->removed.size(), 1u);
    ASSERT_EQ(owner->placed.size(), 1u);
    const Transform& copy = owner->placed[0]->GetTransform();
    EXPECT_EQ(copy.Parent(), &owner->GetTransform());
    EXPECT_TRUE(copy.Position() == Vector3(10, 0, 5));
    EXPECT_TRUE(copy.Rotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(owner->inside.empty());
}

TEST_F(CargoPieceTest, FinishingAnEmptySpotMakesACopyAndChargesOnlyWhenAsked) {
    const std::int32_t before = Profile().GetMoney();
    // The two Spawn calls differ only in the last flag, so the change in money hangs on it alone.
    spot->Spawn(true, true, false);
    RunFrames(1);
    EXPECT_EQ(Profile().GetMoney(), before);
    EXPECT_EQ(owner->placed.size(), 1u);

    GameObject& object = GameObject::Create("Spot", owner->GetTransform());
    CargoPiece& charged = object.AddComponent<CargoPiece>();
    charged.Setup(owner, "BlockPallet", 1);
    charged.Spawn(true, true, true);
    RunFrames(1);
    EXPECT_EQ(Profile().GetMoney(), before - 1100) << "one pallet's price, and no fee for a piece set down";
    // The list still holds the copy from the uncharged spot, so the charged one makes it two.
    EXPECT_EQ(owner->placed.size(), 2u);
    EXPECT_EQ(manager->PieceCount(), 0u) << "a copy is no piece";
}

TEST_F(CargoPieceTest, ASpotWithoutATypeAcceptsNothing) {
    GameObject& object = GameObject::Create("Spot");
    CargoPiece& empty = object.AddComponent<CargoPiece>();
    empty.Setup(owner, "", 2);
    EXPECT_EQ(TakeErrors().size(), 1u);
    const Ref<CargoComponent> piece = Piece("BlockPallet");
    // The same type that the fixture's spot accepts, so the refusal comes from this spot's own
    // setup.
    empty.OnTriggerEnter(*piece->GetComponent<Collider>());
    EXPECT_FALSE(empty.current);
    EXPECT_FALSE(empty.CanAccept(*piece) && empty.owner);
}

} // namespace
} // namespace sitework::test
