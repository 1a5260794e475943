/*
 * Hides and shows the scene objects through the streamer and reads each object's own active flag
 * afterwards. The scene is spawned and run for a few frames first, then the preparation coroutine
 * gets its frames, and after that the hiding starts. One object is active and one is inactive from
 * the beginning, which tells restoring the earlier state from switching everything on.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"
#include "world/streaming/world_detail_streamer.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// Scene objects that the map view hides: a sign that shows, and a marker that something else switched off.
constexpr std::string_view kScene = R"(
name: Map Test
children:
  - name: Camera
    tag: MainCamera
    Camera: {}
  - name: Detail
    WorldDetailStreamer: {}
  - name: World Objects
    children:
      - name: Sign
        MeshFilter: {mesh: world/models/plot_sign}
        MeshRenderer: {materials: [materials/lit]}
      - name: Marker
        active: false
        MeshFilter: {mesh: world/models/plot_sign}
        MeshRenderer: {materials: [materials/lit]}
)";

using WorldDetailStreamerTest = test::EngineTest;

TEST_F(WorldDetailStreamerTest, ObjectsHiddenForTheMapComeBackAndOnlyThose) {
    Spawn(kScene);
    RunFrames(2);
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    detail->StartCoroutine(detail->PrepareAll());
    RunFrames(3);
    const Ref<GameObject> sign = GameObject::Find("World Objects/Sign");
    // Child 1 follows the order of the scene text, Sign then Marker, so reordering them there
    // would fetch the wrong object.
    const Ref<GameObject> marker = &GameObject::Find("World Objects")->GetTransform().Child(1).GetGameObject();

    detail->SetObjectsActive(false);
    EXPECT_FALSE(sign->IsActiveSelf());
    detail->SetObjectsActive(true);
    EXPECT_TRUE(sign->IsActiveSelf()) << "what the map hid comes back";
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->IsActiveSelf()) << "what was off before stays off";

    detail->SetObjectsActive(false);
    detail->SetObjectsActive(true);
    EXPECT_TRUE(sign->IsActiveSelf()) << "and again";
}

} // namespace
} // namespace sitework
