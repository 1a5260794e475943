#include "camera_input/camera/chase_camera_view.h"
#include "camera_input/camera/heading_camera_view.h"
#include "camera_input/camera/machine_camera_view.h"
#include "camera_input/camera/orbit_camera_view.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/transform.h"
#include "machine_fixture.h"
#include "machines/core/machine.h"

#include <string>

namespace sitework {
namespace {

using MachineCameraViewNamesTest = test::MachineTest;

// The camera button lists a machine's views by their ids, which are text ids: a view without one reads as a
// missing text in that list.
TEST_F(MachineCameraViewNamesTest, EveryMachineNamesItsCameraViewsWithAText) {
    const char* const prefabs[] = {"crane_truck",  "crawler_dozer",    "flatbed_truck", "forklift",
                                   "low_loader",   "mobile_crane",     "road_roller",   "tipper_truck",
                                   "wheel_loader", "tracked_excavator"};
    for (const char* prefab : prefabs) {
        Machine& machine = SpawnMachine(std::string("name: ") + prefab + "\nprefab: machines/" + prefab + "\n");
        for (const Ref<MachineCameraView>& view :
             machine.GetGameObject().GetComponentsInChildren<MachineCameraView>()) {
            const std::string& caption = LocalizationManager::GetText(static_cast<TextId>(view->viewId));
            EXPECT_EQ(caption.find("[missing text"), std::string::npos) << prefab << ": view " << view->viewId;
        }
    }
}

// A view starts from the heading of its reference, or follows it: that must be a part that turns with the machine's
// body, or a machine that a job puts down facing another way is looked at from in front.
TEST_F(MachineCameraViewNamesTest, EveryMachinesViewsTakeTheirHeadingFromWhatTurnsWithTheBody) {
    const char* const prefabs[] = {"articulated_hauler",   "asphalt_paver",  "base_course_spreader",
                                   "cold_milling_machine", "concrete_mixer", "crane_truck",
                                   "crawler_dozer",        "flatbed_truck",  "forklift",
                                   "mobile_crane",         "motor_grader",   "road_roller",
                                   "tandem_roller",        "tipper_truck",   "tool_loader",
                                   "tracked_excavator",    "wheel_loader"};
    for (const char* prefab : prefabs) {
        Machine& machine = SpawnMachine(std::string("name: ") + prefab + "\nprefab: machines/" + prefab + "\n");
        const Transform& body = machine.GetBodyTransform();
        int references = 0;
        const auto check = [&](const Ref<Transform>& reference, const MachineCameraView& view) {
            ASSERT_TRUE(reference) << prefab << ": view " << view.GetGameObject().Name();
            EXPECT_TRUE(reference->IsChildOf(body)) << prefab << ": view " << view.GetGameObject().Name();
            ++references;
        };
        GameObject& root = machine.GetGameObject();
        for (const Ref<OrbitCameraView>& view : root.GetComponentsInChildren<OrbitCameraView>()) {
            check(view->referenceTransform, *view);
        }
        for (const Ref<HeadingCameraView>& view : root.GetComponentsInChildren<HeadingCameraView>()) {
            check(view->referenceTransform, *view);
        }
        for (const Ref<ChaseCameraView>& view : root.GetComponentsInChildren<ChaseCameraView>()) {
            check(view->referenceTransform, *view);
        }
        EXPECT_GT(references, 0) << prefab;
    }
}

} // namespace
} // namespace sitework
