/*
 * Steps a streamer over rows of benches round a target and checks which are drawn, which collide
 * and when they go again. The fixture sets up a tagged camera, a collider pool and one prop kind,
 * and a test then calls Place() or builds its own streamer from them. What is drawn is read back
 * from the camera's command buffers, and what collides from the pool's records, matched by owner
 * key. Two tests skip the streamer and attach a kind directly to look at its recorded draws.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine/rendering/recorded_draws.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/primitives.h"
#include "support/engine_test.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/placed_prop_kind.h"
#include "world/streaming/prop_colour_variation.h"
#include "world/streaming/prop_streamer.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// Shared by the kind and its placements. It must differ from 0, the id that Place() gives to
// placements meant to have no kind.
constexpr int kBench = 4;

class PropStreamerTest : public test::EngineTest {
protected:
    // Camera::Main() needs a camera with this tag, and the pool must stand before a streamer is
    // built, since the streamer is handed its address.
    PropStreamerTest() {
        GameObject& camera = GameObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        target = &GameObject::Create("Target");
        pool.emplace(&target->GetTransform(), Ref<Transform>(), 0, 0);
        PlacedPropKind bench;
        bench.kindId = kBench;
        bench.mainMesh = PrimitiveMesh(PrimitiveType::Cube);
        bench.boxSize = {2, 1, 0.6f};
        kinds.push_back(bench);
        GameFlags::SetInGame(true);
    }

    /// Placements along +x every 10 m; those at an index in `unknown` have no kind.
    void Place(int count, int unknownEvery = 0) {
        std::vector<PointToType> placements(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            placements[static_cast<std::size_t>(i)].position = {static_cast<float>(i) * 10, 0, 0};
            // The first test of unknownEvery keeps 0 from reaching the modulo. With a count of 10
            // and unknownEvery of 2, indices 0, 2, 4, 6 and 8 get id 0 and five benches remain.
            placements[static_cast<std::size_t>(i)].propId = unknownEvery && i % unknownEvery == 0 ? 0 : kBench;
        }
        streamer.emplace(&target->GetTransform(), kinds, std::move(placements), &*pool);
    }

    // A shown prop holds one buffer on the main camera, so this count should match ShownCount().
    static int CameraBuffers() { return static_cast<int>(Camera::Main()->CommandBuffers().size()); }

    Ref<GameObject> target;
    std::optional<ColliderProxyPool> pool;
    std::vector<PlacedPropKind> kinds;
    // Declared after the pool so that it is destroyed first, while the pool it points to still
    // exists.
    std::optional<PropStreamer> streamer;
};

// The 150 placements take three steps of 65, 65 and 20. The first batch reaches 640 m, of which
// indices 0 to 22 lie in range. No camera controller is set up here, and the props along +x show
// although the camera faces +z.
TEST_F(PropStreamerTest, LooksAt65PlacementsAFrameAndShowsThoseInRange) {
    Place(150);
    streamer->Step();
    EXPECT_EQ(streamer->BatchStart(), 65);
    EXPECT_EQ(streamer->ShownCount(), 23) << "0 to 220 m: within 223 m";
    EXPECT_EQ(CameraBuffers(), 23);
    EXPECT_EQ(pool->GetRecords().size(), 23u);
    EXPECT_EQ(pool->GetRecords()[3]->owner, PropStreamer::OwnerKey(3));
    streamer->Step();
    EXPECT_EQ(streamer->BatchStart(), 130);
    streamer->Step();
    EXPECT_EQ(streamer->BatchStart(), 0) << "wrapped after the last";

    // Props are shown or hidden when their batch comes round, so after a move it takes three steps
    // until the old ones have gone and the new ones stand. Range now runs from 777 to 1223 m,
    // which is 780 to 1220 m on the 10 m grid.
    target->GetTransform().SetPosition({1000, 0, 0});
    for (int i = 0; i < 3; ++i) {
        streamer->Step();
    }
    EXPECT_EQ(streamer->ShownCount(), 45) << "at 1000 m: placements 78 to 122 show, 0 to 22 hid";
    EXPECT_EQ(pool->GetRecords().size(), 45u);
    for (const auto& record : pool->GetRecords()) {
        EXPECT_NE(record->owner, PropStreamer::OwnerKey(3));
    }
}

// Ten placements fit in one batch, so a single step after HideAll() visits them again and brings
// the five benches back.
TEST_F(PropStreamerTest, PlacementsWithoutAKindNeverShowAndHideAllComesBack) {
    Place(10, 2);
    streamer->Step();
    EXPECT_EQ(streamer->ShownCount(), 5);
    streamer->HideAll();
    EXPECT_EQ(streamer->ShownCount(), 0);
    EXPECT_EQ(CameraBuffers(), 0);
    EXPECT_TRUE(pool->GetRecords().empty());
    streamer->Step();
    EXPECT_EQ(streamer->ShownCount(), 5);

    GameFlags::SetInGame(false);
    streamer->HideAll();
    streamer->Step();
    EXPECT_EQ(streamer->ShownCount(), 0) << "nothing shows outside the game";
}

TEST_F(PropStreamerTest, APropInRangeCollidesWhereTheCameraDoesNotLook) {
    // The camera at the origin looks along +z: a bench 50 m behind it is not drawn, but a machine backed into it
    // strikes it; one out of range has neither.
    const Ref<GameCameraController> cameras = GameObject::Create("Cameras").AddComponent<GameCameraController>();
    // The test runs no frames, so the frustum is brought up to date by hand before the streamer
    // steps.
    cameras->GetFrustum().Update(*Camera::Main());
    std::vector<PointToType> placements(3);
    placements[0].position = {0, 0, 50};
    placements[1].position = {0, 0, -50};
    placements[2].position = {0, 0, -300};
    for (PointToType& placement : placements) {
        placement.propId = kBench;
    }
    streamer.emplace(&target->GetTransform(), kinds, std::move(placements), &*pool);
    streamer->Step();
    EXPECT_EQ(streamer->ShownCount(), 1) << "only the one in front is drawn";
    EXPECT_EQ(CameraBuffers(), 1);
    ASSERT_EQ(pool->GetRecords().size(), 2u) << "both in range collide";
    EXPECT_EQ(pool->GetRecords()[1]->owner, PropStreamer::OwnerKey(1));

    // From z = -260 the placements are 310, 210 and 40 m away, so the first drops out of range and
    // the other two collide.
    target->GetTransform().SetPosition({0, 0, -260});
    streamer->Step();
    EXPECT_EQ(streamer->CollidingCount(), 2) << "the centre moved: the far one comes in, the front one goes";
    ASSERT_EQ(pool->GetRecords().size(), 2u);
    for (const auto& record : pool->GetRecords()) {
        EXPECT_NE(record->owner, PropStreamer::OwnerKey(0));
    }
    streamer->HideAll();
    EXPECT_EQ(streamer->CollidingCount(), 0);
    EXPECT_TRUE(pool->GetRecords().empty()) << "the map view takes the colliders too";
}

TEST_F(PropStreamerTest, AKindKeepsItsTintWhenShownAgainSoonAndDrawsWhatItHas) {
    PlacedPropKind& bench = kinds.front();
    std::shared_ptr<CommandBuffer> buffer = bench.Attach({}, Quaternion::Identity());
    const Color tint = bench.Tint();
    // Ten rounds make it unlikely that a freshly drawn tint matches by chance each time.
    for (int i = 0; i < 10; ++i) {
        bench.Detach(buffer);
        RunFrames(80);
        buffer = bench.Attach({}, Quaternion::Identity());
        ASSERT_EQ(bench.Tint(), tint) << "detached for 80 frames";
    }
    EXPECT_EQ(buffer->DrawCount(), 1);

    bench.drawMainMesh = false;
    EXPECT_EQ(bench.Attach({}, Quaternion::Identity())->DrawCount(), 0) << "no extra meshes: an empty buffer";
    bench.extraMeshes = {PrimitiveMesh(PrimitiveType::Sphere)};
    const std::shared_ptr<CommandBuffer> extras = bench.Attach({}, Quaternion::Identity());
    ASSERT_EQ(extras->DrawCount(), 1);
    EXPECT_FALSE(extras->Draws().Draws()[0].properties.Find("color")) << "only the main mesh takes the tint";
}

// Meshes that share a material are merged into one draw, so the tint covers the extras too, unlike
// an extra drawn by itself. The placement goes into the draw's matrix and not into the vertices,
// which lets later attachments reuse the same merged mesh.
TEST_F(PropStreamerTest, AKindsMeshesOfOneMaterialAreOneDrawWithTheTint) {
    PlacedPropKind& bench = kinds.front();
    bench.mainMaterial = Material::Default();
    bench.extraMeshes = {PrimitiveMesh(PrimitiveType::Sphere), PrimitiveMesh(PrimitiveType::Cube)};
    bench.extraMaterials = {Material::Default()}; // the second extra takes the default too
    const std::shared_ptr<CommandBuffer> buffer = bench.Attach({1, 0, 0}, Quaternion::Identity());
    ASSERT_EQ(buffer->DrawCount(), 1);
    const engine::RecordedDraw& draw = buffer->Draws().Draws()[0];
    EXPECT_EQ(draw.mesh->VertexCount(), bench.mainMesh->VertexCount() + bench.extraMeshes[0]->VertexCount() +
                                            bench.extraMeshes[1]->VertexCount());
    EXPECT_TRUE(draw.properties.Find("color"));
    EXPECT_EQ(buffer->Draws().Matrices()[0], Matrix4x4::Translate({1, 0, 0}));
    EXPECT_EQ(bench.Attach({}, Quaternion::Identity())->Draws().Draws()[0].mesh, draw.mesh) << "merged once";

    // The copy has the same content but is another object, and that is enough to stop the merge.
    // The main mesh and the second extra still share the default material, yet they are drawn
    // apart as well: three draws, not two.
    bench.extraMaterials = {std::make_shared<Material>(*Material::Default())};
    EXPECT_EQ(bench.Attach({}, Quaternion::Identity())->DrawCount(), 3) << "another material: one by one";
}

TEST_F(PropStreamerTest, TintsLeaveTheGameAndTheTrafficSequencesWhereTheyWere) {
    // Whatever streams in round the camera is only seen: the job offers and the digging that the game draws next, and
    // the traffic that a machine can meet, must not depend on how many props happened to be tinted first.
    Random::Seed(6);
    // These are copies by value, taken before anything is tinted, so they keep the state from
    // which the shared generators would go on.
    RandomGenerator game = Random::Generator();
    RandomGenerator ambient = Random::AmbientGenerator();
    const RandomGenerator looks = Random::LooksGenerator();
    Place(150);
    streamer->Step();
    ASSERT_EQ(streamer->ShownCount(), 23);
    // Colours a prop through its component as well, so that both ways of tinting are held to the
    // same rule.
    GameObject& prop = CreatePrimitive(PrimitiveType::Cube);
    PropColourVariation& variation = prop.AddComponent<PropColourVariation>();
    variation.meshFilter = prop.GetComponent<MeshFilter>();
    for (int i = 0; i < 20; ++i) {
        variation.ApplyRandomColour();
    }
    EXPECT_EQ(Random::Generator().NextBits(), game.NextBits());
    EXPECT_EQ(Random::AmbientGenerator().NextBits(), ambient.NextBits());
    // NextBits() advances the generator it is called on, so the const snapshot is copied before
    // drawing from it.
    RandomGenerator untouched = looks;
    EXPECT_NE(Random::LooksGenerator().NextBits(), untouched.NextBits()) << "the tints drew from their own sequence";
}

} // namespace
} // namespace sitework
