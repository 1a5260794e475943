#include "audio/ambience/ambient_sound_emitter.h"
#include "audio/core/audio_manager.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "support/outdoor_scene.h"
#include "world/instancing/instanced_detail_renderer.h"
#include "world/instancing/instanced_prop_renderer.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/command_buffer_effect_set.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/prop_streamer.h"
#include "world/streaming/streamed_asset.h"
#include "world/streaming/streamed_world_test.h"
#include "world/streaming/world_detail_streamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

namespace sitework {
namespace {

const std::string kTownScene =
    test::TownViewYaml("[40, -30, 0]", "position: [0, 80, -200]\n    rotation: [25, 0, 0]", test::kWorkerThreadsYaml);

struct CellOrder {
    bool operator()(IntPoint a, IntPoint b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using CellSet = std::set<IntPoint, CellOrder>;

class TownStreamingTest : public test::StreamedWorldTest {
protected:
    TownStreamingTest() {
        Spawn(kTownScene);
        RunFrames(3);
        camera = GameObject::Find("Town View/Camera");
        streamer = AssetStreamer::Instance();
        grid = GridStreamingManager::Instance();
        StreamAround(*camera);
    }

    /// Frames of a game that runs at 30 frames a second, so that the workers keep pace as they would in play.
    void Settle(int frames = 40) {
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /// Every content cell of the loaded diamond around the focus is loaded, with its effects once each, and no
    /// cell or effect is there twice.
    /// With `exact` unset, cells beyond the diamond may be loaded too: the grid asks ahead for the cell two beyond
    /// an edge that the focus nears, before it knows which way the focus goes.
    void ExpectLoadedAround(IntPoint focus, bool exact = true) {
        const std::vector<IntPoint>& loaded = streamer->GetLoadedContentCells();
        const CellSet unique(loaded.begin(), loaded.end());
        ASSERT_EQ(unique.size(), loaded.size()) << "a cell is loaded twice";
        for (const IntPoint cell : streamer->GetContentCells()) {
            const int ring = std::abs(cell.x - focus.x) + std::abs(cell.y - focus.y);
            if (ring <= 2 || exact) {
                EXPECT_EQ(unique.contains(cell), ring <= 2) << cell.x << ", " << cell.y;
            }
        }
        std::set<const CommandBufferEffect*> effects;
        for (const auto& effect : WorldDetailStreamer::Instance()->GetEffectSet().GetEffects()) {
            EXPECT_TRUE(effects.insert(effect.get()).second) << "an effect is listed twice";
            EXPECT_TRUE(unique.contains(effect->GetCell())) << "an effect of a released cell stays";
        }
    }

    Ref<GameObject> camera;
    Ref<AssetStreamer> streamer;
    Ref<GridStreamingManager> grid;
};

TEST_F(TownStreamingTest, TheBakedTownIsListedWithItsMeshes) {
    EXPECT_GE(streamer->GetContentCells().size(), 16u);
    EXPECT_GE(AssetStreamer::Assets().size(), streamer->GetContentCells().size()) << "every cell has its ground";
}

TEST_F(TownStreamingTest, TheCellsNearTheFocusPlayTheirPlacedSoundsUntilTheyLeave) {
    // The audio manager of the main scene, and the camera over the yard: its cell has the yard's hammer and the dig
    // site's clank, and birds and crickets stand in the cells round it.
    streamer->StartCoroutine(grid->StopRoutine());
    RunFrames(3);
    const Ref<AudioManager> audio =
        Instantiate(Resources::LoadPrefab("audio/audio_manager"))->GetComponent<AudioManager>();
    RunFrames(3);
    ASSERT_TRUE(audio->IsReady());
    camera->GetTransform().SetLocalPosition({45, 80, 70});
    grid->StartStreaming();
    Settle();
    const std::vector<Ref<AmbientSoundEmitter>>* yard = audio->GetCellEmitters({0, 0});
    ASSERT_NE(yard, nullptr);
    std::set<std::string> clips;
    for (const Ref<AmbientSoundEmitter>& emitter : *yard) {
        clips.insert(emitter->GetSettings().clipPath);
        EXPECT_EQ(emitter->GetSettings().dayPhaseMask, 1) << "work is heard by day";
    }
    EXPECT_TRUE(clips.contains("audio/ambience/site_hammer"));
    EXPECT_TRUE(clips.contains("audio/ambience/site_clank"));
    const std::size_t near = audio->GetActiveEmitterCount();
    EXPECT_GT(near, yard->size()) << "the cells round the yard have sounds of their own";

    // Far across the town the yard's cell leaves the loaded area, and its sounds stop.
    camera->GetTransform().SetLocalPosition({-400, 80, -400});
    Settle(120);
    EXPECT_EQ(audio->GetCellEmitters({0, 0}), nullptr);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TownStreamingTest, StreamsTheCellsAroundAMovingPoint) {
    // The game's load waits like this behind its progress bar.
    for (int frame = 0; frame < 600 && !streamer->IsIdle(); ++frame) {
        Settle(1);
    }
    EXPECT_TRUE(streamer->IsIdle());
    Settle();
    ExpectLoadedAround({0, -2});

    // Across the town diagonally and back along the main street, at 72 km/h.
    const Vector3 path[] = {{-280, 80, -280}, {280, 80, 280}, {280, 80, 30}, {-280, 80, 30}};
    for (std::size_t leg = 0; leg + 1 < std::size(path); ++leg) {
        const float length = (path[leg + 1] - path[leg]).Magnitude();
        for (float travelled = 0; travelled < length; travelled += 20.0f / 30) {
            camera->GetTransform().SetLocalPosition(Vector3::Lerp(path[leg], path[leg + 1], travelled / length));
            RunFrames();
            const std::vector<IntPoint>& loaded = streamer->GetLoadedContentCells();
            ASSERT_EQ(CellSet(loaded.begin(), loaded.end()).size(), loaded.size());
        }
        Settle();
        const Vector3 end = path[leg + 1];
        ExpectLoadedAround({static_cast<int>(std::floor(end.x / 150)), static_cast<int>(std::floor(end.z / 150))});
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TownStreamingTest, TheMapShowsTheWholeTownAndLetsTheFarCornersGoAsItCloses) {
    // Over the company yard the window reaches four cells out: the town's far corners lie beyond it.
    camera->GetTransform().SetLocalPosition({45, 80, 70});
    Settle(200);
    const auto hasMesh = [this](IntPoint cell) {
        return std::any_of(streamer->CellMeshes().begin(), streamer->CellMeshes().end(),
                           [cell](const auto& entry) { return entry.first == cell; });
    };
    const IntPoint corner{-3, -3};
    const IntPoint inWindow{-2, -2};
    ASSERT_FALSE(grid->GetGridStreamer()->IsInWindow(corner));
    ASSERT_TRUE(grid->GetGridStreamer()->IsInWindow(inWindow));
    ASSERT_FALSE(hasMesh(corner));
    ASSERT_TRUE(hasMesh(inWindow));

    grid->SetWholeTownShown(true);
    Settle(200);
    const auto expectWholeTown = [&](const char* when) {
        for (const IntPoint cell : streamer->GetContentCells()) {
            EXPECT_TRUE(hasMesh(cell)) << when << ": the map lacks the far mesh of " << cell.x << ", " << cell.y;
        }
    };
    expectWholeTown("open");
    // The window follows the camera, which the map pans: the cells that it leaves behind stay on the map.
    camera->GetTransform().SetLocalPosition({-350, 80, -350});
    Settle(200);
    ASSERT_FALSE(grid->GetGridStreamer()->IsInWindow({2, 2}));
    expectWholeTown("panned");

    grid->SetWholeTownShown(false);
    Settle();
    EXPECT_FALSE(hasMesh({2, 2})) << "a cell beyond the window goes with the map";
    EXPECT_TRUE(hasMesh(corner)) << "a cell of the window keeps its far mesh";
    EXPECT_TRUE(grid->GetWholeTownCells().empty());
    EXPECT_TRUE(TakeErrors().empty());
}

// The map's camera swings about the town as it rises and pans: a cell that the loaded area leaves meanwhile keeps its
// detail, where it let its houses go and drew its bare ground for a second or two once it was back, while their
// meshes loaded again one at a time. The map's close lets go of the cells that the area has not taken back.
TEST_F(TownStreamingTest, WhileTheMapIsUpACellThatTheLoadedAreaLeavesKeepsItsDetail) {
    const auto loaded = [this](IntPoint cell) {
        const std::vector<IntPoint>& cells = streamer->GetLoadedContentCells();
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    const Vector3 yard{45, 80, 70};
    const Vector3 farCorner{-350, 80, -350};
    const IntPoint eastOfYard{1, 0};
    camera->GetTransform().SetLocalPosition(yard);
    Settle(200);
    ASSERT_TRUE(loaded(eastOfYard));

    grid->SetWholeTownShown(true);
    camera->GetTransform().SetLocalPosition(farCorner);
    Settle(200);
    EXPECT_TRUE(loaded(eastOfYard)) << "left by the area while the map is up";
    camera->GetTransform().SetLocalPosition(yard);
    Settle(200);
    EXPECT_TRUE(loaded(eastOfYard));
    grid->SetWholeTownShown(false);
    Settle();
    EXPECT_TRUE(loaded(eastOfYard)) << "taken back by the area before the map closed";

    grid->SetWholeTownShown(true);
    camera->GetTransform().SetLocalPosition(farCorner);
    Settle(200);
    grid->SetWholeTownShown(false);
    Settle();
    EXPECT_FALSE(loaded(eastOfYard)) << "the map's close lets go of a cell that the area left";
    EXPECT_TRUE(TakeErrors().empty());
}

// The map closes in the frame in which the camera comes back to the machine: the cells about the machine that the
// map's camera had left are those that the area takes back, and they keep their detail instead of letting it go and
// loading its meshes again behind the loading overlay.
TEST_F(TownStreamingTest, TheMapsCloseKeepsTheDetailAboutTheMachineThatTheCameraReturnsTo) {
    const auto loaded = [this](IntPoint cell) {
        const std::vector<IntPoint>& cells = streamer->GetLoadedContentCells();
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    const Vector3 yard{45, 80, 70};
    camera->GetTransform().SetLocalPosition(yard);
    Settle(200);
    grid->SetWholeTownShown(true);
    camera->GetTransform().SetLocalPosition({-350, 80, -350});
    Settle(200);
    const IntPoint eastOfYard{1, 0};
    const IntPoint farCorner{-3, -3};
    ASSERT_TRUE(loaded(eastOfYard)) << "held by the map";
    ASSERT_TRUE(loaded(farCorner));

    camera->GetTransform().SetLocalPosition(yard);
    grid->SetWholeTownShown(false);
    EXPECT_TRUE(loaded(eastOfYard)) << "a cell about the machine let its detail go";
    EXPECT_FALSE(loaded(farCorner)) << "a cell that the area left stays";
    EXPECT_TRUE(streamer->LoadRequests().empty()) << "the meshes about the machine are asked for again";
    Settle();
    ExpectLoadedAround(grid->GetGridStreamer()->GetFocusCell());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TownStreamingTest, TheSceneryNearTheFocusIsSolidAndLetGoWhenLeftBehind) {
    // Without a machine in the player's hands the proxies follow the camera, which stands over the company yard.
    camera->GetTransform().SetLocalPosition({45, 60, 70});
    Settle(200);
    ColliderProxyPool& pool = WorldDetailStreamer::Instance()->GetColliderProxyPool();
    std::shared_ptr<ColliderProxyRecord> near;
    for (const auto& record : pool.GetRecords()) {
        if (record->active && record->size.x > 3 && record->size.z > 3) {
            near = record;
            break;
        }
    }
    ASSERT_TRUE(near) << "a building near the yard has a collider";
    RunFixedSteps();
    const Vector3 top = near->position + near->rotation * near->center + Vector3(0, 50, 0);
    const auto hit = Physics::Raycast(Ray(top, {0, -1, 0}), 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetGameObject(), near->proxy.Get());

    const Ref<GameObject> proxy = near->proxy;
    camera->GetTransform().SetLocalPosition({-280, 80, -280});
    Settle(200);
    EXPECT_FALSE(near->active);
    EXPECT_FALSE(proxy->IsActiveSelf()) << "a proxy whose cell went is switched off";
    EXPECT_EQ(proxy->GetTransform().Position(), ColliderProxyPool::kParkPosition);
    for (const auto& record : pool.GetRecords()) {
        EXPECT_LE(std::abs(record->tileX + 2) + std::abs(record->tileZ + 2), 2) << "a record of a far cell stays";
    }
}

TEST_F(TownStreamingTest, AStreetLampIsSolidAtItsPoleAndNotUnderItsArmOverTheRoad) {
    // The lamp on the main street's south side at x 50: its pole 1.2 m off the road's edge (z 15), its arm over
    // the road. A truck along the road's edge passes under the arm; one that leaves the road meets the pole.
    camera->GetTransform().SetLocalPosition({50, 60, 14});
    Settle(200);
    RunFixedSteps();
    auto proxyUnder = [](float x, float z) {
        const auto hit = Physics::Raycast(Ray({x, 50, z}, {0, -1, 0}), 100);
        return hit && hit->point.y > 33;
    };
    EXPECT_TRUE(proxyUnder(50, 13.8f)) << "the pole";
    for (const float z : {14.4f, 15.0f, 15.4f}) {
        EXPECT_FALSE(proxyUnder(50, z)) << "under the arm at z " << z;
    }
}

TEST_F(TownStreamingTest, TheCompanysWorkshopShowsWhileItIsOwned) {
    WorldDetailStreamer& detail = *WorldDetailStreamer::Instance();
    ColliderProxyPool& pool = detail.GetColliderProxyPool();
    // The town's workshop is the one that the company buys as its first, in the cell east of the east ring road.
    const std::string owner = WorldDetailStreamer::SiteKey(WorldDetailStreamer::kWorkshopOwner, 1);
    auto owned = [&] {
        return std::count_if(pool.GetRecords().begin(), pool.GetRecords().end(),
                             [&](const auto& record) { return record->owner == owner; });
    };
    const std::size_t effects = detail.GetEffectSet().GetEffects().size();
    detail.ActivateTile({2, -1});
    detail.ActivateTile({0, 0});
    EXPECT_EQ(owned(), 0) << "no company is loaded, so no site is owned";

    detail.SetWorkshopContent(1, true);
    const auto records = owned();
    EXPECT_GT(records, 0);
    EXPECT_EQ(detail.GetEffectSet().GetEffects().size(), effects + 1);
    detail.SetWorkshopContent(1, true);
    EXPECT_EQ(owned(), records) << "shown twice, listed once";

    camera->GetTransform().SetLocalPosition({385, 60, -95});
    Settle(60);
    const auto active = std::find_if(pool.GetRecords().begin(), pool.GetRecords().end(),
                                     [&](const auto& record) { return record->owner == owner && record->active; });
    ASSERT_NE(active, pool.GetRecords().end()) << "the hall is solid when near";
    const Ref<GameObject> proxy = (*active)->proxy;
    detail.SetWorkshopContent(1, false);
    EXPECT_EQ(owned(), 0);
    EXPECT_FALSE(proxy->IsActiveSelf());
    EXPECT_EQ(proxy->GetTransform().Position(), ColliderProxyPool::kParkPosition);

    // A company that owns the workshop that it bought first finds its hall there as the cell comes into the window.
    SaveSlotManager::SelectSlot(1);
    SaveSlotManager::GetCurrentGameState().GetData().SetWorkshopOwned(1, true);
    detail.ActivateTile({2, -1});
    EXPECT_EQ(owned(), records);
}

TEST_F(TownStreamingTest, NearEffectsDrawAndFarCellsShowTheirLowDetailMesh) {
    GameFlags::SetInGame(true);
    camera->GetTransform().SetLocalPosition({30, 60, -120});
    Settle(300);
    int attached = 0;
    for (const auto& effect : WorldDetailStreamer::Instance()->GetEffectSet().GetEffects()) {
        attached += effect->attached ? 1 : 0;
    }
    EXPECT_GT(attached, 4);
    EXPECT_GT(WorldDetailStreamer::Instance()->GetEffectSet().DrawnCellMeshes(), 0)
        << streamer->CellMeshes().size() << " far meshes, " << streamer->LoadRequests().size() << " requests, "
        << AssetStreamer::CellMeshCells().size() << " far cells wanted";
    // A drawn detailed ground takes the place of its cell's far mesh; one that is hidden leaves the far mesh to show
    // the cell, so that no cell is drawn with neither.
    const auto hiddenGrounds = [] {
        const std::vector<IntPoint>& farCells = AssetStreamer::CellMeshCells();
        int hidden = 0;
        for (const auto& effect : WorldDetailStreamer::Instance()->GetEffectSet().GetEffects()) {
            if (!effect->IsCellMeshKind() || !effect->attached) {
                continue;
            }
            const auto wanted = std::count(farCells.begin(), farCells.end(), effect->GetCell());
            EXPECT_EQ(wanted, effect->hidden ? 1 : 0) << effect->GetCell().x << ", " << effect->GetCell().y;
            hidden += effect->hidden ? 1 : 0;
        }
        return hidden;
    };
    hiddenGrounds();
    // The trees, bins, posts and shrubs of the cells in view are drawn as instances.
    const InstancedPropRenderer* props = WorldDetailStreamer::Instance()->GetInstancedPropRenderer();
    ASSERT_TRUE(props && props->IsReady());
    EXPECT_GT(props->VisibleCellCount(), 0);
    EXPECT_GT(props->SingleInstanceCount(), 0);
    EXPECT_GT(props->GroupCount(), 0);
    // And the grass and stones of the nearest cells, on the camera from the start.
    const InstancedDetailRenderer* clutter = WorldDetailStreamer::Instance()->GetInstancedDetailRenderer();
    ASSERT_TRUE(clutter && clutter->IsAttached());
    EXPECT_EQ(clutter->Batches().size(), 2u);
    EXPECT_GT(clutter->LastStats().drawn, 0);
    // The benches along the streets ahead, with their colliders.
    EXPECT_GT(WorldDetailStreamer::Instance()->GetGridSampler()->ShownCount(), 3);

    // Looking up at the sky, the grounds of the nearest cells stay, hidden, and give their cells' far meshes back.
    camera->GetTransform().SetLocalRotation(Quaternion::Euler(-80, 0, 0));
    Settle(30);
    EXPECT_GT(hiddenGrounds(), 0);
}

TEST_F(TownStreamingTest, ACellThatFallsBehindKeepsItsFarMesh) {
    camera->GetTransform().SetLocalPosition({75, 80, -75}); // cell (0, -1)
    Settle(300);
    auto hasFarMesh = [this](IntPoint cell) {
        return std::any_of(streamer->CellMeshes().begin(), streamer->CellMeshes().end(),
                           [cell](const auto& entry) { return entry.first == cell; });
    };
    ASSERT_TRUE(hasFarMesh({-2, -1}));
    camera->GetTransform().SetLocalPosition({225, 80, -75}); // one cell east: (-2, -1) is now 3 away
    Settle(60);
    EXPECT_FALSE(streamer->ForgetCell({-2, -1}, false)) << "its detail went";
    EXPECT_TRUE(hasFarMesh({-2, -1})) << "it is still in the window";
}

TEST_F(TownStreamingTest, TheWindowStandsStillWhileTheDetailIsPaused) {
    Settle();
    WorldDetailStreamer::Instance()->SetPausedFlag(true);
    camera->GetTransform().SetLocalPosition({280, 80, 280});
    Settle();
    EXPECT_EQ(grid->GetGridStreamer()->GetFocusCell(), IntPoint(0, -2));
    WorldDetailStreamer::Instance()->SetPausedFlag(false);
    Settle();
    ExpectLoadedAround({1, 1}, false);
}

TEST_F(TownStreamingTest, StoppingReleasesEverythingAndAFreshStartLoadsAgain) {
    Settle();
    streamer->StartCoroutine(grid->StopRoutine());
    streamer->StartCoroutine(streamer->Deactivate());
    RunFrames(3);
    EXPECT_TRUE(streamer->GetLoadedContentCells().empty());
    EXPECT_TRUE(WorldDetailStreamer::Instance()->GetEffectSet().GetEffects().empty());
    for (const auto& [id, entry] : AssetStreamer::Assets()) {
        EXPECT_FALSE(entry->requested || entry->loaded || entry->loading || entry->unloadQueued) << entry->name;
    }
    EXPECT_EQ(grid->CellDistance({0, 0}), GridStreamingManager::kFarRing);

    streamer->StartCoroutine(streamer->PrepareAll());
    RunFrames(3);
    grid->StartStreaming();
    Settle();
    ExpectLoadedAround({0, -2});
}

} // namespace
} // namespace sitework
