#include "data/config/game_flags.h"
#include "data/mesh_format/mesh_document_loader.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/command_buffer_effect_set.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/streamed_asset.h"
#include "world/streaming/world_detail_streamer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace sitework {
namespace {

// The camera hangs over x 75, the middle of cell (0, 0), whose ground spans x 0 to 150.
constexpr std::string_view kScene = R"(
name: Streaming Only
children:
  - name: Camera
    tag: MainCamera
    position: [75, 60, 75]
    rotation: [90, 0, 0]
    Camera: {}
  - name: Town
    prefab: world/town
)";

/// The asset streamer over the baked town, driven cell by cell without the grid.
class AssetStreamerTest : public test::EngineTest {
protected:
    // The instance is fetched after the scene has been spawned and has run. PrepareAll is a
    // coroutine and gets frames of its own before a test makes requests. The scene text is only
    // viewed, so it must live until this constructor returns.
    explicit AssetStreamerTest(std::string_view scene = kScene) {
        Spawn(scene);
        RunFrames(3);
        streamer = AssetStreamer::Instance();
        streamer->StartCoroutine(streamer->PrepareAll());
        RunFrames(3);
    }

    // Counts repeats as well, so a result of 1 also proves that the cell is not listed twice.
    int Count(const std::vector<IntPoint>& cells, IntPoint cell) const {
        return static_cast<int>(std::count(cells.begin(), cells.end(), cell));
    }
    bool HasCellMesh(IntPoint cell) const {
        return std::any_of(streamer->CellMeshes().begin(), streamer->CellMeshes().end(),
                           [cell](const auto& entry) { return entry.first == cell && entry.second; });
    }
    // Assets are looked up by the hash of their file name, such as town_0_0_ground.mesh for cell
    // (0, 0).
    std::int32_t SomeAssetOf(IntPoint cell) const {
        return AssetStreamer::NameHash(fmt::format("town_{}_{}_ground.mesh", cell.x, cell.y));
    }

    Ref<AssetStreamer> streamer;
};

TEST_F(AssetStreamerTest, ARepeatedRequestLoadsACellOnce) {
    EXPECT_FALSE(streamer->IsIdle()) << "nothing has loaded yet";
    for (int i = 0; i < 3; ++i) {
        AssetStreamer::RequestCellContent({0, 0});
    }
    RunFrames(5);
    EXPECT_EQ(Count(streamer->GetLoadedContentCells(), {0, 0}), 1);
    EXPECT_EQ(WorldDetailStreamer::Instance()->GetEffectSet().GetEffects().size(), 2u) << "ground and buildings";
    // Not a content cell: ignored.
    AssetStreamer::RequestCellContent({40, 40});
    RunFrames(2);
    EXPECT_EQ(streamer->GetLoadedContentCells().size(), 1u);
    EXPECT_EQ(streamer->GetCellIndex({40, 40}), -1);
    EXPECT_FALSE(streamer->IsCellVisible(-1));
}

TEST_F(AssetStreamerTest, ALoadedCellKeepsItsRenderersAndItsMeshesCountAsAheadWhileAnyOfThemIs) {
    AssetStreamer::RequestCellContent({0, 0});
    RunFrames(5);
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    const CulledRendererSet* set = detail->FindRenderSet({0, 0});
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ground.size(), 1u);
    EXPECT_EQ(set->scenery.size(), 1u);
    EXPECT_FALSE(detail->FindRenderSet({1, 0})) << "a cell not loaded has none";
    const auto& effects = detail->GetEffectSet().GetEffects();
    ASSERT_EQ(effects.size(), 2u);
    for (const auto& effect : effects) {
        ASSERT_TRUE(effect->viewBounds);
        EXPECT_TRUE(set->bounds.Contains(effect->viewBounds->center));
        EXPECT_LT(effect->viewBounds->SqrDistance(effect->centre), 1e-6f) << "its centre is the middle of its mesh";
    }

    // The cell's ground reaches from x 0 to 150. Seen from x 200 looking east its middle is behind, and so is all of
    // it; looking back west some of it is ahead. From x 100 looking east its middle is behind but its east edge not.
    const auto& ground = *std::find_if(effects.begin(), effects.end(), [](const auto& e) { return e->kind == 1; });
    // Distances along the view: from x 200 looking east the box spans -200 to -50, all behind.
    // Looking west it spans 50 to 200. From x 100 looking east it spans -100 to 50, so the east
    // edge is ahead although the middle is at -25.
    EXPECT_FALSE(ground->IsAhead({200, 40, 75}, {1, 0, 0}));
    EXPECT_TRUE(ground->IsAhead({200, 40, 75}, {-1, 0, 0}));
    EXPECT_TRUE(ground->IsAhead({100, 40, 75}, {1, 0, 0}));
    // Takes the bounds out and keeps them, as the effect belongs to the running streamer's set and
    // gets them back afterwards.
    const std::optional<Bounds> bounds = std::exchange(ground->viewBounds, std::nullopt);
    EXPECT_FALSE(ground->IsAhead({100, 40, 75}, {1, 0, 0})) << "without its bounds only the middle counts";
    ground->viewBounds = bounds;
}

