#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/mesh_filter.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/menu/location_panel.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/runtime/mission.h"
#include "missions/zones/mission_machine_slot.h"
#include "ui/context_menu/context_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sitework::test {
namespace {

/// Two owned excavators, one out in the yard and one at the depot; a tipper that digs nothing; an excavator too long
/// for the stand; an excavator the company does not own. The trucks' prefab stands in for each: the stand's fit test
/// reads the records.
constexpr std::string_view kFleet = R"(name: Fleet
FleetManager:
  prefabFolder: ""
  machineIdNames: [{id: 1, name: machines/flatbed_truck}, {id: 2, name: machines/flatbed_truck},
                   {id: 3, name: machines/flatbed_truck}, {id: 4, name: machines/flatbed_truck},
                   {id: 5, name: machines/flatbed_truck}]
  records:
    - {id: 1, machineType: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 7.5], features: [{id: 8, level: 1}]}
    - {id: 2, machineType: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 7.5], features: [{id: 8, level: 1}]}
    - {id: 3, machineType: 7, kindFlags: 1, footprintSize: [2.5, 3.2, 7.5], features: [{id: 128, level: 1}]}
    - {id: 4, machineType: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 9.5], features: [{id: 8, level: 1}]}
    - {id: 5, machineType: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 7.5], features: [{id: 8, level: 1}]}
  startFleet:
    - {id: 1, position: [20, 32, 90]}
    - {id: 3, position: [40, 32, 90]}
    - {id: 4, position: [60, 32, 90]}
    - {id: 2, placement: 3}
)";

/// A job of two stages whose stand, 8 m square at (45, 32, 60) in the yard, is out in both.
constexpr std::string_view kStandJob = R"(
Mission:
  data: {name: stand_job, needsArea: false}
  stages: [S0, S1]
  zoneEnabled: true
  zone: .
MissionMachineSlot: {minValue: 0, size: 8, localPose: {position: [45, 32, 60]}}
children:
  - {name: S0, MissionStage: {data: {name: stage0}}}
  - {name: S1, MissionStage: {data: {name: stage1}}}
)";

class MissionMachineSlotTest : public CargoMissionTest {
protected:
    MissionMachineSlotTest() {
        Profile().SetEvoStage(1);
        fleet = Spawn(kFleet).GetComponent<FleetManager>();
        RunFrames(2);
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
        fleet->SetCurrentMachine(fleet->GetMachineInstance(3));
        WriteContent("missions/stand_job.prefab.yaml", kStandJob);
        mission = LoadMission("missions/stand_job");
        slot = mission->zone;
        slot->Attach(mission);
        slot->SetStageActive(0, true);
        RunFrames(2);
    }

    bool OnTheStand(std::int32_t id) {
        const Ref<Machine> machine = fleet->GetMachineInstance(id);
        if (!machine || !slot->GetZone()) {
            return false;
        }
        const Vector3 at = machine->GetBodyTransform().Position();
        return slot->GetZone()->ContainsPoint(at) && Vector3::Distance(at, slot->GetPosition()) < 2.0f;
    }

    Ref<FleetManager> fleet;
    Ref<Mission> mission;
    Ref<MissionMachineSlot> slot;
};

