// The machines of the game's catalogue that the player can take the controls of: each must have a camera view to
// hand over, or the camera stays on the machine left and the player is at the controls of one with nothing to drive,
// as a trailer is. A machine that is only towed or carried is of the kind that is never driven.
#include "camera_input/camera/machine_camera_view.h"
#include "engine/resources/resource_store.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/content_node.h"
#include "machines/core/machine_record.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sitework::test {
namespace {

using CatalogueControlTest = EngineTest;

TEST_F(CatalogueControlTest, EveryMachineThatThePlayerCanTakeOverHasAViewForTheCamera) {
    const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
    ASSERT_NE(scene, nullptr);
    int checked = 0;
    for (const ContentNode& object : (*scene)["objects"].Items()) {
        const ContentNode* fleet = object.Find("FleetManager");
        if (!fleet) {
            continue;
        }
        std::map<std::int32_t, std::string> prefabs;
        for (const ContentNode& entry : (*fleet)["machineIdNames"].Items()) {
            prefabs[entry.Get<std::int32_t>("id", 0)] = entry.Get<std::string>("name", "");
        }
        for (const ContentNode& record : (*fleet)["records"].Items()) {
            const auto id = record.Get<std::int32_t>("id", 0);
            const auto kind = record.Get<std::int32_t>("kindFlags", 0);
            if ((kind & (MachineRecord::kDrivableA | MachineRecord::kDrivableB)) == 0) {
                continue;
            }
            ASSERT_TRUE(prefabs.contains(id)) << "machine " << id;
            const Ref<GameObject> prefab = engine::ResourceStore::Get().Prefab("machines/" + prefabs[id]);
            ASSERT_TRUE(prefab) << prefabs[id];
            EXPECT_FALSE(prefab->GetComponentsInChildren<MachineCameraView>(true).empty())
                << prefabs[id] << " can be taken over (kind " << kind << ") but has no camera view";
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

} // namespace
} // namespace sitework::test
