/*
 * Checks the plane and kind markers placed in a scene and the settings objects that go with them.
 * The markers take their values from their transform when asked, by UpdatePlane or Record, so each
 * test moves the object first and asks afterwards.
 */
#include "devtools/markers/marker_settings.h"
#include "devtools/markers/scene_markers.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class SceneMarkersTest : public test::EngineTest {};

TEST_F(SceneMarkersTest, APlaneMarkerGivesThePlaneThroughItFacingItsForwardAxis) {
    PlaneMarker& marker = GameObject::Create("Plane").AddComponent<PlaneMarker>();
    marker.GetTransform().SetPosition({0, 0, 5});
    marker.UpdatePlane();
    // The first three numbers are the normal n and the last is -n·p: for n = (0, 0, 1) and p = (0,
    // 0, 5) that is -5.
    EXPECT_EQ(marker.GetPlane(), (Vector4{0, 0, 1, -5}));
    marker.GetTransform().SetEulerAngles({0, 90, 0});
    marker.UpdatePlane();
    EXPECT_NEAR(marker.GetPlane().x, 1.0f, 1e-5f);
    EXPECT_NEAR(marker.GetPlane().w, 0.0f, 1e-5f) << "turned to face x, the plane through (0, 0, 5) is x = 0";
}

TEST_F(SceneMarkersTest, AKindMarkerRecordEqualsOneOfTheSameMarkerUntilTheMarkerTurnsOrChanges) {
    KindMarker& marker = GameObject::Create("Kind").AddComponent<KindMarker>();
    marker.GetTransform().SetPosition({3, 0, 2});
    marker.color = Color::Red();
    const KindMarkerRecord first = marker.Record();
    const KindMarkerRecord again = marker.Record();
    EXPECT_TRUE(first.Equals(&again));
    EXPECT_FALSE(first.Equals(nullptr));
    EXPECT_EQ(first.kind, KindMarker::kDefaultKind);

    marker.GetTransform().SetEulerAngles({0, 30, 0});
    const KindMarkerRecord turned = marker.Record();
    EXPECT_FALSE(first.Equals(&turned));

    // The rotation is put back so that the flag is the only difference left.
    marker.GetTransform().SetEulerAngles({0, 0, 0});
    marker.recordFlag = true;
    const KindMarkerRecord flagged = marker.Record();
    EXPECT_FALSE(first.Equals(&flagged)) << "the flags must agree";
}

TEST(MarkerSettingsTest, ACopyOfOffsetSettingsTakesAllButTheFlag) {
    OffsetSettings source;
    source.enabled = false;
    source.offset = {1, 2, 3};
    source.mode = 4;
    const OffsetSettings copy(source);
    // The source has the flag off, yet the copy has it on: the copy constructor leaves the flag at
    // its default.
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(copy.offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(copy.mode, 4);
    // Without a maximum set, a range has no upper end.
    EXPECT_TRUE(std::isinf(RangeSettings{}.maximum));
}

} // namespace
} // namespace sitework
