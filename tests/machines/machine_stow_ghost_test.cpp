#include "engine/system/build_info.h"
#include "engine_api/rendering/mesh_filter.h"
#include "machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"

#include <filesystem>
#include <set>
#include <string>

namespace sitework {
namespace {

using MachineStowGhostTest = test::MachineTest;

// A refused road stow names no part in its text: a part that can refuse it shows where it stands with its
// highlight mesh, or the player cannot tell which part is still out.
TEST_F(MachineStowGhostTest, EveryPartThatCanRefuseTheRoadShowsItselfWithAGhost) {
    std::set<std::string> prefabs;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(engine::build_info::ContentDirectory()) / "machines")) {
        const std::string file = entry.path().filename().string();
        if (const std::size_t end = file.find(".prefab.yaml"); end != std::string::npos) {
            prefabs.insert(file.substr(0, end));
        }
    }
    ASSERT_GE(prefabs.size(), 10u);
    int refusing = 0;
    for (const std::string& prefab : prefabs) {
        Machine& machine = SpawnMachine("name: " + prefab + "\nprefab: machines/" + prefab + "\n");
        for (const Ref<JointedMachinePart>& part :
             machine.GetGameObject().GetComponentsInChildren<JointedMachinePart>()) {
            if (!part->IsSetupValid()) {
                continue;
            }
            const float stored = part->storedPosition;
            part->SnapToPosition(false, stored < 0.5f ? stored + 0.5f : stored - 0.5f);
            if (!part->AllowsState(Machine::kDriving)) {
                ++refusing;
                const Ref<GameObject> shown = part->GetPreviewObject();
                EXPECT_TRUE(part->IsBlockedByShape() && shown && shown->GetComponent<MeshFilter>())
                    << prefab << ": " << part->GetGameObject().Name();
            }
            part->SnapToPosition(false, stored);
        }
    }
    EXPECT_GT(refusing, 0);
}

} // namespace
} // namespace sitework
