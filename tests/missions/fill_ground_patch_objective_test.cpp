/*
 * Runs a small mission whose first stage is a patch of ground to fill, and follows it from half
 * full, through a save and a load, to the finished surface and the next stage. The fixture writes
 * the mission file and builds the patch template in code, and the test pours material by raising
 * the patch at its corners.
 */
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "ground/patches/deformable_ground.h"
#include "missions/data/mission_progress_record.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/fill_ground_patch_objective.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// One stage that asks for the patch to be filled, then one that waits.
constexpr std::string_view kFillMission = R"(name: Fill
Mission:
  data: {name: test_fill, needsArea: false, evoStages: [1]}
  stages: [Stage0, Stage1]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [Fill]}
    children:
      - name: Fill
        FillGroundPatchObjective: {data: {name: obj_fill, quantity: 1, unitPrice: 100}, patchOffset: [0, 0, 5]}
  - name: Stage1
    MissionStage: {data: {name: stage1}, topObjectives: [Wait]}
    children:
      - name: Wait
        PlaceholderObjective: {data: {name: obj_wait}}
)";

class FillGroundPatchObjectiveTest : public MissionTest {
protected:
    FillGroundPatchObjectiveTest() { WriteContent("missions/test_fill.prefab.yaml", kFillMission); }

    /// A template of one patch, a square of two triangles, with its finished surface.
    Ref<GameObject> MakeTemplate() {
        // The corners span one unit in x and z, and Fill relies on that layout. The finished
        // surface starts inactive beside the source mesh.
        GameObject& root = GameObject::Create("Patch Template");
        GameObject& patch = GameObject::Create("Patch", root.GetTransform());
        GameObject& source = GameObject::Create("Source", patch.GetTransform());
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
        mesh->SetTriangles(std::vector<int>{0, 2, 1, 1, 2, 3});
        source.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        DeformableGround& ground = patch.AddComponent<DeformableGround>();
        ground.sourceObject = source;
        ground.finishedObject = GameObject::Create("Finished", patch.GetTransform());
        ground.finishedObject->SetActive(false);
        return root;
    }

    // Leaves the mission loaded but not running: the caller starts the start routine on a fresh
    // one, or the restore routine with the saved record on the other.
    Ref<Mission> Load(bool fresh) {
        const Ref<Mission> mission = fresh ? LoadMission("missions/test_fill") : [] {
            const Ref<Mission> loaded =
                Instantiate(Resources::LoadPrefab("missions/test_fill"))->GetComponent<Mission>();
            EXPECT_TRUE(loaded->SetData(BakeDefinition("missions/test_fill")));
            return loaded;
        }();
        // The mission file names no template, so it is set here, before the caller starts a
        // routine that lays out the patch.
        Objective(mission)->patchTemplate = MakeTemplate();
        return mission;
    }

    static Ref<FillGroundPatchObjective> Objective(const Ref<Mission>& mission) {
        return mission->stages[0]->topObjectives.front().As<FillGroundPatchObjective>();
    }

    // The corners are the template's vertices moved by the mission's patchOffset of (0, 0, 5):
    // vertex (1, 0, 1) is poured at (1, 0, 6).
    static void Fill(DeformableGround& patch, float height) {
        for (const Vector3& corner : std::vector<Vector3>{{0, 0, 5}, {1, 0, 5}, {0, 0, 6}, {1, 0, 6}}) {
            patch.ApplyAt(corner, height);
        }
    }
};

TEST_F(FillGroundPatchObjectiveTest, APatchFilledPastTheThresholdFinishesIntoItsSurfaceAndSurvivesASave) {
    Ref<Mission> mission = Load(true);
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 3);
    Ref<FillGroundPatchObjective> fill = Objective(mission);
    ASSERT_EQ(fill->GetPatches().size(), 1u);
    Fill(*fill->GetPatches().front(), 0.075f);
    PlayFrames(mission, 1);
    // Completion is measured against the threshold, not a full patch: a fill of 0.5 against 0.9
    // gives about 0.556.
    EXPECT_NEAR(fill->GetRawCompletion(), 0.5f / 0.9f, 1e-5);

    // Quit and load: the same fill.
    const MissionProgressRecord saved = Quit(mission);
    mission = Load(false);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 3);
    // The objective must be fetched again, as the old one belongs to the mission that was quit.
    fill = Objective(mission);
    ASSERT_EQ(fill->GetPatches().size(), 1u);
    EXPECT_FLOAT_EQ(fill->GetPatches().front()->GetFillRatio(), 0.5f);

    // The same height again on top of the restored half takes the fill past 0.9.
    Fill(*fill->GetPatches().front(), 0.075f);
    // The frame limit lets a stage that never changes fail the check below instead of hanging the
    // test.
    for (int frame = 0; frame < 900 && mission->GetCurrentStageIndex() != 1; ++frame) {
        PlayFrames(mission, 1);
    }
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
    ASSERT_TRUE(fill->GetResultRoot());
    EXPECT_EQ(fill->GetResultRoot()->GetTransform().ChildCount(), 1) << "the finished surface stays";
    EXPECT_TRUE(fill->GetPatches().empty()) << "the measuring patch is gone";
}

} // namespace
} // namespace sitework::test
