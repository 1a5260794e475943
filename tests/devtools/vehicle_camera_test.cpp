/*
 * Drives the vehicle camera through frames and key events and checks which mode is applied and
 * where the camera ends up. Camera and controller share one object, and a plain object stands in
 * as the vehicle. A test changes the mode index, the target or a key, runs a frame so that the
 * controller takes it up, and then reads the result. The modes are 0 attached, 1 follow, 2 orbit
 * and 3 look-at.
 */
#include "devtools/vehicle/vehicle_camera_controller.h"
#include "engine/input/input_event.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class VehicleCameraTest : public test::EngineTest {
protected:
    VehicleCameraTest() {
        GameObject& object = GameObject::Create("Rig Camera");
        camera = &object.AddComponent<Camera>();
        // The last test expects exactly this angle back after the look-at mode has narrowed it.
        camera->SetFieldOfView(40);
        rig = &object.AddComponent<VehicleCameraController>();
        vehicle = &GameObject::Create("Vehicle").GetTransform();
        rig->target = vehicle;
        // The controller applies its first mode in a frame, so the applied index is 1 when a test
        // begins.
        RunFrames();
    }
    // The release gets a frame of its own, so the next press of the same key starts from a key
    // that is up.
    void Press(KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames();
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames();
    }

    Camera* camera = nullptr;
    VehicleCameraController* rig = nullptr;
    Transform* vehicle = nullptr;
};

TEST_F(VehicleCameraTest, TheChangeKeyStepsThroughTheModesAndOutweighsAHotkeyOfTheSameFrame) {
    EXPECT_EQ(rig->GetAppliedModeIndex(), 1);
    Press(KeyCode::C);
    EXPECT_EQ(rig->GetAppliedModeIndex(), 2);
    rig->lookAtMode.hotkey = KeyCode::L;
    // Both keys go down in one frame while mode 2 is applied. The step alone gives 3; a jump to
    // look-at followed by the step would wrap round to 0.
    engine::QueueInput(engine::KeyEvent{KeyCode::C, true});
    engine::QueueInput(engine::KeyEvent{KeyCode::L, true});
    RunFrames();
    EXPECT_EQ(rig->GetAppliedModeIndex(), 3) << "the change key's step, from orbit to look-at";
    engine::QueueInput(engine::KeyEvent{KeyCode::C, false});
    engine::QueueInput(engine::KeyEvent{KeyCode::L, false});
    RunFrames();
    Press(KeyCode::C);
    EXPECT_EQ(rig->GetAppliedModeIndex(), 0) << "after the last mode the first";
    // The hotkey goes from 0 straight to 3, where the change key would need three presses.
    Press(KeyCode::L);
    EXPECT_EQ(rig->GetAppliedModeIndex(), 3);
}

TEST_F(VehicleCameraTest, AVehicleWithoutASetupKeepsTheSettingsOfTheLastOne) {
    VehicleCameraTarget& setup = GameObject::Create("Tuned").AddComponent<VehicleCameraTarget>();
    setup.followDistance = 14;
    setup.followHeight = 2;
    setup.orbitMinDistance = 6;
    setup.lookAtViewSize = 9;
    // The new target is noticed in the next frame, and the values of its setup are then copied
    // into the settings of the single modes.
    rig->target = &setup.GetTransform();
    RunFrames();
    EXPECT_EQ(rig->smoothFollowMode.distance, 14);
    EXPECT_EQ(rig->orbitMode.minDistance, 6);
    EXPECT_EQ(rig->lookAtMode.viewSize, 9);
    // The fixture's vehicle has no setup component, so nothing overwrites the copied values and 14
    // and 2 remain.
    rig->target = vehicle;
    RunFrames();
    EXPECT_EQ(rig->GetEffectiveTarget(), vehicle);
    EXPECT_EQ(rig->smoothFollowMode.distance, 14);
    EXPECT_EQ(rig->smoothFollowMode.height, 2);
}

TEST_F(VehicleCameraTest, TheFollowKeepsItsYawWhileTheVehicleCrawlsAndStandsBehindAndAbove) {
    // Two seconds for the follow to settle, so that a later change of the yaw can come only from
    // the crawling.
    RunFrames(60);
    const float yaw = rig->smoothFollowMode.wantedYaw;
    for (int i = 0; i < 30; ++i) {
        vehicle->SetPosition(vehicle->Position() + Vector3(0.02f, 0, 0)); // 0.6 m/s
        RunFrames();
    }
    // Compared exactly: below the crawling speed the yaw is not even nudged.
    EXPECT_EQ(rig->smoothFollowMode.wantedYaw, yaw);
    // Three seconds and 27 m, time enough to swing round. A yaw of 90 looks along +x, so a camera
    // behind the vehicle has a negative x offset.
    for (int i = 0; i < 90; ++i) {
        vehicle->SetPosition(vehicle->Position() + Vector3(0.3f, 0, 0)); // 9 m/s towards +x
        RunFrames();
    }
    EXPECT_NEAR(rig->smoothFollowMode.wantedYaw, 90.0f, 5.0f);
    const Vector3 offset = rig->GetTransform().Position() - vehicle->Position();
    EXPECT_LT(offset.x, -5.0f) << "behind the way it drives";
    EXPECT_GT(offset.y, 3.0f);
}

TEST_F(VehicleCameraTest, TheOrbitZoomIsKeptAndTheLookAtGivesBackTheFieldOfViewItFound) {
    rig->modeIndex = 2;
    RunFrames();
    // This is the distance asked for; the frames that follow give the camera time to reach it.
    rig->orbitMode.distance = 30;
    RunFrames(60);
    EXPECT_NEAR(Vector3::Distance(rig->GetTransform().Position(), vehicle->Position()), 30.0f, 1.0f);
    rig->modeIndex = 1;
    RunFrames();
    rig->modeIndex = 2;
    RunFrames();
    EXPECT_EQ(rig->orbitMode.distance, 30) << "the zoomed distance outlasts leaving the mode";
    // On the return the current distance is at 30 after a single frame, so the camera does not
    // travel out to it again.
    EXPECT_EQ(rig->orbitMode.currentDistance, 30);

    rig->modeIndex = 3;
    RunFrames();
    rig->lookAtMode.autoFov = true;
    // A view of this small size fills the picture only with a narrow angle, so the field of view
    // falls from 40 to below 20.
    rig->lookAtMode.viewSize = 2;
    RunFrames(60);
    EXPECT_LT(camera->FieldOfView(), 20.0f);
    rig->modeIndex = 0;
    RunFrames();
    EXPECT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_EQ(rig->GetTransform().Position(), vehicle->Position()) << "attached to the vehicle itself";
}

} // namespace
} // namespace sitework
