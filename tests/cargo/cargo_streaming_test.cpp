#include "cargo_fixture.h"

namespace sitework::test {
namespace {

using State = CargoComponent::PhysicsState;

/// The player stands at the origin of a game in play.
class CargoStreamingTest : public CargoTest {
protected:
    CargoStreamingTest() {
        manager->referenceTransform = GameObject::Create("Player").GetTransform();
        GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    }

    CargoInstance& Piece(float x, float y = 1) {
        return *manager->FindPiece(
            manager->CreateInstance("OilBarrel", {}, {}, {}, {x, y, 0}, Quaternion::Identity(), 0));
    }
};

TEST_F(CargoStreamingTest, APieceGetsAnObjectAndABodyByItsDistanceOnTheGround) {
    CargoInstance& far = Piece(249);
    ASSERT_TRUE(far.IsLive());
    EXPECT_EQ(far.component->GetPhysicsState(), State::Static);
    CargoInstance& near = Piece(99);
    EXPECT_EQ(near.component->GetPhysicsState(), State::Dynamic);
    EXPECT_FALSE(Piece(251).IsLive());

    near.component->GetTransform().SetPosition({150, 1, 0});
    manager->SupervisePieces();
    EXPECT_EQ(near.component->GetPhysicsState(), State::Static);
    near.component->GetTransform().SetPosition({260, 1, 0});
    manager->SupervisePieces();
    EXPECT_FALSE(near.IsLive());
    EXPECT_EQ(near.record.position, (Vector3{260, 1, 0})) << "its record holds its last pose";
}

TEST_F(CargoStreamingTest, HeldPiecesKeepTheirObjectsWhateverTheDistance) {
    CargoHolder& bed = SpawnBed(1, 1, 1);
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("OilBarrel")));
    const Ref<CargoComponent> loaded = bed.GetLoadedPieces()[0];
    bed.GetTransform().SetPosition({300, 1, 0});
    manager->SupervisePieces();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPhysicsState(), State::Static);

    // An attached piece has neither body nor joint: a body within reach would drop it off its point.
    CargoInstance& attached = Piece(300);
    attached.SetAttached(true);
    attached.SetPose(false, {20, 1, 0}, Quaternion::Identity());
    manager->SupervisePieces();
    ASSERT_TRUE(attached.IsLive());
    EXPECT_EQ(attached.component->GetPhysicsState(), State::Static);
}

TEST_F(CargoStreamingTest, NothingStreamsOutsideAGameInPlay) {
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame) | static_cast<std::int32_t>(GameFlag::Busy));
    CargoInstance& piece = Piece(99);
    piece.component->GetTransform().SetPosition({300, 1, 0});
    manager->SupervisePieces();
    EXPECT_TRUE(piece.IsLive());
}

} // namespace
} // namespace sitework::test
