/*
 * Checks the helpers that find and create locations for a mission, the reading of poses and
 * matrices, and the slot where a mission keeps a machine. The fixture spawns two named locations
 * and a mission of two stages that carries the slot on its own object, then moves the mission to x
 * = 10. The expected world positions below are counted from there.
 */
#include "engine_api/objects/transform.h"
#include "foundation/math/matrix_util.h"
#include "foundation/math/pose_util.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/mission.h"
#include "missions/zones/mission_machine_slot.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionHelpersTest : public MissionTest {
protected:
    MissionHelpersTest() {
        Spawn(R"(name: Places
LocationManager:
  locations:
    - {name: Quarry, kind: Supplier, position: [40, 0, 0], outline: [[30, 0, -10], [50, 0, -10], [50, 0, 10], [30, 0, 10]]}
    - {name: OwnSite, kind: Depot, position: [90, 0, 0], outline: [[80, 0, -10], [99, 0, -10], [99, 0, 10], [80, 0, 10]]}
)");
        WriteContent("missions/slot_job.prefab.yaml", R"(
Mission:
  data: {name: slot_job, needsArea: false}
  stages: [S0, S1]
  zoneEnabled: true
  zone: .
MissionMachineSlot: {size: 10, firstStage: 1, localPose: {position: [4, 0, 0]}}
children:
  - {name: S0, MissionStage: {data: {name: stage0}}}
  - {name: S1, MissionStage: {data: {name: stage1}}}
)");
        mission = LoadMission("missions/slot_job");
        // Moved after loading but before a test attaches the slot, whose position is taken from
        // the mission at that time.
        mission->GetTransform().SetPosition({10, 0, 0});
        RunFrames(2);
    }

    Ref<Mission> mission;
};

TEST_F(MissionHelpersTest, TheReservedNameIsTheMissionsOwnAreaWhateverTheTownCallsSo) {
    const Ref<Location> quarry = LocationManager::Instance()->FindLocation("Quarry");
    mission->SetArea(quarry);
    EXPECT_EQ(MissionHelpers::FindLocation(MissionHelpers::kOwnAreaName, mission.Get()), quarry);
    // A name of the town needs no mission; only the reserved name is resolved through the
    // mission's area.
    EXPECT_EQ(MissionHelpers::FindLocation("Quarry", nullptr), quarry);
    EXPECT_FALSE(MissionHelpers::FindLocation("Nowhere", nullptr));
}

TEST_F(MissionHelpersTest, ZonePointsFollowTheReferenceWhenOneIsGiven) {
    const std::vector<Vector3> points{{1, 0, 0}, {1, 0, 2}, {3, 0, 2}, {3, 0, 0}};
    // With a reference the points are local to it: the mission stands at x = 10, so the first
    // point (1, 0, 0) becomes (11, 0, 0). Without one they are taken as world positions.
    const Ref<Location> moved = MissionHelpers::CreateZoneFromPoints(points, &mission->GetTransform(), 0, 5, 1);
    const Ref<Location> still = MissionHelpers::CreateZoneFromPoints(points, nullptr, 0, 5, 1);
    ASSERT_TRUE(moved && still);
    EXPECT_EQ(moved->outline.front(), Vector3(11, 0, 0));
    EXPECT_EQ(still->outline.front(), Vector3(1, 0, 0));
    // Two zones made from the same points still get different names.
    EXPECT_NE(moved->name, still->name);
}

TEST_F(MissionHelpersTest, PosesAndMatricesReadThroughTheirTransform) {
    GameObject& frame = GameObject::Create("Frame");
    const PoseValue pose{{1, 2, 3}, Quaternion::Euler(0, 30, 0)};
    EXPECT_EQ(PoseUtil::ToWorld(frame.GetTransform(), pose), pose);
    frame.GetTransform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The scale differs on each axis, so swapped axes, or scale left in the rotation, would show
    // in the values read back.
    frame.GetTransform().SetLocalScale({2, 3, 4});
    const Matrix4x4& matrix = frame.GetTransform().LocalToWorldMatrix();
    EXPECT_EQ(MatrixUtil::ExtractPosition(matrix), Vector3(5, 0, 0));
    EXPECT_EQ(MatrixUtil::ExtractScale(matrix), Vector3(2, 3, 4));
    EXPECT_EQ(MatrixUtil::ExtractRotation(matrix), Quaternion::Euler(0, 90, 0));
}

TEST_F(MissionHelpersTest, TheMachineSlotTakesItsPoseOnceAndWorksOnlyInItsStages) {
    const Ref<MissionMachineSlot> slot = mission->zone;
    slot->Attach(mission);
    EXPECT_EQ(slot->GetPosition(), Vector3(14, 0, 0));
    // The prefab gives only the first stage; the last one is filled in as the index of the
    // mission's last stage, 1 of 0 and 1.
    EXPECT_EQ(slot->lastStage, 1);
    mission->GetTransform().SetPosition({50, 0, 0});
    // Attaching again must not move the slot: computed anew from x = 50, it would lie at 54.
    slot->Attach(mission);
    EXPECT_EQ(slot->GetPosition(), Vector3(14, 0, 0));
    // The size of 10 reaches 5 to either side of the centre, so this corner lies at x = 14 + 5 and
    // z = 5.
    EXPECT_EQ(slot->GetCorners()[0], Vector3(19, 0, 5));

    // Stage 0 comes before the slot's first stage, so switching it on there has no effect.
    slot->SetStageActive(0, true);
    EXPECT_FALSE(slot->IsActive());
    slot->SetStageActive(1, true);
    ASSERT_TRUE(slot->IsActive());
    ASSERT_TRUE(slot->GetZone());
    EXPECT_TRUE(slot->GetZone()->ContainsPoint({14, 0, 0}));
    ASSERT_TRUE(slot->GetMarker());
    EXPECT_EQ(slot->GetMarker()->GetTransform().LocalScale(), Vector3::One() * 1.4f);

    slot->SetStageActive(1, false);
    EXPECT_FALSE(slot->IsActive());
    // Leaving the stage takes the zone away as well, so code that uses it has to check for it
    // first.
    EXPECT_FALSE(slot->GetZone());
}

} // namespace
} // namespace sitework::test
