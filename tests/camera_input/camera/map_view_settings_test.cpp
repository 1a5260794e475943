#include "camera_input/camera/map_view_settings.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

TEST(MapViewSettings, APinchKeepsTheZoomBetweenItsTwoDistances) {
    const MapViewSettings map;
    struct Case {
        float target;
        float pinch;
        float result;
    };
    const Case cases[] = {{250, 1, 200}, {250, -1, 300}, {250, 100, 200}, {250, -100, 500}, {480, -1, 500}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(map.Pinch(c.target, c.pinch), c.result) << c.target << " " << c.pinch;
    }
}

TEST(MapViewSettings, AFocusBeyondTheAreaIsPulledBackBySpringAndEdgeDamping) {
    MapViewSettings map;
    map.focus = {1000, 40, 0};
    map.Pan(std::nullopt, map.zoomMin, kFrame);
    // 100 m beyond the east bound: a goal of -1000 m/s, of which a tenth is taken in one frame.
    EXPECT_FLOAT_EQ(map.velocity.x, -100.0f);
    EXPECT_FLOAT_EQ(map.velocity.z, 0.0f);
    EXPECT_FLOAT_EQ(map.focus.x, 1000.0f - 100.0f * kFrame);
}

TEST(MapViewSettings, LetGoBeyondAnEdgeTheFocusSpringsBackToItWithinASecondAndStaysThere) {
    // The focus let go 25 m beyond the east and 10 m beyond the south edge, still sliding outward, at the frame rate
    // of the game and of a slow window.
    for (const float frame : {kFrame, 1.0f / 15.0f}) {
        MapViewSettings map;
        map.focus = {925, 40, -1310};
        map.velocity = {140, 0, -40};
        float seconds = 0;
        for (; seconds < 1 && (map.focus.x != 900 || map.focus.z != -1300); seconds += frame) {
            map.Pan(std::nullopt, map.zoomMin, frame);
        }
        EXPECT_LT(seconds, 1) << frame;
        for (int step = 0; step < 60; ++step) {
            map.Pan(std::nullopt, map.zoomMin, frame);
        }
        EXPECT_EQ(map.focus, Vector3(900, 40, -1300)) << frame;
        EXPECT_EQ(map.velocity, Vector3::Zero()) << frame;
    }
    // A finger still down drags the focus on inward past the edge.
    MapViewSettings map;
    map.focus = {901, 40, 0};
    map.Pan(Vector3(-300, 0, 0), map.zoomMin, kFrame);
    map.Pan(Vector3(-300, 0, 0), map.zoomMin, kFrame);
    EXPECT_LT(map.focus.x, 900);
    EXPECT_LT(map.velocity.x, 0);
}

TEST(MapViewSettings, AFingerPansAgainstTheDragAndLetGoItCoasts) {
    MapViewSettings map;
    map.Drag({0.5f, 0, 0.5f}, {0.01f, 0, 0});
    const Vector3 asked = map.DragVelocity(300, kFrame);
    EXPECT_FLOAT_EQ(asked.x, -0.01f / kFrame * 300 * 1.6f);
    map.Pan(asked, 250, kFrame);
    EXPECT_FLOAT_EQ(map.velocity.x, asked.x / map.touchDamping);
    EXPECT_EQ(map.dragDelta, Vector3::Zero());
    const float held = map.velocity.x;
    map.Pan(std::nullopt, 250, kFrame);
    EXPECT_FLOAT_EQ(map.velocity.x, held - held / map.freeDamping);
}

TEST(MapViewSettings, TheSpeedOfThePanIsCapped) {
    MapViewSettings map;
    map.touchDamping = 1;
    map.Pan(Vector3(1e6f, 0, 0), 250, kFrame);
    EXPECT_FLOAT_EQ(map.velocity.Magnitude(), map.maxPanSpeed);
}

TEST(MapViewSettings, AGlideClosesTwiceTheFrameTimeOfTheGapUntilItIsTwoMetresAway) {
    MapViewSettings map;
    map.glidePoint = {100, 40, 0};
    map.gliding = true;
    EXPECT_TRUE(map.GlideStep(kFrame));
    EXPECT_FLOAT_EQ(map.focus.x, 100 * 2 * kFrame);
    // No pan while it glides.
    map.Pan(Vector3(500, 0, 0), 250, kFrame);
    EXPECT_EQ(map.velocity, Vector3::Zero());
    int frames = 1;
    while (map.GlideStep(kFrame)) {
        ++frames;
    }
    EXPECT_LE((map.glidePoint - map.focus).Magnitude(), 2.0f / (1 - 2 * kFrame));
    EXPECT_GT(frames, 50);
}

} // namespace
} // namespace sitework
