/*
 * Checks how ground pictures of map cells are loaded, released and baked. The fixture points the
 * file store at a temporary folder, and the tests write compressed cell files there. A request
 * starts a job on the worker pool, and frames have to run before the picture arrives in a slice of
 * a shared texture array, from which the tests read pixels back. The bake tests queue cells at the
 * environment's baker, which works on a cell only once it has a slice. Loader, quality settings
 * and scenery source are global state, so the order of set-up and clean-up matters.
 */
#include "data/config/game_settings.h"
#include "data/streams/gzip.h"
#include "engine/rendering/render_system.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "support/device_pixels.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "support/temporary_directory.h"
#include "world/area_textures/area_baker.h"
#include "world/area_textures/area_textures.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/area_texture_array.h"

#include <gmock/gmock.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <tuple>

namespace sitework {
namespace {

/// The area files of a folder of streaming assets, loaded through the game's job pool.
class AreaTexturesTest : public test::EngineTest {
protected:
    AreaTexturesTest()
        : sink([this](LogType type, std::string_view text) {
              if (type == LogType::Warning) {
                  warnings.emplace_back(text);
              }
          }) {
        // All three roots are the one temporary folder, set before the components that may load
        // from it exist.
        FileStore::Init({folder.Path(), folder.Path(), folder.Path()});
        // The low-detail set has 128 pixel cells, the size WriteArea writes. The setting is
        // global, and FileName follows it.
        GameSettings::SetHighQualityEnvironment(false);
        pool = &GameObject::Create("Jobs").AddComponent<WorkerThreadPool>();
        environment = Spawn(test::kSteadyEnvironmentYaml).GetComponent<EnvironmentController>();
        // Gives the pool and the environment some frames to start before a test uses them.
        RunFrames(3);
    }
    // Puts the global setting back to high quality, so that the low one does not leak into the
    // next test.
    ~AreaTexturesTest() override { GameSettings::SetHighQualityEnvironment(true); }

    /// A cell's file of the low-detail set, every pixel of the alpha given; `bytes` cuts it short.
    void WriteArea(IntPoint cell, std::uint8_t alpha, std::size_t bytes = 128 * 128 * 4) {
        Bytes pixels(128 * 128 * 4, 0);
        // Four bytes a pixel with the alpha last, so the walk starts at byte 3; the colour stays
        // zero.
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = alpha;
        }
        // Cut before the compression: the file still unpacks without fault and is merely too
        // short, a different case from a damaged one.
        pixels.resize(bytes);
        Write(AreaTextures::FileName(cell.x, cell.y), Gzip::Compress(pixels));
    }
    void Write(const std::string& name, ByteSpan bytes) {
        const std::filesystem::path path = folder.Path() / name;
        // The file name may hold folders, and opening a stream does not create them.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a request can read it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// The stored alpha of the cell's first pixel, or -1 without a slice.
    int AlphaOf(IntPoint cell) {
        // The slice is looked up at each call, because a release or a later load can change it.
        const int slice = AreaTextures::SliceOf(cell);
        if (slice == AreaTextureArray::kNoSlot) {
            return -1;
        }
        return test::DevicePixels(*AreaTextures::Array(), slice)[0].a;
    }

    // Order matters here: the sink's callback appends to the warnings, which are therefore built
    // before it and destroyed after it.
    test::TemporaryDirectory folder;
    std::vector<std::string> warnings;
    LogSink sink;
    Ref<WorkerThreadPool> pool;
    Ref<EnvironmentController> environment;
};

TEST_F(AreaTexturesTest, ACellLoadsOnceIntoASliceAndItsReadyCallbacksRun) {
    WriteArea({0, 0}, 40);
    int ready = 0;
    // Registered before the request, so this callback has to wait for the load; the later one
    // below finds the cell resident and runs within the call.
    AreaTextures::AddReadyCallback({0, 0}, [&ready] { ++ready; });
    AreaTextures::Request({0, 0});
    AreaTextures::Request({0, 0});
    EXPECT_EQ(AreaTextures::PendingLoadCount(), 1u) << "a loading cell starts no second job";
    AreaTextures::Request({1, 0});
    EXPECT_FALSE(AreaTextures::IsLoadPending({1, 0})) << "a cell without a file is skipped";
    RunFrames(4);
    EXPECT_EQ(AlphaOf({0, 0}), 40);
    EXPECT_EQ(ready, 1);
    AreaTextures::Request({0, 0});
    EXPECT_FALSE(AreaTextures::IsLoadPending({0, 0})) << "a resident cell starts no job";
    int late = 0;
    AreaTextures::AddReadyCallback({0, 0}, [&late] { ++late; });
    EXPECT_EQ(late, 1) << "told at once when the cell is there already";

    EXPECT_TRUE(AreaTextures::Release({0, 0}));
    EXPECT_EQ(AlphaOf({0, 0}), -1);
    // The result tells whether there was something to release, so a second release gives false.
    EXPECT_FALSE(AreaTextures::Release({0, 0}));
}

TEST_F(AreaTexturesTest, ReleasingALoadingCellCancelsItsJobAndALaterRequestLoadsAgain) {
    WriteArea({0, 1}, 90);
    AreaTextures::Request({0, 1});
    // No frame runs between request and release, so the job has not delivered yet.
    AreaTextures::Release({0, 1});
    EXPECT_FALSE(AreaTextures::IsLoadPending({0, 1}));
    // As many frames as a load gets elsewhere, so a job that was not really cancelled would show
    // its picture here.
    RunFrames(4);
    EXPECT_EQ(AlphaOf({0, 1}), -1) << "the cancelled job never delivers";
    AreaTextures::Request({0, 1});
    RunFrames(4);
    EXPECT_EQ(AlphaOf({0, 1}), 90);
}

TEST_F(AreaTexturesTest, AShortOrDamagedFileLeavesTheCellWithoutAPictureAndIsLogged) {
    WriteArea({0, 0}, 40);
    WriteArea({1, 1}, 200, 1000);
    // Six bytes are fewer than a gzip header and trailer need, so unpacking itself fails.
    Write(AreaTextures::FileName(0, 1), Bytes{0x1F, 0x8B, 0x08, 0x00, 0x01, 0x02});
    // One cell at a time, the good one first: pixels left over from it would show as alpha 40 in
    // the cells that fail.
    for (const IntPoint cell : {IntPoint{0, 0}, IntPoint{1, 1}, IntPoint{0, 1}}) {
        AreaTextures::Request(cell);
        RunFrames(4);
    }
    EXPECT_EQ(AlphaOf({0, 0}), 40);
    EXPECT_EQ(AlphaOf({1, 1}), -1) << "no slice holds the previous cell's pixels";
    EXPECT_EQ(AlphaOf({0, 1}), -1);
    // The two faults are told apart: a short picture is a warning, a file that does not unpack an
    // error.
    EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("holds 1000 bytes")));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("is damaged")));
    EXPECT_EQ(AreaTextures::PendingLoadCount(), 0u);
}

