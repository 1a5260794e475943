/*
 * Checks how a machine's mesh parts are hidden, loaded and merged. The first fixture takes single
 * parts through unloading and reloading, then feeds pieces with made-up counts to the batch
 * builder. The second spawns a whole parked machine, whose combiner starts merging during set-up
 * and finishes in a later frame, swapping the pieces' renderers for one mesh. Splitting, taking
 * the machine into play or destroying it must end that merge, whether it is still pending or
 * already built.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "machines/machine_fixture.h"
#include "machines/visual/machine_mesh_combiner.h"
#include "machines/visual/machine_mesh_part.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MachineMeshPartTest : public EngineTest {
protected:
    // Written before any part is spawned, because the mesh filter in SpawnPart names this path,
    // and a part with id 7 and mesh name cone builds the same path when it loads again.
    MachineMeshPartTest() { WriteContent("7/cone.model.yaml", "parts:\n  - box: [1, 1, 1]\n"); }

    // The fields are pasted between the braces of a YAML flow map, so several must be separated by
    // commas. Init is called here directly, so the part can be used without running a frame.
    MachineMeshPart& SpawnPart(std::string_view fields) {
        GameObject& object = Spawn(fmt::format("name: Part\nMeshFilter: {{mesh: 7/cone}}\nMeshRenderer: {{}}\n"
                                               "MachineMeshPart: {{{}}}\n",
                                               fields));
        MachineMeshPart& part = *object.GetComponent<MachineMeshPart>();
        part.Init();
        return part;
    }
};

TEST_F(MachineMeshPartTest, APartWithoutAMeshNameKeepsItsMeshWhenHidden) {
    MachineMeshPart& part = SpawnPart("partId: 7");
    // Holding the pointer lets the later checks compare identity: the filter must keep this very
    // mesh, not an equal one loaded afresh.
    const std::shared_ptr<Mesh> own = part.GetMeshFilter()->SharedMesh();
    ASSERT_TRUE(own);
    part.SetLoaded(false);
    EXPECT_FALSE(part.GetRenderer()->IsEnabled());
    EXPECT_EQ(part.GetMeshFilter()->SharedMesh(), own) << "nothing could load it again";
    part.SetLoaded(true);
    EXPECT_TRUE(part.GetRenderer()->IsEnabled());
    EXPECT_EQ(part.GetMeshFilter()->SharedMesh(), own);
}

TEST_F(MachineMeshPartTest, ANamedMeshIsGivenBackWhenHiddenAndLoadedAgainFromItsPath) {
    MachineMeshPart& part = SpawnPart("partId: 7, meshName: cone");
    EXPECT_EQ(part.MeshPath(), "7/cone");
    part.SetLoaded(false);
    EXPECT_FALSE(part.GetMeshFilter()->SharedMesh());
    // The hidden part has no mesh to offer, so the result is an instance with an empty mesh and a
    // logged error, not a failure.
    const CombineInstance none = part.GetCombineInstance(Matrix4x4::Identity());
    EXPECT_FALSE(none.mesh);
    EXPECT_FALSE(TakeErrors().empty()) << "combining a hidden part is reported";
    part.SetLoaded(true);
    ASSERT_TRUE(part.GetMeshFilter()->SharedMesh());
    // The fields gave no vertex count, so the part must have taken its count from the mesh itself.
    EXPECT_EQ(part.GetMeshFilter()->SharedMesh()->VertexCount(), part.VertexCount());
    part.GetTransform().SetPosition({0, 2, 0});
    // The part's origin goes to (0, 2, 0) through its own transform, and the matrix passed in adds
    // (1, 0, 0), which gives (1, 2, 0).
    const CombineInstance instance = part.GetCombineInstance(Matrix4x4::Translate({1, 0, 0}));
    EXPECT_EQ(instance.mesh, part.GetMeshFilter()->SharedMesh());
    EXPECT_TRUE(instance.transform.MultiplyPoint3x4(Vector3::Zero()) == Vector3(1, 2, 0));
}

TEST_F(MachineMeshPartTest, BatchesKeepSixteenBitIndicesAndFollowThePieceOrder) {
    struct Case {
        std::vector<std::pair<int, int>> counts; // vertices, indices of each piece
        std::vector<std::size_t> batchSizes;
    };
    // Two pieces of 30000 vertices make 60000 and share a batch; a third would make 90000 and
    // opens the next. In the last case 65535 + 1 = 65536 vertices is already one too many. The
    // index limit, 196605, is 3 × 65535. Either limit alone is enough to split.
    const Case cases[] = {
        {{{30000, 10}, {30000, 10}, {30000, 10}}, {2, 1}},
        {{{10, 196600}, {10, 5}}, {2}},    // 196605 indices still fit
        {{{10, 196600}, {10, 6}}, {1, 1}}, // 196606 do not
        {{{65535, 3}, {1, 3}}, {1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Ref<MachineMeshPart>> pieces;
        for (const auto& [vertices, indices] : c.counts) {
            // The counts come from the fields, so no mesh of that size has to be built.
            pieces.emplace_back(&SpawnPart(fmt::format("vertexCount: {}, indexCount: {}", vertices, indices)));
        }
        const MachineMeshCombiner::BatchList batches = MachineMeshCombiner::BuildBatches(pieces);
        // Batches are grouped by material, and the parts here name none, so they all land in one
        // group whose second member lists its batches.
        ASSERT_EQ(batches.size(), 1u) << "one material";
        std::vector<std::size_t> sizes;
        for (const MeshBatch& batch : batches.front().second) {
            sizes.push_back(batch.pieces.size());
        }
        EXPECT_EQ(sizes, c.batchSizes) << c.counts.front().first << ", " << c.counts.front().second;
    }
}

/// A parked machine of three parts drawn with one material.
class MachineMeshCombinerTest : public MachineTest {
protected:
    // A stands at the body's origin, B 2 along x and C 2 along z, so a merge that ignored their
    // places would show in its bounds. The body is kinematic and does not fall while frames run.
    static constexpr std::string_view kParked = R"(name: Parked
InertiaTunedMachine: {machineKind: 8, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}
MachineMeshCombiner: {}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - {name: A, MeshFilter: {mesh: models/props/traffic_cone}, MeshRenderer: {materials: [materials/lit]},
         MachineMeshPart: {}}
      - {name: B, position: [2, 0, 0], MeshFilter: {mesh: models/props/traffic_cone},
         MeshRenderer: {materials: [materials/lit]}, MachineMeshPart: {}}
      - {name: C, position: [0, 0, 2], MeshFilter: {mesh: models/props/traffic_cone},
         MeshRenderer: {materials: [materials/lit]}, MachineMeshPart: {}}
)";

    // The paths must match the names in kParked, as the result of Find is used unchecked. The
    // order is A, B, C, so index 0 is A.
    static std::vector<Ref<MeshRenderer>> PieceRenderers(Machine& machine) {
        std::vector<Ref<MeshRenderer>> renderers;
        for (std::string_view name : {"Body/A", "Body/B", "Body/C"}) {
            renderers.push_back(machine.GetTransform().Find(name)->GetGameObject().GetComponent<MeshRenderer>());
        }
        return renderers;
    }
};

TEST_F(MachineMeshCombinerTest, AMachineSetUpParkedIsDrawnAsOneMeshUntilTakenIntoPlay) {
    Machine& machine = SpawnMachine(kParked);
    auto& combiner = *machine.GetComponent<MachineMeshCombiner>();
    // Nobody has called StartCombine: set-up has already asked for the merge, which is still
    // pending until frames run.
    EXPECT_TRUE(combiner.IsCombining());
    RunFrames(2);
    ASSERT_TRUE(combiner.IsCombined());
    ASSERT_EQ(combiner.CombinedFilters().size(), 1u);
    const std::shared_ptr<Mesh>& merged = combiner.CombinedFilters().front()->SharedMesh();
    const int coneVertices =
        PieceRenderers(machine)[0]->GetGameObject().GetComponent<MeshFilter>()->SharedMesh()->VertexCount();
    EXPECT_EQ(merged->VertexCount(), coneVertices * 3);
    EXPECT_GT(merged->GetBounds().Size().x, 2.0f) << "in the body's space, the pieces where they stand";
    for (const Ref<MeshRenderer>& renderer : PieceRenderers(machine)) {
        EXPECT_FALSE(renderer->IsEnabled());
    }

    machine.Activate();
    // The combiner reports the split as soon as Activate returns; the renderers and the removed
    // child object are looked at one frame later.
    EXPECT_FALSE(combiner.IsCombined());
    RunFrames(1);
    for (const Ref<MeshRenderer>& renderer : PieceRenderers(machine)) {
        EXPECT_TRUE(renderer->IsEnabled());
        EXPECT_TRUE(renderer->GetGameObject().GetComponent<MeshFilter>()->SharedMesh())
            << "the pieces keep their meshes";
    }
    EXPECT_FALSE(machine.GetTransform().Find("Body/Combined Mesh"));
}

TEST_F(MachineMeshCombinerTest, ASplitInTheFrameOfTheStartBuildsNothing) {
    Machine& machine = SpawnMachine(kParked);
    auto& combiner = *machine.GetComponent<MachineMeshCombiner>();
    // The first Split drops the merge that set-up began, so the one under test is started by the
    // next line and cancelled before a frame can build it.
    combiner.Split();
    combiner.StartCombine();
    combiner.Split();
    // A merge left alone is finished after two frames, so finding nothing after the same wait
    // shows that it was cancelled and not merely late.
    RunFrames(2);
    EXPECT_FALSE(combiner.IsCombined());
    EXPECT_FALSE(combiner.IsCombining());
    EXPECT_TRUE(combiner.CombinedFilters().empty());
    for (const Ref<MeshRenderer>& renderer : PieceRenderers(machine)) {
        EXPECT_TRUE(renderer->IsEnabled());
    }
}

// A machine left and sent away in one frame, as the driven one sent to the depot from the fleet page: the merge that
// leaving it asked for is not built at the frame's end, when the machine's parts are already out of the highlight view.
TEST_F(MachineMeshCombinerTest, AMachineThatGoesInTheFrameItWasLeftBuildsNoMergedMesh) {
    Machine& machine = SpawnMachine(kParked);
    auto& combiner = *machine.GetComponent<MachineMeshCombiner>();
    combiner.Split();
    combiner.StartCombine();
    ASSERT_TRUE(combiner.IsCombining());
    // Called directly, so the machine's object stays in the scene and can still be searched for a
    // merged child at the end.
    combiner.OnMachineDestroyed();
    EXPECT_FALSE(combiner.IsCombining());
    // A request made after the destroy notice must be ignored too, or the frames below would build
    // the mesh.
    combiner.StartCombine();
    RunFrames(2);
    EXPECT_FALSE(combiner.IsCombined());
    EXPECT_TRUE(combiner.CombinedFilters().empty());
    EXPECT_FALSE(machine.GetTransform().Find("Body/Combined Mesh"));
}

} // namespace
} // namespace sitework::test
