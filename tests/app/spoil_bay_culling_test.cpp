#include "camera_input/camera/game_camera_controller.h"
#include "data/localization/localization_manager.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/scene_manager.h"
#include "support/engine_test.h"
#include "world/streaming/world_detail_streamer.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The game scene scanned for what it draws only near the camera, as the game's load does once it has loaded.
class SpoilBayCullingTest : public test::EngineTest {
protected:
    SpoilBayCullingTest() {
        LocalizationManager::LoadTexts(true);
        SceneManager::LoadScene("scenes/game");
        RunFixedSteps();
        // The camera is put where the test wants it, not where the orbit would take it.
        if (const Ref<GameObject> rig = GameObject::Find("Camera")) {
            rig->GetComponent<GameCameraController>()->SetEnabled(false);
        }
        TakeWarnings();
        detail = WorldDetailStreamer::Instance();
        if (detail) {
            detail->StartCoroutine(detail->InitializeAll());
            RunFrames(30);
            detail->StartCoroutine(detail->PrepareAll());
            RunFrames(30);
            detail->ScanScene();
        }
        model = GameObject::Find("Spoil Bay/Model");
    }

    /// Puts the camera at `position`, looking at `target`, for as many frames as every entry needs to be weighed.
    void LookFrom(Vector3 position, Vector3 target, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Transform& camera = Camera::Main()->GetTransform();
            camera.SetPositionAndRotation(position, Quaternion::LookRotation(target - position));
            RunFrames();
        }
    }

    bool Drawn() const { return model->GetComponent<MeshRenderer>()->IsEnabled(); }
    bool Loaded() const { return model->GetComponent<MeshFilter>()->SharedMesh() != nullptr; }

    Ref<WorldDetailStreamer> detail;
    Ref<GameObject> model;
};

/// The supplier's spoil bay is drawn only while the camera is within 250 m of it and looks its way; its model is let
/// go a while after the camera left. Its floor and walls stay solid throughout.
TEST_F(SpoilBayCullingTest, TheSpoilBayIsDrawnOnlyNearTheCameraAndLoadedOnlyWhileItIsNear) {
    ASSERT_TRUE(detail);
    ASSERT_TRUE(model);
    const Vector3 bay(163, 32, -192);
    const int entries = static_cast<int>(detail->CullingEntries().size());
    ASSERT_GE(entries, 1);

    // From the company yard, 280 m away: not drawn, and its mesh let go at once (it was never near).
    LookFrom({45, 40, 60}, bay, entries + 2);
    EXPECT_FALSE(Drawn()) << "from the yard";
    EXPECT_FALSE(Loaded()) << "from the yard";

    // Under the silo, looking at it: loaded and drawn.
    LookFrom({162, 38, -168}, bay, entries + 10);
    EXPECT_TRUE(Loaded()) << "under the silo";
    EXPECT_TRUE(Drawn()) << "under the silo";
    // Turned away from it, still near: kept, but not drawn.
    LookFrom({162, 38, -168}, {162, 38, 0}, entries + 2);
    EXPECT_FALSE(Drawn()) << "looking away";
    EXPECT_TRUE(Loaded()) << "looking away";

    // Back in the yard: not drawn, and kept for a while in case the camera comes back.
    LookFrom({45, 40, 60}, bay, entries + 2);
    EXPECT_FALSE(Drawn()) << "back in the yard";
    EXPECT_TRUE(Loaded()) << "just left";

    const Ref<GameObject> back = GameObject::Find("Spoil Bay/Walls/Back");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsActiveInHierarchy()) << "the walls stay whatever the camera does";
}

} // namespace
} // namespace sitework