TEST_F(AssetStreamerTest, ARequestInTheFrameOfARelease) {
    streamer->RequestCellMesh({1, 1});
    RunFrames(5);
    ASSERT_TRUE(HasCellMesh({1, 1}));
    // Leaving and coming back within one frame, as a focus on a cell border can.
    streamer->ReleaseCellMesh({1, 1});
    // A release waits for a later frame, so unless it is cancelled it would carry off the mesh
    // just asked for again.
    streamer->RequestCellMesh({1, 1});
    RunFrames(5);
    EXPECT_TRUE(HasCellMesh({1, 1})) << "the request cancels the release";
    EXPECT_EQ(Count(AssetStreamer::CellMeshCells(), {1, 1}), 1);

    streamer->ReleaseCellMesh({1, 1});
    RunFrames(2);
    EXPECT_FALSE(HasCellMesh({1, 1}));
    EXPECT_EQ(Count(AssetStreamer::CellMeshCells(), {1, 1}), 0);
}

TEST_F(AssetStreamerTest, ACellsFarMeshIsHeldBackWhileAnyOfItsStandInsIsDrawn) {
    // Two stand-ins of one cell, such as its ground and a second detailed piece: the one that tells last does not
    // decide, whichever it is.
    const IntPoint cell{1, 1};
    const auto standIn = [cell] {
        auto effect = CommandBufferEffect::Create();
        effect->kind = 1;
        effect->cellX = cell.x;
        effect->cellY = cell.y;
        // SetCellKey takes no arguments and works from the effect's own fields, so the cell is
        // filled in first.
        effect->SetCellKey();
        return effect;
    };
    const auto ground = standIn();
    const auto piece = standIn();
    // No frame runs in this test: the list of wanted cells must change within the calls
    // themselves.
    const auto wanted = [&] { return Count(AssetStreamer::CellMeshCells(), cell); };

    streamer->RequestCellMesh(cell);
    ground->SetDetailDrawn(true);
    piece->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 0) << "the ground is drawn";
    piece->SetDetailDrawn(true);
    ground->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 0) << "the piece is drawn";
    piece->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 1) << "neither is drawn";
    piece->SetDetailDrawn(true);
    EXPECT_EQ(wanted(), 0);
    piece->Detach();
    EXPECT_EQ(wanted(), 1) << "let go as it goes";

    // Asked for while a stand-in draws, the far mesh waits for it to go; a stand-in dropped without being detached
    // gives it back all the same.
    std::shared_ptr<CommandBufferEffect> dropped = standIn();
    dropped->SetDetailDrawn(true);
    streamer->RequestCellMesh(cell);
    EXPECT_EQ(wanted(), 0);
    // Drops the only owner held here, so the hold has to end with the effect's destruction.
    dropped.reset();
    EXPECT_EQ(wanted(), 1);
}

