#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/render/work_overlay_renderer.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/work/ground_work_area.h"
#include "support/engine_test.h"
#include "world/highlight/renderer_switch_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework::test {
namespace {

/// A flat tile at 10 m with the ground's rendering and a highlight view whose renderer set can be switched.
class WorkOverlayTest : public EngineTest {
protected:
    WorkOverlayTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("GroundRenderer: {priority: 2, groundTypes: [{id: 1}, {id: 3}]}");
        switches = Spawn("HighlightView: {rendererHighlightLayer: .}\nRendererSwitchSet: {}")
                       .GetComponent<RendererSwitchSet>();
        switches->SetEnabled(false);
        RunFrames(3);
        tile = &GroundTileManager::Table().CreateTile(0, 0, 0, true, 1, false, 10.0f);
    }

    static WorkOverlayRenderer* OverlayOf(const GroundWorkArea& area) {
        return dynamic_cast<WorkOverlayRenderer*>(area.GetOverlay());
    }

    Ref<RendererSwitchSet> switches;
    GroundTile* tile = nullptr;
};

TEST_F(WorkOverlayTest, TheOverlayWaitsForTheHighlightAndFollowsANewTopLayer) {
    const auto area = tile->AddWorkArea();
    area->SetFlatWorkTargets(false, 1.0f);
    area->SetWorkArea(std::vector<std::int32_t>{130, 131}, WorkMode::Fill, 0, 1, true, 0.0f);
    WorkOverlayRenderer* overlay = OverlayOf(*area);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Layer(), tile);
    ASSERT_TRUE(overlay->GetRenderer());
    EXPECT_FALSE(overlay->GetRenderer()->IsEnabled()) << "off until the highlight shows it";
    EXPECT_EQ(switches->Count(), 1u);
    switches->SetEnabled(true);
    EXPECT_TRUE(overlay->GetRenderer()->IsEnabled());
    EXPECT_EQ(overlay->GetTexture()->GetPixel32(2, 1).b, 128) << "a work cell";
    EXPECT_EQ(overlay->GetTexture()->GetPixel32(5, 5).b, 0) << "not one";

    // Sand poured on the tile makes a new top layer, which draws the overlay over its own surface.
    tile->AddHeight(2, 1, 3, false, 0.5f);
    GroundTile& sand = tile->GetTopTile();
    ASSERT_NE(&sand, tile);
    overlay = OverlayOf(*area);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Layer(), &sand);

    // Written into the ground, nothing is left to show; taken off the tile, the overlay leaves the highlight.
    area->ApplyWorkTargets();
    overlay = OverlayOf(*area); // writing into the ground may lay the overlay out anew
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetTexture()->GetPixel32(2, 1).b, 0);
    tile->RemoveWorkArea(*area);
    EXPECT_FALSE(area->HasOverlay());
    EXPECT_EQ(switches->Count(), 0u);
}

} // namespace
} // namespace sitework::test
