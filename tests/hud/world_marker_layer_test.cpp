/*
 * Runs the layer that shows progress markers over material containers, from first showing through
 * refresh and fade to the pool. ShowProgressMarker gives one marker for one source, and showing
 * the same source again restarts its time. ShownCount and FreeCount tell where a marker is, while
 * frames run by the test move it, fill its gauge and fade it out.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "hud/widgets/world_marker_layer.h"
#include "hud/widgets/world_marker_widget.h"
#include "machines/core/i_material_container.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

constexpr std::string_view kLayer = R"(
name: Markers
RectTransform: {}
Canvas: {referenceSize: [1136, 640]}
WorldMarkerLayer: {markerPrefab: Marker}
children:
  - name: Marker
    RectTransform: {size: [60, 60]}
    CanvasGroup: {}
    UIStateAnimator: {defaultDuration: 0.25, alphaTweens: [{target: ., hidden: 0}]}
    WorldMarkerWidget: {rectTransform: ., fillImage: Gauge, iconImage: Icon, animator: .}
    children:
      - {name: Gauge, RectTransform: {}, Image: {type: Filled, fillMethod: Radial360}}
      - {name: Icon, RectTransform: {}, Image: {}}
)";

/// A bucket that is as full as the test says.
class Bucket final : public IMaterialContainer {
public:
    explicit Bucket(GameObject& object) : object(object) {}
    // Volume and ratio share this one value, which holds because the capacity is 1.
    float fill = 0.25f;
    double GetVolume() const override { return fill; }
    void SetVolume(double volume) override { fill = static_cast<float>(volume); }
    float GetCapacity() const override { return 1; }
    float GetFillRatio() const override { return fill; }
    void SetFillRatio(float ratio) override { fill = ratio; }
    float GetVolumeUnit() const override { return 1; }
    int GetLoadState() const override { return 0; }
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return object; }

private:
    GameObject& object;
};

class WorldMarkerLayerTest : public test::UITest {
protected:
    WorldMarkerLayerTest() : layer(*Spawn(kLayer).GetComponent<WorldMarkerLayer>()) {}

    WorldMarkerLayer& layer;
    // The marker follows this object's transform, and buckets made on it differ as sources even
    // though they share the point.
    GameObject& point = GameObject::Create("Bucket");
};

TEST_F(WorldMarkerLayerTest, ARefreshedMarkerStaysAndFadesASecondAndAHalfAfterTheLast) {
    Bucket bucket(point);
    const Ref<WorldMarkerWidget> marker = layer.ShowProgressMarker(bucket, point.GetTransform());
    EXPECT_FLOAT_EQ(marker->GetFillValue(), 0.25f);
    // One second is short of the second and a half a marker stays, so the refresh below reaches it
    // while it is still shown.
    RunSeconds(1.0);
    bucket.fill = 0.75f;
    EXPECT_EQ(layer.ShowProgressMarker(bucket, point.GetTransform()), marker) << "one marker for one source";
    EXPECT_FLOAT_EQ(marker->GetElapsed(), 0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(marker->GetFillValue(), 0.75f);
    // A second and a half after the refresh it starts to fade, and once faded it is free again.
    RunSeconds(1.4);
    // Proves that the refresh restarted the time: counted from the first showing, 1.0 + 1.4 = 2.4
    // s would be well past the end of the fade.
    EXPECT_EQ(layer.ShownCount(), 1u);
    RunSeconds(1.0);
    EXPECT_EQ(layer.ShownCount(), 0u);
    EXPECT_EQ(layer.FreeCount(), 1u);
    EXPECT_FALSE(marker->GetGameObject().IsActiveSelf());

    // The pooled marker serves the next source.
    Bucket other(point);
    // A different source at the same point gets the very same marker, taken from the pool rather
    // than made anew.
    EXPECT_EQ(layer.ShowProgressMarker(other, point.GetTransform()), marker);
    EXPECT_EQ(layer.FreeCount(), 0u);
}

// The game's interface steps its widgets on one channel only: there a marker stood still at the middle of the screen,
// its gauge empty, and never faded.
TEST_F(WorldMarkerLayerTest, WithoutALateChannelAMarkerStillFollowsItsPointFillsAndFades) {
    host->offersLateChannel = false;
    Bucket bucket(point);
    point.GetTransform().SetPosition({300, 200, 0});
    const Ref<WorldMarkerWidget> marker = layer.ShowProgressMarker(bucket, point.GetTransform());
    RunFrames(1);
    // In this set-up world x and y come out as the same numbers on the screen, so the point can be
    // compared directly.
    EXPECT_EQ(marker->GetScreenPoint(), Vector2(300, 200));
    point.GetTransform().SetPosition({500, 120, 0});
    bucket.fill = 0.5f;
    RunFrames(1);
    EXPECT_EQ(marker->GetScreenPoint(), Vector2(500, 120));
    EXPECT_FLOAT_EQ(marker->GetFillValue(), 0.5f);
    // Longer than the stay of 1.5 s and the animator's 0.25 s together.
    RunSeconds(2.5);
    EXPECT_EQ(layer.ShownCount(), 0u);
    EXPECT_FALSE(marker->GetGameObject().IsActiveSelf());
}

TEST_F(WorldMarkerLayerTest, AMarkerWhosePointHasGoneGoesBackToThePool) {
    Bucket bucket(point);
    layer.ShowProgressMarker(bucket, point.GetTransform());
    Destroy(Ref<Object>(&point));
    // Two frames are far less than a marker's normal stay, so it returns to the pool because its
    // point is gone and not because its time ran out.
    RunFrames(2);
    EXPECT_EQ(layer.ShownCount(), 0u);
    EXPECT_EQ(layer.FreeCount(), 1u);
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework
