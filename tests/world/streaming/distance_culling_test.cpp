#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "support/engine_test.h"
#include "world/streaming/distance_culling_entry.h"
#include "world/streaming/world_detail_streamer.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// A yard office seen only within 50 m, a sign only while the camera is over the yard's square, a sign whose
// polygon is too short to be one, and a shed whose mesh streams in when near.
constexpr std::string_view kScene = R"(
name: Culled
children:
  - name: Camera
    tag: MainCamera
    Camera: {farClipPlane: 900}
  - name: Detail
    WorldDetailStreamer: {}
  - name: Office
    MeshFilter: {mesh: world/models/office}
    MeshRenderer: {materials: [materials/lit]}
    DistanceCullingSource: {cullDistance: 50, cullCenter: [100, 0, 0]}
  - name: Sign
    MeshFilter: {mesh: world/models/plot_sign}
    MeshRenderer: {materials: [materials/lit]}
    DistanceCullingSource: {cullMode: Polygon, cullPolygon: [[-10, 0, -10], [-10, 0, 10], [10, 0, 10], [10, 0, -10]]}
  - name: Short Sign
    MeshFilter: {mesh: world/models/plot_sign}
    MeshRenderer: {materials: [materials/lit]}
    DistanceCullingSource: {cullMode: Polygon, cullPolygon: [[0, 0, 0], [5, 0, 5]], cullDistance: 30}
  - name: Shed
    MeshFilter: {}
    MeshRenderer: {materials: [materials/lit]}
    DistanceCullingSource: {cullDistance: 40, cullCenter: [-200, 0, 0], meshPath: world/models/hall}
)";

class DistanceCullingTest : public test::EngineTest {
protected:
    DistanceCullingTest() {
        Spawn(kScene);
        RunFrames(2);
        detail = WorldDetailStreamer::Instance();
        detail->StartCoroutine(detail->PrepareAll());
        RunFrames(3);
        camera = GameObject::Find("Culled/Camera");
        detail->ScanScene();
    }

    bool Shown(std::string_view name) const {
        return GameObject::Find(std::string("Culled/") + std::string(name))->GetComponent<MeshRenderer>()->IsEnabled();
    }

    /// Enough frames for every entry to be evaluated once at the camera's new place.
    void MoveTo(Vector3 position) {
        camera->GetTransform().SetPosition(position);
        RunFrames(static_cast<int>(detail->CullingEntries().size()) + 1);
    }

    Ref<WorldDetailStreamer> detail;
    Ref<GameObject> camera;
};

TEST_F(DistanceCullingTest, RenderersShowOnlyWhileTheCameraIsInRange) {
    ASSERT_EQ(detail->CullingEntries().size(), 4u);
    RunFrames(8);
    for (const char* name : {"Office", "Sign", "Short Sign", "Shed"}) {
        EXPECT_FALSE(Shown(name)) << name << ": a camera that stays at the origin tests nothing";
    }
    struct Case {
        Vector3 camera;
        bool office;
        bool sign;
        bool shortSign;
    };
    const Case cases[] = {
        {{5, 30, 5}, false, true, true},   // over the square; the short polygon counts as 30 m around (0, 0)
        {{60, 90, 0}, true, false, false}, // 40 m from the office, whatever the height
        {{50, 0, 0}, false, false, false}, // exactly 50 m: out
        {{-5, 2, -8}, false, true, true},
    };
    for (const Case& c : cases) {
        MoveTo(c.camera);
        EXPECT_EQ(Shown("Office"), c.office) << c.camera.x << ", " << c.camera.z;
        EXPECT_EQ(Shown("Sign"), c.sign) << c.camera.x << ", " << c.camera.z;
        EXPECT_EQ(Shown("Short Sign"), c.shortSign) << c.camera.x << ", " << c.camera.z;
    }
}

TEST_F(DistanceCullingTest, AForcedRefreshTestsEveryEntryAtOnce) {
    // A frame tests one entry's range; the forced refresh, which the loading overlay asks for once the world behind
    // it has moved, tests them all before the next frame shows them.
    RunFrames(8);
    camera->GetTransform().SetPosition({5, 30, 5});
    detail->ForceRefresh();
    RunFrames();
    EXPECT_TRUE(Shown("Sign"));
    EXPECT_TRUE(Shown("Short Sign"));
    EXPECT_FALSE(Shown("Office"));
}

TEST_F(DistanceCullingTest, AStreamedMeshLoadsInRangeAndGoesAfterAMinuteAway) {
    const Ref<MeshFilter> shed = GameObject::Find("Culled/Shed")->GetComponent<MeshFilter>();
    MoveTo({-190, 5, 0});
    RunFrames(10);
    EXPECT_TRUE(shed->SharedMesh()) << "loaded on coming into range";
    EXPECT_TRUE(Shown("Shed"));

    MoveTo({300, 5, 0});
    EXPECT_FALSE(Shown("Shed"));
    RunSeconds(30);
    EXPECT_TRUE(shed->SharedMesh()) << "kept for a while, evaluated once every four frames";
    RunSeconds(250);
    EXPECT_FALSE(shed->SharedMesh()) << "gone after a minute of its own evaluations";

    MoveTo({-195, 5, 0});
    RunFrames(10);
    EXPECT_TRUE(shed->SharedMesh()) << "and back when near again";
}

} // namespace
} // namespace sitework
