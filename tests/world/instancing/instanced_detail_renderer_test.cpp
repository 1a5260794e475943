#include "data/config/game_settings.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/primitives.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/instancing/instanced_cell_record.h"
#include "world/instancing/instanced_detail_renderer.h"
#include "world/instancing/instanced_detail_settings.h"
#include "world/instancing/instanced_draws.h"

#include <gtest/gtest.h>

#include <functional>

namespace sitework {
namespace {

constexpr int kGrass = 1;
constexpr int kStone = 2;

class InstancedDetailRendererTest : public test::EngineTest {
protected:
    InstancedDetailRendererTest() {
        Spawn(test::kEyeLevelViewYaml);
        camera = Camera::Main();
        auto settings = std::make_shared<InstancedDetailSettings>();
        settings->cullRadius = 0.5f;
        settings->types = {{kGrass, PrimitiveMesh(PrimitiveType::Cube), 0, 1},
                           {kStone, PrimitiveMesh(PrimitiveType::Sphere), 0, 0}};
        renderer.UseSettings(settings);
        renderer.Init();
        renderer.Attach();
    }

    /// A cell with `count` tufts and stones each, strewn in front of the camera, and one of each behind it.
    static InstancedCellRecord Cell(IntPoint cell, int count) {
        InstancedCellRecord record;
        record.x = cell.x;
        record.y = cell.y;
        std::vector<Matrix4x4> ahead;
        for (int i = 0; i < count; ++i) {
            ahead.push_back(
                Matrix4x4::Translate({static_cast<float>(i % 20) - 10, 0, 10 + static_cast<float>(i / 20)}));
        }
        ahead.push_back(Matrix4x4::Translate({0, 0, -30}));
        record.Set(kGrass, ahead);
        record.Set(kStone, ahead);
        return record;
    }

    static CullingGroupEvent Event(bool visible, int band) {
        CullingGroupEvent event;
        event.isVisible = visible;
        event.currentDistance = band;
        return event;
    }

    /// Instances of each draw of the renderer's buffers, in order.
    std::vector<std::size_t> DrawSizes() const { return test::InstancesOfEachDraw(*camera); }

    Ref<Camera> camera;
    InstancedDetailRenderer renderer;
};

TEST_F(InstancedDetailRendererTest, OnlyNearVisibleCellsAreDrawnAndEachOnce) {
    renderer.AddCellInstances(Cell({0, 0}, 10));
    renderer.OnCellBandChanged({0, 0}, Event(true, 0));
    renderer.OnCellBandChanged({0, 0}, Event(true, 0));
    EXPECT_EQ(renderer.VisibleCells().size(), 1u);
    GameSettings::SetQualityPreset(0);
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{10, 10})) << "what lies behind the camera is left out";
    EXPECT_EQ(renderer.LastStats().culled, 2);

    renderer.OnCellBandChanged({0, 0}, Event(true, 1));
    EXPECT_TRUE(renderer.VisibleCells().empty()) << "the second band is too far for the clutter";
    renderer.Render();
    EXPECT_TRUE(DrawSizes().empty());
}

TEST_F(InstancedDetailRendererTest, ACellWhollyInViewOrOutOfItIsDrawnOrLeftOutWhole) {
    GameSettings::SetQualityPreset(1);
    const auto cell = [](IntPoint at, std::vector<Vector3> positions) {
        InstancedCellRecord record;
        record.x = at.x;
        record.y = at.y;
        std::vector<Matrix4x4> matrices;
        for (const Vector3& position : positions) {
            matrices.push_back(Matrix4x4::Translate(position));
        }
        record.Set(kGrass, matrices);
        return record;
    };
    // Ahead, behind, and one cell across the left edge of the view (60 degrees high and 16:9: |x| < 1.03 z).
    renderer.AddCellInstances(cell({0, 0}, {{0, 2, 10}, {1, 2, 20}, {-1, 2, 30}}));
    renderer.AddCellInstances(cell({1, 0}, {{0, 2, -10}, {0, 2, -20}}));
    renderer.AddCellInstances(cell({2, 0}, {{-2, 2, 10}, {-9, 2, 10}, {-30, 2, 10}}));
    for (const IntPoint at : {IntPoint{0, 0}, IntPoint{1, 0}, IntPoint{2, 0}}) {
        renderer.OnCellBandChanged(at, Event(true, 0));
    }
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{5}));
    EXPECT_EQ(renderer.LastStats().drawn, 5);
    EXPECT_EQ(renderer.LastStats().culled, 3) << "both behind, and the one far to the left";
}

