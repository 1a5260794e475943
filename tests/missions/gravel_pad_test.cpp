#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "ground/patches/deformable_ground.h"
#include "machines/tools/material_dump.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/fill_ground_patch_objective.h"
#include "missions/objectives/zone_reach_objective.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework::test {
namespace {

/// The gravel pad job's geometry: the truck that stands in the job's zone, nose to the south as the job sets it
/// down, pours from its tailgate chute onto the pad that the job sets out.
class GravelPadTest : public MissionTest {};

template <typename T>
Ref<T> FindObjective(const Ref<MissionObjective>& objective) {
    if (const Ref<T> found = objective.As<T>()) {
        return found;
    }
    for (const Ref<MissionObjective>& child : objective->children) {
        if (const Ref<T> found = FindObjective<T>(child)) {
            return found;
        }
    }
    return {};
}

TEST_F(GravelPadTest, ThePadLiesUnderTheTippersChuteWhileTheTruckStandsInItsZone) {
    const Ref<Mission> mission = LoadMission("missions/west_plot_gravel_pad");
    ASSERT_TRUE(mission);
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 3);
    Ref<FillGroundPatchObjective> pad;
    Ref<ZoneReachObjective> zone;
    for (const Ref<MissionObjective>& top : mission->stages[0]->topObjectives) {
        pad = pad ? pad : FindObjective<FillGroundPatchObjective>(top);
        zone = zone ? zone : FindObjective<ZoneReachObjective>(top);
    }
    ASSERT_TRUE(pad && zone);
    ASSERT_EQ(pad->GetPatches().size(), 1u);
    const DeformableGround& patch = *pad->GetPatches().front();
    EXPECT_TRUE(patch.IsInitialised());
    EXPECT_TRUE(patch.GetGameObject().IsActiveInHierarchy());
    EXPECT_NEAR(patch.GetArea(), 2.4f * 2.4f, 0.01f);
    EXPECT_GT(patch.GetTransform().Position().y, 32.06f) << "under the plot's pad, which lies 6 cm over the plain";
    // Two cubic metres in the body fill it several times over.
    EXPECT_LT(patch.GetFullVolume(), 2.0f);

    // The chute's place on the tipper, nose to the south: its tail points north.
    const Ref<GameObject> tipper = Resources::LoadPrefab("machines/tipper_truck");
    const Ref<MaterialDump> chute = tipper->GetComponentInChildren<MaterialDump>(true);
    ASSERT_TRUE(chute);
    const Vector3 local = tipper->GetTransform().InverseTransformPoint(chute->GetTransform().Position());
    ASSERT_EQ(zone->points.size(), 4u);
    Vector3 centre;
    for (const Vector3& point : zone->points) {
        centre += point * 0.25f;
    }
    // Everywhere in the middle of the zone, the stream lands on the pad.
    const Vector3 padAt = patch.GetTransform().Position();
    for (const float along : {-1.0f, 0.0f, 1.0f}) {
        const Vector3 pour{centre.x - local.x, 0, centre.z + along - local.z};
        EXPECT_LT(std::abs(pour.x - padAt.x), 1.2f) << along;
        EXPECT_LT(std::abs(pour.z - padAt.z), 1.2f) << along;
    }
    TakeErrors();
}

} // namespace
} // namespace sitework::test
