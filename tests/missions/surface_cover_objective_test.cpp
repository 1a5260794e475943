/*
 * Plays a small paving mission, written as inline prefab text, through start, save, restore and
 * completion, and checks the share its objective reports and the objects it makes and takes away.
 * The fixture writes the model, the prefabs and the mission as content; a test then loads the
 * mission and starts the start or restore routine itself. Playing frames lets those routines
 * advance, after which the test reaches the road through the objective of the first stage and
 * moves its vertices by hand in place of a machine.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/core/managed_behaviour.h"
#include "ground/work/work_area_mesh.h"
#include "locations/core/location_manager.h"
#include "missions/data/mission_progress_record.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/surface_cover_objective.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace sitework::test {
namespace {

/// A 4 x 4 m stretch of road, 5 x 5 vertices of which the inner 9 move, and its finished surface.
constexpr std::string_view kRoadModel = R"(parts:
  - grid: {size: [4, 4], cells: [4, 4]}
)";
constexpr std::string_view kRoadArea = R"(name: Road Area
layer: 2
MeshFilter: {mesh: models/test_road}
MeshRenderer: {materials: [materials/lit]}
BoxCollider: {size: [4, 0.2, 4], center: [0, -0.1, 0], isTrigger: true}
PlaceProbe: {}
)";
constexpr std::string_view kFinishedRoad = R"(name: Finished Road
BoxCollider: {size: [4, 0.2, 4], center: [0, -0.1, 0]}
)";

/// One stage that has the road paved, then one that waits; a second mission whose road is one that is never found.
constexpr std::string_view kPaveMission = R"(name: Pave
Mission:
  data: {name: test_pave, needsArea: false, evoStages: [1]}
  stages: [Stage0, Stage1]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [Pave]}
    children:
      - name: Pave
        SurfaceCoverObjective:
          data: {name: obj_pave, quantity: 1, unitPrice: 100}
          objectPath: missions/test_road_area
          finishedPath: missions/test_finished_road
          objectKey: test_road
          toolKind: 2
          objectOffset: [0, 0, 5]
          points: [[-2, 0, 3], [2, 0, 3], [2, 0, 7], [-2, 0, 7]]
  - name: Stage1
    MissionStage: {data: {name: stage1}, topObjectives: [Wait]}
    children:
      - name: Wait
        PlaceholderObjective: {data: {name: obj_wait}}
)";

/// Notes where its object stands as it comes into the world, as the town's traffic blocker on a road area does.
class PlaceProbe final : public ManagedBehaviour {
public:
    // Empty until the object is enabled, so a probe that was not enabled differs from one enabled
    // at the origin.
    std::optional<Vector3> enabledAt;

    static void DescribeFields(FieldTable<PlaceProbe>& fields) { fields.Inherit<ManagedBehaviour>(); }

protected:
    void OnEnable() override {
        ManagedBehaviour::OnEnable();
        // Read during the enabling itself: a road made at the origin and moved afterwards would
        // leave (0, 0, 0) here, though its position looks right later.
        enabledAt = GetTransform().Position();
    }
};
SITEWORK_COMPONENT(PlaceProbe);

class SurfaceCoverObjectiveTest : public MissionTest {
protected:
    // The content is written before a test calls Load, so a test can still replace one of these
    // entries in its body, as the one with the box model does.
    SurfaceCoverObjectiveTest() {
        Spawn("LocationManager: {}");
        WriteContent("models/test_road.model.yaml", kRoadModel);
        WriteContent("missions/test_road_area.prefab.yaml", kRoadArea);
        WriteContent("missions/test_finished_road.prefab.yaml", kFinishedRoad);
        WriteContent("missions/test_pave.prefab.yaml", kPaveMission);
    }

    // Neither branch starts the mission. With `fresh` false the prefab is instantiated and given
    // its definition by hand, ready for a restore routine instead of a start routine.
    Ref<Mission> Load(bool fresh) {
        if (fresh) {
            return LoadMission("missions/test_pave");
        }
        const Ref<Mission> loaded = Instantiate(Resources::LoadPrefab("missions/test_pave"))->GetComponent<Mission>();
        EXPECT_TRUE(loaded->SetData(BakeDefinition("missions/test_pave")));
        return loaded;
    }

    // Looks the objective up anew at each call; after a load the test must call it again, since
    // the earlier reference belongs to the mission that was quit.
    static Ref<SurfaceCoverObjective> Objective(const Ref<Mission>& mission) {
        return mission->stages[0]->topObjectives.front().As<SurfaceCoverObjective>();
    }
};

TEST_F(SurfaceCoverObjectiveTest, ThePavedShareCountsAndTheRoadComesBackFromASaveAsItWasLeft) {
    Ref<Mission> mission = Load(true);
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 3);
    Ref<SurfaceCoverObjective> pave = Objective(mission);
    Ref<WorkAreaMesh> road = pave->GetCoverage();
    ASSERT_TRUE(road);
    EXPECT_TRUE(road->IsPrepared());
    EXPECT_EQ(road->GetTransform().Position(), (Vector3{0, 0, 5})) << "laid at the objective's offset";
    const Ref<PlaceProbe> probe = road->GetComponent<PlaceProbe>();
    ASSERT_TRUE(probe && probe->enabledAt);
    EXPECT_EQ(*probe->enabledAt, (Vector3{0, 0, 5})) << "and made there, so that it closes the road where it lies";
    EXPECT_EQ(mission->FindObject("test_road"), pave->GetWorkObject());

    EXPECT_EQ(pave->GetRequiredFeatures(),
              (std::vector<MachineRequirement>{{SurfaceCoverObjective::kPaveFeature, 1, 0}}));

    // Nine of the 25 vertices paved, and two of the paved ones milled again: 7 / 25 done, of the 0.9 asked.
    for (const int vertex : {6, 7, 8, 11, 12, 13, 16, 17, 18}) {
        // These are the middle 3 x 3 of the 5 x 5 grid: 1 * 5 + 1 = 6 up to 3 * 5 + 3 = 18. A
        // refused move would falsify the share worked out below, so it stops the test.
        ASSERT_TRUE(road->SetVertexState(vertex, 3));
    }
    ASSERT_TRUE(road->SetVertexState(6, 1));
    ASSERT_TRUE(road->SetVertexState(7, 1));
    PlayFrames(mission, 1);
    // 7 / 25 is 0.28, and 0.28 / 0.9 is about 0.311: the share is measured against the threshold,
    // so the objective is full at 0.9 of the surface.
    EXPECT_NEAR(pave->GetRawCompletion(), (7.0f / 25.0f) / 0.9f, 1e-5f);
    // Held by value, because `road` is pointed at the restored surface before the two are
    // compared.
    const std::vector<std::int32_t> states = road->GetStates();

    // Quit and load: the same road, milled stretches too.
    const MissionProgressRecord saved = Quit(mission);
    mission = Load(false);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 3);
    pave = Objective(mission);
    road = pave->GetCoverage();
    ASSERT_TRUE(road);
    EXPECT_EQ(road->GetStates(), states);
    EXPECT_NEAR(pave->GetRawCompletion(), (7.0f / 25.0f) / 0.9f, 1e-5f);
    ASSERT_TRUE(pave->GetArea());
    // Copied while the area exists; the last check looks for this name once the area should be
    // gone.
    const std::string areaName = pave->GetArea()->name;

    // Paved all over, the road gives way to the finished one, which stays until the stage is over.
    for (int vertex = 0; vertex < 25; ++vertex) {
        // The vertices now stand in different states (6 milled, 8 paved, 0 untouched), so each is
        // led through 1, 2 and 3, and the result of a single move is not checked.
        road->SetVertexState(vertex, 1);
        road->SetVertexState(vertex, 2);
        road->SetVertexState(vertex, 3);
    }
    // Stops as soon as the second stage begins. The limit of 900 frames turns a stage that does
    // not end into a failed check instead of an endless loop.
    for (int frame = 0; frame < 900 && mission->GetCurrentStageIndex() != 1; ++frame) {
        PlayFrames(mission, 1);
    }
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
    EXPECT_FALSE(pave->GetWorkObject()) << "the work area is gone";
    EXPECT_FALSE(pave->GetFinishedObject()) << "taken away with its stage";
    EXPECT_FALSE(LocationManager::Instance()->FindLocation(areaName)) << "and so is the area around it";
}

TEST_F(SurfaceCoverObjectiveTest, AnAreaWithoutVerticesOrAThresholdOfNoneGivesNoProgressRatherThanNaN) {
    // Replaces the grid that the constructor wrote, so it has to come before Load.
    WriteContent("models/test_road.model.yaml", R"(parts:
  - box: [1, 1, 1]
)");
    Ref<Mission> mission = Load(true);
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 3);
    const Ref<SurfaceCoverObjective> pave = Objective(mission);
    ASSERT_TRUE(pave->GetCoverage());
    // The threshold is a divisor of the completion, and 0 / 0 in floating point is NaN. The frame
    // played next gives the objective a chance to evaluate with the new value.
    pave->completionThreshold = 0;
    PlayFrames(mission, 1);
    EXPECT_FALSE(std::isnan(pave->GetRawCompletion()));
    EXPECT_EQ(pave->GetRawCompletion(), 0.0f);
}

TEST_F(SurfaceCoverObjectiveTest, AStageEndedBeforeTheObjectiveBeganTakesAwayOnlyWhatWasMade) {
    Ref<Mission> mission = Load(true);
    // No frame is played between this and the end of the stage, which is what keeps the objective
    // from having activated.
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    // Ended at once, before the objective activated: its end has no area, road or finished road to remove.
    mission->EndCurrentStage();
    PlayFrames(mission, 3);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
    // The first stage's objective can still be asked after its stage is over, as the mission keeps
    // it in its list of stages.
    EXPECT_FALSE(Objective(mission)->GetArea());
}

} // namespace
} // namespace sitework::test