/// Only the company's excavators that fit the stand are offered, the one at the depot among them; the one picked
/// is brought onto the stand, from the yard or out of the depot, and a second pick hands it back instead: to the
/// depot, not out of the company.
TEST_F(MissionMachineSlotTest, ItOffersTheOwnedExcavatorsThatFitAndBringsThePickedOneOntoTheStand) {
    ASSERT_TRUE(slot->IsActive());
    slot->FindCandidates();
    std::vector<std::int32_t> offered = slot->GetCandidates();
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::int32_t>{1, 2})) << "no tipper, no excavator too long, none not owned";

    slot->AssignMachine(3);
    EXPECT_FALSE(slot->HasMachine()) << "a machine that does not fit is not taken";

    slot->AssignMachine(1);
    RunFrames(2);
    ASSERT_TRUE(slot->HasMachine());
    EXPECT_EQ(slot->GetMachine(), fleet->GetMachineInstance(1));
    EXPECT_TRUE(OnTheStand(1));

    slot->AssignMachine(2);
    RunFrames(2);
    EXPECT_FALSE(slot->HasMachine()) << "with a machine on the stand, a pick gives it back";
    EXPECT_EQ(fleet->GetMachineRecord(1)->state, MachineRecord::kAtDepot) << "to the depot, still the company's";

    slot->AssignMachine(2);
    RunFrames(3);
    ASSERT_TRUE(slot->HasMachine());
    EXPECT_TRUE(OnTheStand(2)) << "brought out of the depot onto the stand";
}

/// A load brings the job back with its machine where it was saved, on the stand, and the stand comes out again: it
/// takes that machine as its own, so that it can still be given back.
TEST_F(MissionMachineSlotTest, ComingOutWithAnExcavatorAlreadyOnItTheStandHoldsThatOne) {
    const Ref<Machine> excavator = fleet->GetMachineInstance(1);
    excavator->Teleport(7, Machine::kMove, slot->GetPosition(), slot->GetRotation());
    RunFrames(2);
    const Ref<Mission> restored = LoadMission("missions/stand_job");
    const Ref<MissionMachineSlot> again = restored->zone;
    again->Attach(restored);
    again->SetStageActive(0, true);
    EXPECT_EQ(again->GetMachine(), excavator);
}

/// The stand has a place menu of its own while it is out, whose entry is the mission machine's, and it leaves the
/// context menu with the stand.
TEST_F(MissionMachineSlotTest, WhileItIsOutTheStandHasAPlaceMenuThatOffersTheMissionMachine) {
    const Ref<LocationPanel> panel = slot->GetPanel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->GetLocation(), slot->GetZone());
    EXPECT_EQ(panel->GetLocation()->kind, LocationKind::MissionMachineStand);
    EXPECT_TRUE(panel->IsContextMenuAvailable());
    ASSERT_FALSE(panel->GetContextColliders().empty()) << "a tap on the stand finds it";
    bool called = false;
    *LocationPanel::missionMachineAction = Action([&called] { called = true; });
    const std::vector<ContextMenuEntry>& entries = panel->GetContextEntries();
    ASSERT_EQ(entries.size(), 1u);
    entries.front().action();
    EXPECT_TRUE(called);
    // Near its front rail the ray meets the yard's place first: the stand still answers.
    GameObject& yardBox = GameObject::Create("Yard Panel");
    yardBox.AddComponent<BoxCollider>().SetTrigger(true);
    yardBox.AddComponent<MeshFilter>();
    auto& yard = yardBox.AddComponent<LocationPanel>();
    yard.locationName = "CompanyYard";
    yard.Init();
    ASSERT_FALSE(yard.GetContextColliders().empty());
    *LocationPanel::hasLocationPage = Delegate<bool(const Location&)>([](const Location&) { return true; });
    *LocationPanel::openLocationPage = Delegate<void(const Location&)>([](const Location&) {});
    ASSERT_FALSE(yard.GetContextEntries().empty()) << "the yard offers its page";
    const std::vector<Ref<Collider>> hits{yard.GetContextColliders().front(), panel->GetContextColliders().front()};
    EXPECT_EQ(ContextMenu::PickProvider(hits).Get(), static_cast<IContextMenuProvider*>(panel.Get()));
    *LocationPanel::hasLocationPage = {};
    *LocationPanel::openLocationPage = {};
    *LocationPanel::missionMachineAction = {};

    slot->SetStageActive(1, false);
    EXPECT_FALSE(slot->GetPanel());
    EXPECT_TRUE(panel->IsTornDown());
}

} // namespace
} // namespace sitework::test