TEST_F(AreaTexturesTest, TheTwoDetailSetsHaveFilesOfTheirOwn) {
    EXPECT_NE(AreaTextures::FileName(2, -3, 512), AreaTextures::FileName(2, -3, 128));
    EXPECT_EQ(AreaTextures::FileName(2, -3), AreaTextures::FileName(2, -3, 128));
    GameSettings::SetHighQualityEnvironment(true);
    // Without a size, the name follows the quality setting at the time of the call.
    EXPECT_EQ(AreaTextures::FileName(2, -3), AreaTextures::FileName(2, -3, 512));
}

TEST_F(AreaTexturesTest, ABakeWritesTheWholeCellOrTheSiteAndItsMarginClippedToIt) {
    struct Case {
        Vector3 min;
        Vector3 max;
        AreaBaker::PixelRect expected;
    };
    // Cell (1, 0) runs from x 150 to 300 and z 0 to 150; at 128 px a metre is 0.853 px.
    const std::vector<Case> cases{
        {{150, 0, 0}, {300, 0, 150}, {0, 128, 0, 128}},
        {{175, 0, 25}, {225, 0, 100}, {21, 64, 21, 85}},
        {{120, 0, -30}, {200, 0, 40}, {0, 42, 0, 34}},
        {{400, 0, 10}, {450, 0, 60}, {128, 128, 8, 51}},
    };
    // Edges are taken from the cell's corner, scaled, rounded down and clipped to 0 to 128. In the
    // second case x 175 is 25 m in, 25 x 0.853 = 21.3, so 21, and x 225 is 75 m in, so 64. In the
    // third, x 120 lies before the cell and gives 0. In the last, both x edges are clipped to 128,
    // which leaves no width.
    for (const Case& c : cases) {
        const AreaBaker::PixelRect rect = AreaBaker::PixelsOf({1, 0}, c.min, c.max, 128);
        EXPECT_EQ(std::tie(rect.x0, rect.x1, rect.y0, rect.y1),
                  std::tie(c.expected.x0, c.expected.x1, c.expected.y0, c.expected.y1))
            << c.min.x << " " << c.min.z;
    }
    EXPECT_TRUE(AreaBaker::PixelsOf({1, 0}, {400, 0, 10}, {450, 0, 60}, 128).IsEmpty()) << "a site outside the cell";
    // Rounds down, not towards zero: x -0.5 is cell -1, and z 151 is just past 150, so cell 1.
    EXPECT_EQ(AreaBaker::CellOf({-0.5f, 32, 151}), (IntPoint{-1, 1}));
}

