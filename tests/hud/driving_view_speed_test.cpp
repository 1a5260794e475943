/*
 * Drives each listed machine from its starting view at a given screen size and checks that its
 * body is drawn above the speed readout. The fixture builds the floor, input, interface, camera
 * and machine in its constructor, then lets the game run before the test body measures anything.
 * Two heights are compared, both as shares of the screen from its foot: the body's lowest
 * projected corner and the middle of the readout.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/input/game_player_input.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/resources.h"
#include "game_interface.h"
#include "machines/core/machine.h"
#include "ui/ui_test_support.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <ostream>
#include <string>

namespace sitework {
namespace {

using Corners = std::array<Vector3, 4>;

// The box is 1 m high and centred at 31.5, so its top lies at 32; the machine is set down at 32.4,
// just above it.
constexpr std::string_view kFloor = R"(
name: Floor
position: [45, 31.5, 60]
scale: [200, 1, 200]
BoxCollider: {size: [1, 1, 1]}
)";

struct Drive {
    const char* prefab;
    int width;
    int height;

    // GoogleTest finds this by argument-dependent lookup and prints the parameter as text instead
    // of raw bytes.
    friend void PrintTo(const Drive& drive, std::ostream* out) {
        *out << drive.prefab << " on " << drive.width << "x" << drive.height;
    }
};

/// A machine driven from its first view, as it starts: its body stands above the speed display at the foot of the
/// screen, so that the readout is seen over the ground and not lost on the machine's own dark body.
class DrivingViewSpeedTest : public test::UITest, public testing::WithParamInterface<Drive> {
protected:
    DrivingViewSpeedTest() {
        RestartOnScreen(GetParam().width, GetParam().height);
        SaveSlotManager::SelectSlot(1);
        Spawn(kFloor);
        test::CreateGamePlayerInput();
        screen = &Spawn(test::GameInterface());
        Instantiate(Resources::LoadPrefab("camera/game_camera"));
        machine = Instantiate(Resources::LoadPrefab(GetParam().prefab))->GetComponent<Machine>();
        machine->GetTransform().SetPosition({45, 32.4f, 72});
        machine->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
        RunFrames();
        GameFlags::SetInGame(true);
        machine->Setup(nullptr);
        machine->Activate();
        // No frames run after this, so the test measures the view as it stands two seconds after
        // activation.
        RunSeconds(2);
    }

    // The flags are static and outlive the fixture, so they are cleared for the next test.
    ~DrivingViewSpeedTest() override { GameFlags::Set(0); }

    /// The lowest that the camera shows the box of the machine's body, as a share of the screen from its foot.
    float BodyFoot() const {
        const Ref<Transform> model = machine->GetBodyTransform().Find("Model");
        EXPECT_TRUE(model);
        const Bounds box = model->GetComponent<MeshRenderer>()->GetBounds();
        float lowest = std::numeric_limits<float>::max();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 min = box.Min();
            const Vector3 max = box.Max();
            // Each bit of the index picks one axis: corner 5 (binary 101) takes max.x, min.y and
            // max.z, and 0 to 7 cover the whole box.
            const Vector3 point{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
            const Vector3 viewport = GameCameraController::GetCamera()->WorldToViewportPoint(point);
            // Behind the camera the projected y says nothing about the place on screen, so such a
            // corner fails the test.
            EXPECT_GT(viewport.z, 0) << "a corner of the body is behind the camera";
            lowest = std::min(lowest, viewport.y);
        }
        return lowest;
    }

    GameObject* screen = nullptr;
    Ref<Machine> machine;
};

TEST_P(DrivingViewSpeedTest, TheBodyStandsAboveTheSpeedReadout) {
    const Corners frame = RectTransform::Of(*screen).WorldCorners();
    const Corners readout = RectTransform::Of(Find(*screen, "Hud/Speed/Panel/Speed")).WorldCorners();
    // Corners 0 and 2 are diagonally opposite. With a frame from 0 to 720 and a readout from 20 to
    // 52, the middle is 36 / 720 = 0.05, comparable with a viewport y.
    const float middle = ((readout[0].y + readout[2].y) / 2 - frame[0].y) / (frame[2].y - frame[0].y);
    EXPECT_GT(BodyFoot(), middle) << GetParam().prefab << " on " << GetParam().width << "x" << GetParam().height
                                  << ": the body reaches down over the speed readout";
}

INSTANTIATE_TEST_SUITE_P(Machines, DrivingViewSpeedTest,
                         testing::Values(Drive{"machines/forklift", 1280, 720}, Drive{"machines/forklift", 1024, 768},
                                         Drive{"machines/flatbed_truck", 1280, 720}),
                         [](const testing::TestParamInfo<Drive>& info) {
                             // Test names may not contain a slash, so only the last path part is
                             // kept, as in "forklift1280x720"; the size keeps the two forklift
                             // cases apart.
                             const std::string_view prefab = info.param.prefab;
                             return fmt::format("{}{}x{}", prefab.substr(prefab.rfind('/') + 1), info.param.width,
                                                info.param.height);
                         });

} // namespace
} // namespace sitework
