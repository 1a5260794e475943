/*
 * Plays two small missions written as prefab text and checks what their spawn and remove steps
 * leave in the world. Each test writes its text as content, loads it, runs the start routine and
 * plays some frames so that the first stage's steps can act. The results are then looked up in two
 * places: the mission finds objects by the keys in the text, and the cargo manager finds pieces by
 * their ids. The first test also moves on to a second stage to see what is taken away, the second
 * looks at the meshes of the props.
 */
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/resources.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_stage.h"
#include "missions/steps/spawn_objects_step.h"
#include "world/streaming/prop_colour_variation.h"
#include "world/streaming/prop_tint_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sitework::test {
namespace {

/// Stage 0 sets out a cone and a pallet from its prefab (a missing prop between them) for the mission, and a pallet
/// of mission cargo that goes with the stage; stage 1 takes the cone and the first pallet away by their keys.
constexpr std::string_view kObjectsMission = R"(name: Objects
Mission:
  data: {name: test_objects, needsArea: false, evoStages: [1]}
  stages: [Stage0, Stage1]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [Wait]}
    children:
      - name: Wait
        PlaceholderObjective: {data: {name: obj_wait}, startSteps: [Cones, Pallet]}
        children:
          - name: Cones
            SpawnObjectsStep:
              identifier: step_cones
              worldCoordinates: true
              removeMode: MissionEnd
              resourceNames: [missions/props/traffic_cone, missions/props/no_such_prop, cargo/block_pallet]
              keys: [cone_a, missing, pallet_prop]
              positions: [[0, 32, 0], [1, 32, 0], [2, 32, 0]]
              rotations: [[0, 0, 0], [0, 0, 0], [0, 0, 0]]
          - name: Pallet
            SpawnObjectsStep:
              identifier: step_pallet
              asCargo: true
              worldCoordinates: true
              resourceNames: [cargo/BlockPallet]
              keys: [test_objects_pallet]
              positions: [[5, 32, 0]]
              rotations: [[0, 0, 0]]
  - name: Stage1
    MissionStage: {data: {name: stage1}, topObjectives: [Take]}
    children:
      - name: Take
        PlaceholderObjective: {data: {name: obj_take}, startSteps: [Remove]}
        children:
          - name: Remove
            RemoveObjectsStep: {identifier: step_remove, keys: [cone_a, pallet_prop]}
)";

using MissionObjectStepsTest = CargoMissionTest;

TEST_F(MissionObjectStepsTest, PropsGoWithTheStageAndCargoWithItsKeyThroughTheCargoManager) {
    WriteContent("missions/test_objects.prefab.yaml", kObjectsMission);
    const Ref<Mission> mission = LoadMission("missions/test_objects");
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    // The steps run as part of the mission's play, so nothing can be looked up by key until some
    // frames have passed.
    PlayFrames(mission, 8);
    const Ref<GameObject> cone = mission->FindObject("cone_a");
    const Ref<GameObject> prop = mission->FindObject("pallet_prop");
    EXPECT_TRUE(cone);
    ASSERT_TRUE(prop);
    // A pallet set out as a prop is found in the mission by its key, but the cargo manager wants
    // the id from its component. The id is copied now because the object is gone by the time it is
    // looked up again.
    const std::string propId = prop->GetComponent<CargoComponent>()->id;
    EXPECT_TRUE(cargo->FindPiece(propId)) << "a cargo prefab becomes a managed piece";
    // Names, keys and positions are matched by index. The gap in the middle leaves its own key
    // empty and does not shift the pallet behind it, which was found above under the third key.
    EXPECT_FALSE(mission->FindObject("missing"));
    EXPECT_TRUE(TakeErrors().empty()) << "a missing prop is only noted";
    // A piece spawned with asCargo uses the step's key as its id in the cargo manager, and its
    // record names the step that made it.
    const Ref<CargoInstance> pallet = cargo->FindPiece("test_objects_pallet");
    ASSERT_TRUE(pallet);
    EXPECT_EQ(pallet->record.stepId, "step_pallet");

    // Spawning again under the same key moves the piece: there is still one.
    const Ref<SpawnObjectsStep> step =
        mission->stages[0]->GetAllObjectives().front()->startSteps[1].As<SpawnObjectsStep>();
    // The step still has one resource, one key and one rotation, so the new list must hold exactly
    // one position to match them.
    step->positions = {{8, 32, 0}};
    // No frame is played before the checks below, so the step has to move the piece as soon as the
    // coroutine starts.
    step->StartCoroutine(step->Execute());
    // The two are the pallet set out as a prop and the mission cargo; a second copy under the same
    // key would make three.
    EXPECT_EQ(cargo->PieceCount(), 2u);
    EXPECT_TRUE(cargo->FindPiece("test_objects_pallet")->GetPosition() == Vector3(8, 32, 0));

    // The test finishes the first stage's only top objective by hand, which lets the mission go on
    // to the next stage.
    mission->stages[0]->GetAllObjectives().front()->CompleteNow();
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 1; });
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    PlayFrames(mission, 6); // the next stage's step runs
    EXPECT_FALSE(cargo->FindPiece("test_objects_pallet")) << "the stage took its cargo along";
    // The cone was spawned with removeMode MissionEnd, so the change of stage alone would have
    // left it standing: it goes because the remove step in stage 1 names its key. The reference
    // held since stage 0 turns false once the object is destroyed.
    EXPECT_FALSE(cone);
    EXPECT_FALSE(cargo->FindPiece(propId)) << "the pallet left the cargo manager with its object";
    // The stage cleared one piece and the remove step the other, so none may be left over.
    EXPECT_EQ(cargo->PieceCount(), 0u);
}

