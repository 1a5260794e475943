/*
 * Checks the lines drawn on the ground for missions at two levels: a single strip, which turns a
 * start and an end into a row of quads, and the helper that lays a chain of strips round a list of
 * points. The strip tests share one flat tile and keep to one order: set the ends, Build,
 * StartChecking, change the tile's heights, CheckGround. Build makes the segments that both the
 * height changes and the check work on, and a check before StartChecking marks nothing.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/markers/mission_markers.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework::test {
namespace {

/// One flat tile at 10 m from (0, 0) to (25, 25).
class GroundMarkTest : public EngineTest {
protected:
    static constexpr float kGround = 10.0f;

    GroundMarkTest() {
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        // With sliding off, the heights a test sets are meant to stay put until CheckGround reads
        // them.
        GroundTileManager::Table().slidingEnabled = false;
        tile = &GroundTileManager::Table().CreateTile(0, 0, 0, true, 1, false, kGround);
    }

    // The strip comes back without geometry: a test has to call Build before it reads vertices or
    // segments. Its object is given no transform, so the ends can be read as world positions.
    GroundMarkStrip& MakeStrip(Vector3 start, Vector3 end) {
        GroundMarkStrip& strip =
            *Spawn("MeshFilter: {}\nMeshRenderer: {}\nGroundMarkStrip: {}").GetComponent<GroundMarkStrip>();
        strip.start = start;
        strip.end = end;
        return strip;
    }

    /// Sets the cells under the first corner of the strip's quad to `height`.
    void SetGroundUnder(const GroundMarkStrip& strip, std::size_t quad, float height) {
        // The strip must be built and `quad` must lie below its QuadCount, or there is no segment
        // to read the place from.
        const Vector3 at = strip.Segments()[quad].position;
        tile->SetHeightAt(1, true, at.x, at.z, height);
    }

    // Not owned here: the tile belongs to the manager's table, which created it.
    GroundTile* tile = nullptr;
};

TEST_F(GroundMarkTest, QuadCountFollowsTheWholeMetresOfTheLine) {
    struct Case {
        float length;
        std::int32_t quads;
    };
    // Each whole metre gets eight quads, and a line under a metre still gets one metre's worth:
    // 0.5 gives 8, 1.9 counts as 1 and gives 8, 10.7 counts as 10 and gives 80.
    for (const Case& c : {Case{0.5f, 8}, Case{1.9f, 8}, Case{2.0f, 16}, Case{10.7f, 80}}) {
        GroundMarkStrip& strip = MakeStrip({1, kGround, 1}, {1 + c.length, kGround, 1});
        strip.Build();
        EXPECT_EQ(strip.QuadCount(), c.quads) << c.length;
        // Every quad has four vertices of its own and shares none with its neighbour, so one quad
        // can change colour alone.
        EXPECT_EQ(strip.Vertices().size(), static_cast<std::size_t>(c.quads) * 4) << c.length;
        EXPECT_EQ(strip.Segments().size(), static_cast<std::size_t>(c.quads)) << c.length;
    }
}

TEST_F(GroundMarkTest, BuildLaysQuadsAlongTheLineToItsRightAndLiftsThem) {
    GroundMarkStrip& strip = MakeStrip({2, kGround, 2}, {2, kGround, 4});
    strip.Build();
    ASSERT_EQ(strip.QuadCount(), 16);
    // Driving toward +z, the right is +x; every corner is lifted by the offset.
    const auto vertices = strip.Vertices();
    // Two metres over 16 quads make each 0.125 m long. Corners 0 and 1 are the near edge, from the
    // line at x 2.0 to 2.5, and corner 2 lies on the far edge at z 2.125.
    EXPECT_NEAR(vertices[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(vertices[1].x, 2.5f, 1e-5f);
    EXPECT_NEAR(vertices[0].y, kGround + 0.02f, 1e-5f);
    EXPECT_NEAR(vertices[2].z, 2.125f, 1e-5f);
    EXPECT_NEAR(vertices.back().z, 4.0f, 1e-5f);
    EXPECT_EQ(strip.Colours()[0], GroundMarkStrip::kQuadColour);
    ASSERT_TRUE(strip.Post());
    EXPECT_EQ(strip.Post()->GetTransform().LocalScale(), Vector3(0.5f, 10.0f, 0.5f));
}

// Build writes the lift back into start and end, so heights go from 10 to 10.02 and then 10.04.
// Code that rebuilds a strip has to set both ends again to keep its height.
TEST_F(GroundMarkTest, BuildingTwiceLiftsTwice) {
    GroundMarkStrip& strip = MakeStrip({2, kGround, 2}, {2, kGround, 4});
    strip.Build();
    strip.Build();
    EXPECT_NEAR(strip.start.y, kGround + 0.04f, 1e-5f);
    EXPECT_NEAR(strip.end.y, kGround + 0.04f, 1e-5f);
}

TEST_F(GroundMarkTest, ALineWithoutLengthIsAnEmptyStrip) {
    GroundMarkStrip& strip = MakeStrip({3, kGround, 3}, {3, kGround, 3});
    strip.Build();
    EXPECT_EQ(strip.QuadCount(), 0);
    EXPECT_TRUE(strip.Vertices().empty());
    // With no segments to visit, starting and running a check must simply do nothing.
    strip.StartChecking();
    strip.CheckGround();
}

TEST_F(GroundMarkTest, GroundCheckMarksQuadsWhoseGroundMovedBeyondTheTolerance) {
    GroundMarkStrip& strip = MakeStrip({2, kGround, 2}, {2, kGround, 6});
    strip.Build();
    strip.StartChecking();
    // The corners stand 0.02 above the ground: rising by 0.06 stays within 0.05 of them, 0.08 does not, and
    // sinking by 0.04 does not either.
    SetGroundUnder(strip, 0, kGround + 0.06f);
    // The 4 m line has 32 quads, so quads 0, 8 and 16 start one metre apart, at z 2, 3 and 4, and
    // their height changes do not run into each other.
    SetGroundUnder(strip, 8, kGround + 0.08f);
    SetGroundUnder(strip, 16, kGround - 0.04f);
    strip.CheckGround();
    const auto& segments = strip.Segments();
    EXPECT_FALSE(segments[0].worked);
    EXPECT_TRUE(segments[8].worked);
    EXPECT_TRUE(segments[16].worked);
    EXPECT_FALSE(segments[1].worked);
    // Vertex colours run four to a quad, so this is the last corner of quad 8.
    EXPECT_EQ(strip.Colours()[8 * 4 + 3], strip.clearedColour);
    EXPECT_EQ(strip.Colours()[0], GroundMarkStrip::kQuadColour);

    // A worked quad stays worked when the ground comes back.
    SetGroundUnder(strip, 8, kGround);
    strip.CheckGround();
    EXPECT_TRUE(segments[8].worked);
}

TEST_F(GroundMarkTest, NothingIsCheckedWhereNoGroundIsLoadedOrWhileStopped) {
    // Beyond the one tile: no height to compare with, so no quad counts as worked.
    GroundMarkStrip& outside = MakeStrip({30, 0, 30}, {30, 0, 32});
    outside.Build();
    outside.StartChecking();
    outside.CheckGround();
    for (const GroundMarkSegment& segment : outside.Segments()) {
        EXPECT_FALSE(segment.worked);
    }

    GroundMarkStrip& stopped = MakeStrip({2, kGround, 2}, {2, kGround, 4});
    stopped.Build();
    // A rise of a whole metre is far beyond the tolerance, so only the missing StartChecking can
    // keep the quad unmarked.
    tile->ResetCells(kGround + 1.0f);
    stopped.CheckGround();
    EXPECT_FALSE(stopped.Segments()[0].worked);
    // Starting takes no new baseline: ground is compared with the strip's own corners, so a change
    // made beforehand is still found.
    stopped.StartChecking();
    stopped.CheckGround();
    EXPECT_TRUE(stopped.Segments()[0].worked);
}

TEST_F(GroundMarkTest, MarkersCloseTheLoopAndSitOnTheGround) {
    GameObject& parent = Spawn("name: Zone");
    parent.GetTransform().SetPosition({1, 0, 1});
    const std::vector<Vector3> points{{2, 0, 2}, {8, 0, 2}, {8, 0, 8}};
    std::vector<Ref<GroundMarkStrip>> markers =
        MissionMarkers::Create(points, &parent.GetTransform(), true, std::nullopt, true);
    ASSERT_EQ(markers.size(), 3u);
    const auto worldEnd = [](const GroundMarkStrip& strip) {
        // The end carries the lift that Build added; taking it off first lets the result be
        // compared with the bare ground height.
        return strip.GetTransform().TransformPoint(strip.end - strip.offset);
    };
    EXPECT_EQ(markers[0]->GetGameObject().Name(), "ZoneMarker0");
    // The points are local to the parent: (2, 0, 2) under a parent at (1, 0, 1) lands at x 3, z 3,
    // and the height comes from the tile, not from the point's 0.
    EXPECT_EQ(markers[0]->GetTransform().Position(), Vector3(3, kGround, 3));
    EXPECT_EQ(worldEnd(*markers[0]), Vector3(9, kGround, 3));
    EXPECT_EQ(worldEnd(*markers[1]), Vector3(9, kGround, 9));
    // The third strip runs from the last point back to the first, which closes the loop.
    EXPECT_EQ(worldEnd(*markers[2]), Vector3(3, kGround, 3));
    EXPECT_FLOAT_EQ(markers[0]->width, MissionMarkers::kLineWidth);
    EXPECT_TRUE(markers[0]->checkGround);

    MissionMarkers::DestroyAll(markers);
    EXPECT_TRUE(markers.empty());
    // The list is emptied at once, but the parent's children are counted only after a frame has
    // run.
    RunFrames(1);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
}

TEST_F(GroundMarkTest, MarkersShareTheirMaterialUnlessTinted) {
    const std::vector<Vector3> points{{2, 0, 2}, {4, 0, 2}};
    auto plain = MissionMarkers::Create(points, {}, false, std::nullopt, false);
    auto blue = MissionMarkers::Create(points, {}, false, Color{0.157f, 0.502f, 0.722f, 1}, false);
    auto red = MissionMarkers::Create(points, {}, false, Color{1, 0, 0, 1}, false);
    const auto material = [](const Ref<GroundMarkStrip>& strip) {
        return strip->GetComponent<MeshRenderer>()->SharedMaterial();
    };
    EXPECT_EQ(material(plain[0]), material(plain[1]));
    EXPECT_NE(material(blue[0]), material(plain[0]));
    EXPECT_NE(material(blue[0]), material(red[0]));
    EXPECT_EQ(material(blue[0])->GetColor(), (Color{0.157f, 0.502f, 0.722f, 1}));
    // A single point draws no line.
    auto single = MissionMarkers::Create(std::span(points).first(1), {}, false, std::nullopt, false);
    // There is one strip for each point, so a lone point gets a strip from itself to itself: it
    // stays in the list with no quads.
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0]->QuadCount(), 0);
    EXPECT_TRUE(MissionMarkers::Create({}, {}, false, std::nullopt, false).empty());
}

} // namespace
} // namespace sitework::test