TEST_F(AreaTexturesTest, QueuedCellsBakeOneAFrameOnceResidentAndTheShadowSettingsComeBack) {
    WriteArea({0, 0}, 40);
    AreaTextures::Request({0, 0});
    AreaBaker& baker = environment->Baker();
    // Cell (5, 5) is never requested and gets no slice. Queued first, it shows that a waiting cell
    // does not hold up those behind it.
    environment->QueueAreaBake({5, 5});
    environment->QueueAreaBake({0, 0});
    environment->QueueAreaBake({5, 5});
    EXPECT_EQ(baker.GetQueue(), (std::vector<IntPoint>{{5, 5}, {0, 0}})) << "a cell is queued once";
    baker.SetEnabled(false);
    environment->QueueAreaBake({7, 7});
    EXPECT_EQ(baker.GetQueue().size(), 2u) << "nothing is queued while baking is off, and nothing is dropped";
    baker.SetEnabled(true);

    QualitySettings& quality = QualitySettings::Current();
    // Set away from what a bake uses, so that settings left behind by the bake would show in the
    // checks below.
    quality.shadows = ShadowQuality::Hard;
    quality.shadowResolution = 1024;
    quality.antiAliasing = 2;
    // The driver keeps large blocks in memory of their own, so what the bake's shadow map took would show there.
    const std::size_t before = mallinfo2().hblkhd;
    // Filled once, right after the frame that finished the bake, because later frames could change
    // the map and hide that it was held too long.
    std::optional<int> mapAfterBake;
    std::size_t afterBake = before;
    for (int frame = 0; frame < 8; ++frame) {
        RunFrames(1);
        if (baker.GetBakesDone() == 1 && !mapAfterBake) {
            mapAfterBake = engine::RenderSystem::Get().ShadowMapSize();
            afterBake = mallinfo2().hblkhd;
        }
    }
    EXPECT_EQ(baker.GetBakesDone(), 1);
    EXPECT_EQ(baker.GetQueue(), (std::vector<IntPoint>{{5, 5}})) << "a cell out of the window waits for its slice";
    EXPECT_EQ(quality.shadows, ShadowQuality::Hard) << "the player's shadows are as they were";
    EXPECT_EQ(quality.shadowResolution, 1024);
    EXPECT_EQ(quality.antiAliasing, 2);
    EXPECT_EQ(mapAfterBake, 0) << "the bake's finer shadow map goes back with the bake, not held into the next frame; "
                                  "the next frame with shadows makes the player's own";
    EXPECT_EQ(engine::RenderSystem::Get().ShadowMapSize(), 0);
    // A 4096 square map at 4 bytes a texel is 64 MiB. The check allows a quarter of it, 16 MiB,
    // for other large blocks taken meanwhile.
    constexpr std::size_t kMap = std::size_t{4096} * 4096 * 4;
    EXPECT_LT(afterBake, before + kMap / 4) << "and the driver let the map's memory go";
}

TEST_F(AreaTexturesTest, WhatTheCellsSitesShowThrowsItsShadowIntoTheBake) {
    // Alpha 127 lies above the limit of 100 that counts as shaded, so a dark texel can only come
    // from a bake.
    WriteArea({0, 0}, 127);
    AreaTextures::Request({0, 0});
    RunFrames(4);
    const int slice = AreaTextures::SliceOf({0, 0});
    ASSERT_NE(slice, AreaTextureArray::kNoSlot);
    // Reads the slice back from the device at each call, so it sees the latest bake.
    const auto shadedTexels = [&] {
        const std::vector<Color32> pixels = test::DevicePixels(*AreaTextures::Array(), slice);
        return std::count_if(pixels.begin(), pixels.end(), [](const Color32& pixel) { return pixel.a < 100; });
    };
    AreaBaker& baker = environment->Baker();
    // Queues the cell again and checks that exactly one more bake was done, so that the counts
    // which follow are not those of an older picture.
    const auto bake = [&] {
        const int done = baker.GetBakesDone();
        environment->QueueAreaBake({0, 0});
        RunFrames(3);
        EXPECT_EQ(baker.GetBakesDone(), done + 1);
    };
    bake();
    EXPECT_EQ(shadedTexels(), 0) << "open ground";

    // A finished building, 20 m tall, in the middle of the cell: one root shown by the cell's sites.
    GameObject& building = CreatePrimitive(PrimitiveType::Cube);
    // Centred at 42 and 20 tall, it reaches from 32 to 52 m.
    building.GetTransform().SetPosition({75, 42, 75});
    building.GetTransform().SetLocalScale({12, 20, 12});
    // The source is global and answers for cell (0, 0) alone. It holds a Ref to the root and is
    // asked for the scenery instead of being given it once.
    AreaBaker::SetCellScenerySource([root = Ref<GameObject>(&building)](IntPoint cell) {
        return cell == IntPoint{0, 0} ? AreaBaker::SceneryList{root} : AreaBaker::SceneryList{};
    });
    bake();
    const auto shaded = shadedTexels();
    EXPECT_GT(shaded, 100) << "its shadow lies on the ground";

    // The source still names the root, so the baker has to heed its hidden state, and the new bake
    // has to overwrite the shadow of the last.
    building.SetActive(false);
    bake();
    EXPECT_EQ(shadedTexels(), 0) << "hidden, it throws none";
    // Clears the global source, so that later tests do not bake with this test's building.
    AreaBaker::SetCellScenerySource({});
}

} // namespace
} // namespace sitework
