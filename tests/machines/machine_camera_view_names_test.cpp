#include "camera_input/camera/machine_camera_view.h"
#include "data/localization/localization_manager.h"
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

} // namespace
} // namespace sitework