TEST_F(InstancedDetailRendererTest, ATypeShowsDownToItsQualityLevel) {
    renderer.AddCellInstances(Cell({0, 0}, 5));
    renderer.OnCellBandChanged({0, 0}, Event(true, 0));
    const std::pair<int, std::size_t> cases[] = {{0, 2}, {1, 1}, {2, 0}};
    for (const auto& [preset, draws] : cases) {
        GameSettings::SetQualityPreset(preset);
        renderer.Render();
        EXPECT_EQ(DrawSizes().size(), draws) << "preset " << preset;
    }
}

TEST_F(InstancedDetailRendererTest, MoreThanOneDrawHoldsGoOutInFurtherDraws) {
    GameSettings::SetQualityPreset(0);
    renderer.AddCellInstances(Cell({0, 0}, 1500));
    renderer.OnCellBandChanged({0, 0}, Event(true, 0));
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{1023, 477, 1023, 477})) << "none of the 1500 is dropped";
}

TEST_F(InstancedDetailRendererTest, AStillViewKeepsItsDrawsAndAnythingThatChangesThemIsRecordedAgain) {
    GameSettings::SetQualityPreset(0);
    renderer.AddCellInstances(Cell({0, 0}, 10));
    renderer.OnCellBandChanged({0, 0}, Event(true, 0));
    renderer.Render();
    const std::vector<std::size_t> first = DrawSizes();
    ASSERT_EQ(first, (std::vector<std::size_t>{10, 10}));
    renderer.Render();
    EXPECT_EQ(DrawSizes(), first) << "a camera standing still over the same cells draws what it drew";

    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"more clutter in a cell in view", [&] { renderer.AddCellInstances(Cell({0, 0}, 30)); }},
        {"a cell coming into the near band",
         [&] {
             renderer.AddCellInstances(Cell({1, 0}, 5));
             renderer.OnCellBandChanged({1, 0}, Event(true, 0));
         }},
        {"the camera turned away", [&] { camera->GetTransform().SetEulerAngles({0, 180, 0}); }},
        {"the camera turned back", [&] { camera->GetTransform().SetEulerAngles({0, 0, 0}); }},
        {"a lower quality", [&] { GameSettings::SetQualityPreset(1); }},
        {"the cells leaving the band",
         [&] {
             renderer.OnCellBandChanged({0, 0}, Event(true, 1));
             renderer.OnCellBandChanged({1, 0}, Event(false, 0));
         }},
    };
    // One draw a type for all the cells in view; turned away, only the one of each cell behind is seen; the stones
    // are left out below the top quality.
    const std::vector<std::size_t> expected[] = {{30, 30}, {35, 35}, {2, 2}, {35, 35}, {35}, {}};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i].second();
        renderer.Render();
        EXPECT_EQ(DrawSizes(), expected[i]) << changes[i].first;
    }
}

TEST_F(InstancedDetailRendererTest, DetachingAndAttachingAgainPutsTheBuffersBack) {
    ASSERT_TRUE(renderer.IsAttached());
    EXPECT_EQ(camera->CommandBuffers().size(), 1u);
    renderer.Detach();
    EXPECT_FALSE(renderer.IsAttached());
    EXPECT_TRUE(camera->CommandBuffers().empty());
    renderer.Attach();
    EXPECT_EQ(camera->CommandBuffers().size(), 1u);
}

TEST_F(InstancedDetailRendererTest, WithoutInstancingNothingHappens) {
    InstancedDetailRenderer off(false);
    EXPECT_EQ(TakeErrors().size(), 1u);
    off.Init();
    off.Attach();
    off.AddCellInstances(Cell({0, 0}, 3));
    off.OnCellBandChanged({0, 0}, Event(true, 0));
    off.Render();
    EXPECT_TRUE(off.VisibleCells().empty());
    EXPECT_TRUE(TakeErrors().empty() && TakeWarnings().empty());
}

} // namespace
} // namespace sitework