TEST_F(AssetStreamerTest, AFarMeshReleasedOrNeverAskedForStaysAwayWhenItsStandInsGo) {
    const IntPoint cell{1, 1};
    auto standIn = CommandBufferEffect::Create();
    standIn->kind = 1;
    standIn->cellX = cell.x;
    standIn->cellY = cell.y;
    standIn->SetCellKey();
    const auto wanted = [&] { return Count(AssetStreamer::CellMeshCells(), cell); };

    standIn->SetDetailDrawn(true);
    // The end of a hold only brings back a request made earlier; it must not create one.
    standIn->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 0) << "never asked for";

    streamer->RequestCellMesh(cell);
    standIn->SetDetailDrawn(true);
    streamer->ReleaseCellMesh(cell);
    standIn->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 0) << "released while the stand-in drew";

    // Asked for again while it draws, then released: the last word counts.
    standIn->SetDetailDrawn(true);
    streamer->RequestCellMesh(cell);
    streamer->ReleaseCellMesh(cell);
    standIn->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 0);
    standIn->SetDetailDrawn(true);
    streamer->ReleaseCellMesh(cell);
    streamer->RequestCellMesh(cell);
    standIn->SetDetailDrawn(false);
    EXPECT_EQ(wanted(), 1) << "released, then asked for again";
}

TEST_F(AssetStreamerTest, MeshesLoadOneAtATimeAndUnloadsComeFirst) {
    const std::int32_t first = SomeAssetOf({0, 0});
    const std::int32_t second = SomeAssetOf({1, 0});
    ASSERT_TRUE(streamer->HasAsset(first) && streamer->HasAsset(second));
    streamer->RequestAsset(first, {0, 0}, 1);
    // A second request for an asset still waiting adds no second entry to the queue.
    streamer->RequestAsset(first, {0, 0}, 1);
    EXPECT_EQ(streamer->LoadRequests().size(), 1u);
    // Loading may take several frames, so the loop stops at the first success and gives up after
    // 30; the check after it tells the two apart.
    for (int frame = 0; frame < 30 && !streamer->FindAsset(first)->loaded; ++frame) {
        RunFrames();
    }
    ASSERT_TRUE(streamer->FindAsset(first)->loaded);

    // An unload waits, so the frame starts no load.
    streamer->ReleaseAsset(first);
    streamer->RequestAsset(second, {1, 0}, 1);
    RunFrames();
    // The single frame is spent on the unload, so the second asset is neither loading nor loaded
    // yet. The loop below gives it its turn.
    EXPECT_FALSE(streamer->FindAsset(first)->loaded);
    EXPECT_FALSE(streamer->FindAsset(second)->loading || streamer->FindAsset(second)->loaded);
    for (int frame = 0; frame < 30 && !streamer->FindAsset(second)->loaded; ++frame) {
        RunFrames();
    }
    EXPECT_TRUE(streamer->FindAsset(second)->loaded);
}

TEST_F(AssetStreamerTest, TheLowestPriorityNumberLoadsFirst) {
    const std::int32_t scenery = AssetStreamer::NameHash("town_0_0_buildings.mesh");
    const std::int32_t ground = SomeAssetOf({0, 0});
    // The scenery is asked for first, so a queue served in order of arrival would fail here.
    streamer->RequestAsset(scenery, {0, 0}, 0); // priority 20
    streamer->RequestAsset(ground, {0, 0}, 1);  // priority 5
    RunFrames();
    EXPECT_TRUE(streamer->FindAsset(ground)->loading || streamer->FindAsset(ground)->loaded);
    EXPECT_FALSE(streamer->FindAsset(scenery)->loading || streamer->FindAsset(scenery)->loaded);
}

TEST_F(AssetStreamerTest, SettlesOnceEveryCellAskedForIsIn) {
    AssetStreamer::RequestCellContent({0, 0});
    AssetStreamer::RequestCellContent({1, 0});
    AssetStreamer::RequestCellColliders({0, 0});
    streamer->RequestCellMesh({1, 1});
    // Settled covers content, colliders and far meshes together, so the loop below may succeed
    // only when all four requests are in.
    EXPECT_FALSE(streamer->IsSettled());
    for (int frame = 0; frame < 120 && !streamer->IsSettled(); ++frame) {
        RunFrames();
    }
    ASSERT_TRUE(streamer->IsSettled());
    EXPECT_EQ(Count(streamer->GetLoadedContentCells(), {0, 0}), 1);
    EXPECT_EQ(Count(streamer->GetLoadedContentCells(), {1, 0}), 1);
    EXPECT_EQ(Count(streamer->GetLoadedColliderCells(), {0, 0}), 1);
    EXPECT_TRUE(HasCellMesh({1, 1}));

    // Another cell asked for: the streamer is still idle, as no mesh load waits yet, but not settled.
    AssetStreamer::RequestCellContent({0, 1});
    EXPECT_TRUE(streamer->IsIdle());
    EXPECT_FALSE(streamer->IsSettled());
    for (int frame = 0; frame < 120 && !streamer->IsSettled(); ++frame) {
        RunFrames();
    }
    EXPECT_EQ(Count(streamer->GetLoadedContentCells(), {0, 1}), 1);
    // A far mesh let go waits for the next frame to go.
    streamer->ReleaseCellMesh({1, 1});
    EXPECT_FALSE(streamer->IsSettled());
    RunFrames();
    EXPECT_TRUE(streamer->IsSettled());
}