/// Three skips and a cone set out by one step.
constexpr std::string_view kSkipsMission = R"(name: Skips
Mission:
  data: {name: test_skips, needsArea: false, evoStages: [1]}
  stages: [Stage0]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [Wait]}
    children:
      - name: Wait
        PlaceholderObjective: {data: {name: obj_wait}, startSteps: [Skips]}
        children:
          - name: Skips
            SpawnObjectsStep:
              identifier: step_skips
              worldCoordinates: true
              removeMode: MissionEnd
              resourceNames: [missions/props/site_skip, missions/props/site_skip, missions/props/site_skip,
                              missions/props/traffic_cone]
              keys: [skip_a, skip_b, skip_c, cone]
              positions: [[0, 32, 0], [5, 32, 0], [10, 32, 2], [15, 32, 0]]
              rotations: [[0, 0, 0], [0, 0, 0], [0, 90, 0], [0, 0, 0]]
)";

/// The distinct vertex colours of a mesh, in the order first met.
std::vector<Color32> ColoursOf(const Mesh& mesh) {
    // The search is linear, which is fine for the few colours a prop has. Colours met as A, A, B,
    // A give A, B, and a mesh without vertex colours gives an empty list.
    std::vector<Color32> colours;
    for (const Color32& colour : mesh.Colors32()) {
        if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
            colours.push_back(colour);
        }
    }
    return colours;
}

TEST_F(MissionObjectStepsTest, ASkipIsSetDownAtItsPlacePaintedOneColourOfThePalette) {
    WriteContent("missions/test_skips.prefab.yaml", kSkipsMission);
    const Ref<Mission> mission = LoadMission("missions/test_skips");
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 8);

    // Load returns the same shared mesh for the same path, which is what gives the pointer
    // comparisons below their meaning.
    const std::shared_ptr<Mesh> model = Resources::Load<Mesh>("models/props/site_skip");
    ASSERT_TRUE(model);
    const std::vector<Color32> modelColours = ColoursOf(*model);
    ASSERT_EQ(modelColours.size(), 1u) << "the hopper is one paint";
    for (const char* key : {"skip_a", "skip_b", "skip_c"}) {
        // Adds the key to any failure message inside the loop, since the checks are the same for
        // all three skips.
        SCOPED_TRACE(key);
        const Ref<GameObject> skip = mission->FindObject(key);
        ASSERT_TRUE(skip);
        const Ref<PropColourVariation> variation = skip->GetComponent<PropColourVariation>();
        ASSERT_TRUE(variation);
        EXPECT_TRUE(variation->PlacedPosition() == skip->GetTransform().Position()) << "placed through its variation";
        const Ref<MeshFilter> body = skip->GetTransform().Find("Body")->GetComponent<MeshFilter>();
        const std::vector<Color32> colours = ColoursOf(*body->SharedMesh());
        // This has to stop the test on failure, because the next check reads the first colour and
        // an empty list has none.
        ASSERT_EQ(colours.size(), 1u) << "every vertex of the hopper takes the one colour";
        // Any colour of the palette will do. Which one a skip gets is left open, and two skips may
        // share one.
        EXPECT_NE(std::find(kPropTintPalette.begin(), kPropTintPalette.end(), colours.front()), kPropTintPalette.end());
        EXPECT_NE(body->SharedMesh(), model) << "the skip paints a mesh of its own";
        const Ref<MeshFilter> fittings = skip->GetTransform().Find("Fittings")->GetComponent<MeshFilter>();
        // The fittings still point at the shared mesh itself, unlike the body: only the part that
        // is painted gets its own copy.
        EXPECT_EQ(fittings->SharedMesh(), Resources::Load<Mesh>("models/props/site_skip_fittings"))
            << "the skids and lugs stay bare steel";
    }
    // This skip is also turned by 90 degrees and stands off the row at z 2, so it shows that the
    // rotation does not shift its place.
    EXPECT_TRUE(mission->FindObject("skip_c")->GetTransform().Position() == Vector3(10, 32, 2));
    EXPECT_EQ(ColoursOf(*model), modelColours) << "the model that every skip is made from keeps its paint";
    const Ref<GameObject> cone = mission->FindObject("cone");
    EXPECT_FALSE(cone->GetComponent<PropColourVariation>());
    const Ref<MeshFilter> coneModel = cone->GetTransform().Find("Model")->GetComponent<MeshFilter>();
    // The cone comes from the same step as the skips, so what sets it apart is the missing
    // component and not the way it was spawned.
    EXPECT_EQ(ColoursOf(*coneModel->SharedMesh()).size(), 3u) << "a prop without a variation keeps its own colours";
}

} // namespace
} // namespace sitework::test
