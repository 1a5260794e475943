#include "camera_input/camera/camera_frustum.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "cargo_fixture.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/renderer.h"
#include "foundation/math/flat_vector.h"

#include <algorithm>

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

TEST_F(CargoStreamingTest, ARackOutOfReachTakesItsLoadAlongAndBringsItBackOnce) {
    // The drums come from the yard by the player; the rack stands a little way off.
    CargoInstance& firstDrum = Piece(5);
    CargoInstance& secondDrum = Piece(7);
    const std::string rackId = manager->CreateInstance("CargoRack", {}, {}, {}, {40, 0, 0}, Quaternion::Identity(), 0);
    CargoInstance& rack = *manager->FindPiece(rackId);
    ASSERT_TRUE(rack.IsLive());
    for (CargoInstance* drum : {&firstDrum, &secondDrum}) {
        rack.component->GetOwnRack()->Place(*drum->component);
    }
    const auto supervise = [this](const Vector3& player) {
        manager->referenceTransform->SetPosition(player);
        for (int frame = 0; frame < 3; ++frame) {
            manager->SupervisePieces();
            RunFrames(1);
        }
    };
    const auto expectBackInItsRack = [this, &rackId] {
        const Ref<CargoInstance> back = manager->FindPiece(rackId);
        ASSERT_TRUE(back && back->IsLive());
        EXPECT_EQ(back->component->GetOwnRack()->GetPieces().size(), 2u);
        EXPECT_EQ(manager->PieceCount(), 3u);
        EXPECT_EQ(FindObjectsOfType<CargoComponent>().size(), 3u) << "one object for each piece";
    };

    // Taken far off, the rack goes out of reach with its drums: none of them is left behind at the yard.
    rack.component->SetPose(false, {600, 0, 0}, Quaternion::Identity());
    supervise({0, 0, 0});
    EXPECT_FALSE(rack.IsLive());
    ASSERT_EQ(rack.record.children.size(), 2u);
    for (CargoInstance* drum : {&firstDrum, &secondDrum}) {
        EXPECT_FALSE(drum->IsLive()) << "a drum of the rack stands at the yard";
        EXPECT_LT(FlatVector::SqrDistanceXZ(drum->GetPosition(), {600, 0, 0}), 4.0f) << "it is where its rack is";
    }
    EXPECT_TRUE(FindObjectsOfType<CargoComponent>().empty());
    supervise({600, 0, 0});
    expectBackInItsRack();

    // Saved while out of reach, the rack holds its drums and each drum is an entry too; loaded, each is one piece.
    supervise({0, 0, 0});
    const std::vector<CargoRecord> saved = manager->BuildSaveList();
    ASSERT_EQ(saved.size(), 3u);
    manager->ClearAll();
    manager->LoadRecords(saved, {}, false);
    EXPECT_EQ(manager->PieceCount(), 3u);
    supervise({600, 0, 0});
    expectBackInItsRack();

    // A rack done away with out of reach leaves its drums as loose pieces where it stood.
    supervise({0, 0, 0});
    manager->DestroyPiece(rackId);
    supervise({600, 0, 0});
    ASSERT_EQ(manager->PieceCount(), 2u);
    for (const Ref<CargoInstance>& drum : manager->GetPieces()) {
        ASSERT_TRUE(drum->IsLive());
        EXPECT_TRUE(drum->IsLoose());
        EXPECT_EQ(drum->component->GetPhysicsState(), State::Dynamic);
    }
}

TEST_F(CargoStreamingTest, APiecesRenderersFollowTheCameraViewWithItsSizeAsMargin) {
    // A camera at the origin looking along +z, 90 degrees wide: its side planes are x = ±z.
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.SetFieldOfView(90);
    camera.SetAspect(1.0f);
    camera.SetNearClipPlane(1);
    camera.SetFarClipPlane(200);
    CameraFrustum frustum;
    frustum.Update(camera);
    CargoInstance& barrel = Piece(0);
    CargoComponent& piece = *barrel.component;
    const std::vector<Ref<Renderer>> renderers = piece.GetGameObject().GetComponentsInChildren<Renderer>(true);
    ASSERT_FALSE(renderers.empty());
    const auto shown = [&renderers] {
        return std::all_of(renderers.begin(), renderers.end(), [](const Ref<Renderer>& r) { return r->IsEnabled(); });
    };
    // In front; behind the camera; just outside the right-hand plane, yet within the drum's own size of it; past
    // the far plane.
    for (const auto& [at, visible] : {std::pair{Vector3{0, 1, 20}, true},
                                      {Vector3{0, 1, -20}, false},
                                      {Vector3{20.3f, 1, 20}, true},
                                      {Vector3{0, 1, 40}, true}}) {
        piece.GetTransform().SetPosition(at);
        piece.UpdateVisibility(frustum);
        EXPECT_EQ(piece.AreRenderersOn(), visible) << at.x << ", " << at.z;
        EXPECT_EQ(shown(), visible) << at.x << ", " << at.z;
    }
}

TEST_F(CargoStreamingTest, OnlyALoosePieceThatLeftTheWorldIsPutBack) {
    Instantiate(Resources::LoadPrefab("world/town_locations"));
    RunFrames(2);
    // A bed down in a pit below the world's floor, and a drum that fell out of the world beside it.
    CargoHolder& bed = SpawnBed(1, 1, 1);
    bed.GetTransform().SetPosition({10, -3, 0});
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("OilBarrel")));
    const Ref<CargoComponent> loaded = bed.GetLoadedPieces()[0];
    const Vector3 onBed = loaded->GetTransform().Position();
    CargoInstance& fallen = Piece(12, -5);
    manager->SupervisePieces();
    EXPECT_GT(fallen.GetPosition().y, 0.0f) << "the fallen drum is put back";
    EXPECT_EQ(loaded->GetTransform().Position(), onBed) << "the loaded one stays on its bed";
    EXPECT_TRUE(loaded->IsLoaded());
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