TEST_F(AssetStreamerTest, StoppingClearsEveryPendingRequest) {
    AssetStreamer::RequestCellContent({0, 0});
    RunFrames(2);
    const std::int32_t pending = SomeAssetOf({2, 2});
    streamer->RequestAsset(pending, {2, 2}, 1);
    // The flag marks an asset as asked for and keeps further requests out of the queue, so
    // stopping must clear it along with the queue itself.
    ASSERT_TRUE(streamer->FindAsset(pending)->requested);
    streamer->StartCoroutine(streamer->Deactivate());
    RunFrames(2);
    EXPECT_FALSE(streamer->FindAsset(pending)->requested) << "else it could never be asked for again";
    EXPECT_TRUE(streamer->LoadRequests().empty());
    EXPECT_TRUE(streamer->GetLoadedContentCells().empty());

    // A new start loads the cell again from its asset.
    streamer->StartCoroutine(streamer->PrepareAll());
    RunFrames(2);
    AssetStreamer::RequestCellContent({0, 0});
    RunFrames(3);
    EXPECT_EQ(Count(streamer->GetLoadedContentCells(), {0, 0}), 1);
    streamer->RequestAsset(pending, {2, 2}, 1);
    EXPECT_EQ(streamer->LoadRequests().size(), 1u);
}

TEST_F(AssetStreamerTest, TheGridAnswersFarUntilItStreams) {
    const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
    // Before streaming starts no cell has a measured distance, so even cell (0, 0) is answered
    // with the far ring.
    EXPECT_EQ(grid->CellDistance({0, 0}), GridStreamingManager::kFarRing);
    grid->StartCoroutine(grid->StopRoutine()); // nothing to stop
    RunFrames(2);
    EXPECT_FALSE(grid->IsStreaming());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(AssetStreamerTest, AMenuOverTheGameSweepsTheAssetsThatNothingHolds) {
    // The returned owner dies with this statement and only a weak pointer stays, so what keeps the
    // mesh alive is the resource cache.
    std::weak_ptr<Mesh> dropped = Resources::Load<Mesh>("models/vehicles/flatbed_truck_body");
    ASSERT_FALSE(dropped.expired()) << "kept until a sweep";
    GameFlags::SetWindowSlotAOpen(true);
    EXPECT_FALSE(dropped.expired()) << "outside the game nothing is swept";
    GameFlags::SetWindowSlotAOpen(false);
    GameFlags::SetInGame(true);
    GameFlags::SetWindowSlotAOpen(true);
    EXPECT_TRUE(dropped.expired());
}

TEST_F(AssetStreamerTest, UnlistedKindsHaveTheirDefaults) {
    // Kind 77 is not listed, so each getter must fall back to its default instead of failing. An
    // unknown asset id makes ReleaseAsset return false.
    EXPECT_EQ(streamer->GetCameraEvent(77), 10);
    EXPECT_EQ(streamer->GetKindPriority(77), AssetStreamer::kMissingKindPriority);
    EXPECT_EQ(streamer->GetKindLevel(77), 0);
    EXPECT_EQ(streamer->GetTextureProperty(77), "mainTexture");
    EXPECT_FALSE(streamer->ReleaseAsset(12345));
}

TEST_F(AssetStreamerTest, AWindowOpenedInGameReleasesUnusedAssetsAtOnce) {
    GameFlags::SetWindowSlotAOpen(true); // in the menus: nothing
    EXPECT_EQ(streamer->GetNextUnloadTime(), 0.0f);
    GameFlags::SetWindowSlotAOpen(false);

    GameFlags::SetInGame(true);
    GameFlags::SetWindowSlotAOpen(true);
    const float due = streamer->GetNextUnloadTime();
    // No frame runs between the opening and this line, so the clock has not moved and the sum can
    // be compared exactly.
    EXPECT_EQ(due, Time::UnscaledTime() + AssetStreamer::kUnloadInterval);
    GameFlags::SetWindowSlotAOpen(false);
    // Lets one second pass, so that a new release puts the due time about a second later; a
    // skipped one would leave it equal.
    RunSeconds(1);
    GameFlags::SetWindowSlotAOpen(true);
    EXPECT_GT(streamer->GetNextUnloadTime(), due) << "not held back by the last release";
    GameFlags::Set(0);
}

TEST(AssetStreamerNames, HashLikeTheStoredIds) {
    // "Aa" and "BB" share the hash 2112.
    EXPECT_EQ(AssetStreamer::NameHash("Aa"), AssetStreamer::NameHash("BB"));
    // Multiplying by 31 and adding the next character gives 65 * 31 + 97 and 66 * 31 + 66, both
    // 2112. Different names can therefore share an id.
    EXPECT_EQ(AssetStreamer::NameHash("Aa"), 2112);
}

/// The same, with workers that read the meshes, as the game has.
class AssetStreamerWithWorkersTest : public AssetStreamerTest {
protected:
    // kScene is passed as an argument, so the braces inside it are not read as placeholders, while
    // those in the format string are doubled to come out as {}. The two leading spaces put Workers
    // beside Town under children. The formatted text is a temporary that lasts until the base
    // constructor returns.
    AssetStreamerWithWorkersTest()
        : AssetStreamerTest(fmt::format("{}  - name: Workers\n    WorkerThreadPool: {{}}\n", kScene)) {}
};

TEST_F(AssetStreamerWithWorkersTest, SceneryLetsItsMeshGoOnceADeviceHoldsItAndAReaderGetsItBackFromTheFile) {
    const std::int32_t id = SomeAssetOf({0, 0});
    streamer->RequestAsset(id, {0, 0}, 1);
    for (int frame = 0; frame < 60 && !streamer->FindAsset(id)->loaded; ++frame) {
        RunFrames();
    }
    ASSERT_TRUE(streamer->FindAsset(id)->loaded);
    const std::shared_ptr<Mesh> mesh = streamer->FindAsset(id)->mesh;
    ASSERT_TRUE(mesh);
    const std::optional<MeshData> file = MeshDocumentLoader::Load("world/meshes/town_0_0_ground.mesh");
    ASSERT_TRUE(file && !file->vertices.empty());
    const Bounds bounds = mesh->GetBounds();

    // As the renderer does once a device holds it.
    mesh->HoldForCopy();
    mesh->LetGoOfStreams();
    // Must come before any reader: the vertex count and the bounds answer without the streams, but
    // Vertices() below brings them back.
    EXPECT_FALSE(mesh->HoldsStreams());
    EXPECT_EQ(mesh->VertexCount(), static_cast<int>(file->vertices.size()));
    EXPECT_EQ(mesh->GetBounds().center, bounds.center) << "what culling reads stays";

    EXPECT_EQ(mesh->Vertices(), file->vertices);
    EXPECT_EQ(mesh->Uvs(1), file->uv2);
    EXPECT_EQ(mesh->Colors32().size(), file->colors.size());
    EXPECT_EQ(mesh->Triangles(), file->triangles);
    EXPECT_TRUE(mesh->HoldsStreams());

    // A far cell mesh is merged on the processor, and keeps its streams throughout.
    streamer->RequestCellMesh({1, 1});
    RunFrames(5);
    ASSERT_TRUE(HasCellMesh({1, 1}));
    for (const auto& [cell, far] : streamer->CellMeshes()) {
        far->HoldForCopy();
        far->LetGoOfStreams();
        // Letting go has no effect on a merged mesh, unlike on the one loaded from a file above.
        EXPECT_TRUE(far->HoldsStreams());
    }
}

} // namespace
} // namespace sitework
