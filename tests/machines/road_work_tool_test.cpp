/*
 * Sets a kinematic machine with a road work tool over a flat grid of 25 vertices and checks which
 * of them change state, what they cost the hopper and when the tool switches itself off. The
 * fixture builds the road, then SpawnPaver makes a machine and points the shared machine, vehicle
 * and hopper at it. Vertices change only once Init has laid out the area, ToggleWorking has
 * switched the tool on and a frame has run. Init also returns the volume one vertex takes, on
 * which the sums about material rest.
 */
#include "cargo/record_bytes.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "ground/work/work_area_mesh.h"
#include "machines/core/machine_record.h"
#include "machines/machine_fixture.h"
#include "machines/save/game_state_record.h"
#include "machines/save/machine_save_state.h"
#include "machines/tools/road_work_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sitework::test {
namespace {

/// A stand-in for the machine's hopper: it holds what the test gives it.
class TestHopper final : public Behaviour, public IMaterialContainer {
public:
    // Written directly by the tests, without a check against the capacity of 10.
    double volume = 0;

    double GetVolume() const override { return volume; }
    void SetVolume(double value) override { volume = value; }
    float GetCapacity() const override { return 10; }
    // Half full is 5 / 10 = 0.5. The 10 stands in GetCapacity and SetFillRatio too, so the three
    // have to change together.
    float GetFillRatio() const override { return static_cast<float>(volume) / 10; }
    void SetFillRatio(float ratio) override { volume = ratio * 10.0; }
    // The refill test counts on this unit: a short hopper is brought to 1.0 before the tool pays
    // on.
    float GetVolumeUnit() const override { return 1; }
    int GetLoadState() const override { return 2; }
    bool ShowsIndicator() const override { return false; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    static void DescribeFields(FieldTable<TestHopper>& fields) { fields.Inherit<Behaviour>(); }
};
SITEWORK_COMPONENT(TestHopper);

/// A road of 5 x 5 vertices, 1 m apart, on layer 2 at the height of the machine's body, and a machine whose tool
/// works a 3 m square in front of it (x and z 0.5 to 3.5 from the body: the nine vertices 1..3 x 1..3 that are not
/// on the edge).
class RoadWorkToolTest : public MachineTest {
protected:
    RoadWorkToolTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        GameObject& road = Spawn(R"(name: Road
layer: 2
MeshFilter: {}
BoxCollider: {size: [4, 0.2, 4], center: [2, -0.1, 2], isTrigger: true}
WorkAreaMesh: {layerThickness: 0.05})");
        auto grid = std::make_shared<Mesh>();
        std::vector<Vector3> vertices;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Stored row by row, so the vertex at x = col, z = row has the index row * 5 +
                // col; the tests look up vertex 12, which is row 2, column 2, the middle of the
                // road.
                vertices.emplace_back(static_cast<float>(col), 0.0f, static_cast<float>(row));
            }
        }
        grid->SetVertices(vertices);
        std::vector<int> triangles;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                const int a = row * 5 + col;
                // Two triangles fill each cell, both wound the same way. For the first cell a = 0,
                // which gives 0, 5, 1 and 1, 5, 6.
                triangles.insert(triangles.end(), {a, a + 5, a + 1, a + 1, a + 5, a + 6});
            }
        }
        grid->SetTriangles(triangles);
        // The mesh is set after the road's components exist, but before a test calls Init, which
        // lays out the area from these vertices.
        road.GetComponent<MeshFilter>()->SetMesh(grid);
        area = road.GetComponent<WorkAreaMesh>();
    }

    // The extra text lands among the fields of RoadWorkTool, so each line in it needs ten spaces
    // of indent to stay at their level. Each call points machine, vehicle and hopper at the newest
    // paver; after a Destroy they must not be used until the next call. The body is kinematic and
    // stays put, so the same nine vertices lie under the screed in every frame.
    RoadWorkTool& SpawnPaver(std::string_view extra = "", MachineSaveState* saved = nullptr) {
        Machine& spawned = SpawnMachine(fmt::format(R"(name: Paver
InertiaTunedMachine: {{machineKind: 2, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}}
children:
  - name: Body
    position: [0, 0.5, 0]
    Rigidbody: {{mass: 40, isKinematic: true}}
    HeldBackVehicle: {{stateMask: 7, id: 1, order: 0}}
    children:
      - {{name: Bounds, layer: 17, BoxCollider: {{size: [1, 1, 1], isTrigger: true}}}}
      - name: Hopper
        TestHopper: {{}}
      - name: Screed
        RoadWorkTool:
          stateMask: 6
          groundMask: [2]
          nozzlePoints: [[0.5, 0, 0.5], [3.5, 0, 0.5], [3.5, 0, 3.5], [0.5, 0, 3.5]]
{}
)",
                                                    extra),
                                        saved);
        spawned.Activate();
        spawned.SetState(Machine::kWorking);
        EXPECT_EQ(spawned.GetState(), Machine::kWorking) << "at work, as it comes or as it was saved";
        machine = &spawned;
        vehicle = &PartOf<HeldBackVehicle>(spawned, "Body");
        hopper = &PartOf<TestHopper>(spawned, "Body/Hopper");
        return PartOf<RoadWorkTool>(spawned, "Body/Screed");
    }

    Ref<WorkAreaMesh> area;
    Machine* machine = nullptr;
    HeldBackVehicle* vehicle = nullptr;
    TestHopper* hopper = nullptr;
};

TEST_F(RoadWorkToolTest, WorkingPavesTheVerticesUnderTheScreedAndLimitsTheSpeed) {
    RoadWorkTool& tool = SpawnPaver();
    RunFrames(1);
    EXPECT_EQ(area->GetDoneCount(), 0) << "the area is not laid out yet";
    // The tool is still off here, so the frame that follows shows that a laid out area alone is
    // not enough.
    area->Init(std::nullopt);
    RunFrames(1);
    EXPECT_EQ(area->GetDoneCount(), 0) << "switched off, it drives over the road";

    tool.ToggleWorking(false);
    // The limit holds as soon as the tool is switched on, before a frame has run.
    EXPECT_FLOAT_EQ(machine->GetSpeedLimit(), 6.0f);
    RunFrames(1);
    EXPECT_EQ(tool.GetFoundArea(), area);
    // One entry for each nozzle point: all four corners, from 0.5 to 3.5, lie over the road's
    // collider, which spans 0 to 4.
    EXPECT_EQ(tool.GetNozzleHits(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(area->GetDoneCount(), 9) << "the vertices inside the screed's polygon, none outside";
    // Vertex 0 is the road's corner, outside the polygon, and keeps the state 2 it started with;
    // vertex 12 in the middle has gone on to 3.
    EXPECT_EQ(area->GetStates()[0], 2);
    EXPECT_EQ(area->GetStates()[12], 3);
    RunFrames(1);
    EXPECT_EQ(area->GetDoneCount(), 9) << "a paved vertex is not paved twice";

    tool.ToggleWorking(false);
    EXPECT_FALSE(tool.IsWorking());
    EXPECT_FLOAT_EQ(machine->GetSpeedLimit(), 0.0f) << "no limit once off";
}

TEST_F(RoadWorkToolTest, ReversingStopsTheWorkUnlessTheToolAllowsIt) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        RoadWorkTool& tool = SpawnPaver(allowed ? "          allowReverse: true" : "");
        area->Init(std::nullopt);
        tool.ToggleWorking(false);
        // Set after the tool is switched on, so the tool has to notice it in its own tick. The
        // count of 0 shows that it stops before it paves anything in that frame.
        vehicle->reversing = true;
        RunFrames(1);
        EXPECT_EQ(tool.IsWorking(), allowed);
        EXPECT_EQ(area->GetDoneCount(), allowed ? 9 : 0);
        Destroy(&machine->GetGameObject());
        // Lets the destroyed paver go before the next pass spawns another on the same spot.
        RunFrames(1);
    }
}

TEST_F(RoadWorkToolTest, TheSourcePaysForEachVertexAndTheWorkStopsWhenItRunsLow) {
    // With 0.025 m of layer over 16 square metres and 25 vertices, each takes 0.0448 / 25 = 0.001792 m3.
    RoadWorkTool& tool = SpawnPaver("          materialSourceObject: ../Hopper");
    // Has to come before Init, which works out the volume for one vertex from the thickness.
    area->layerThickness = 0.025f;
    const float perVertex = area->Init(std::nullopt);
    ASSERT_NEAR(perVertex, 0.001792f, 1e-6f);
    // This is 0.1 + 0.00448 = 0.10448. Nine vertices cost 0.016128 and leave 0.088352, below the
    // minimum of 0.1: the minimum is compared at the start of a frame, not before each vertex.
    hopper->volume = 0.1 + 2.5 * perVertex;
    tool.minimumMaterial = 0.1f;
    tool.ToggleWorking(false);
    RunFrames(1);
    EXPECT_EQ(area->GetDoneCount(), 9) << "above the minimum, the hopper pays for all nine";
    EXPECT_NEAR(hopper->volume, 0.1 + 2.5 * perVertex - 9 * perVertex, 1e-6);
    EXPECT_TRUE(tool.IsWorking());
    RunFrames(1);
    EXPECT_FALSE(tool.IsWorking()) << "below the minimum it switches itself off";

    // A short source pays for what it can: the rest of the polygon waits.
    tool.minimumMaterial = 0;
    // The area is laid out afresh, otherwise the nine vertices paved above would have nothing left
    // to take.
    area->ResetAndShow(2);
    area->Init(std::nullopt);
    hopper->volume = 2.5 * perVertex;
    tool.ToggleWorking(false);
    RunFrames(1);
    // Two vertices use up 2 of the 2.5 shares; the half share left cannot pay for a third and
    // stays in the hopper.
    EXPECT_EQ(area->GetDoneCount(), 2);
    EXPECT_NEAR(hopper->volume, 0.5 * perVertex, 1e-6);
}

TEST_F(RoadWorkToolTest, AShortSourceWithRefillSkipsTheVertexItCannotPayForAndWorksOnFromAFullUnit) {
    RoadWorkTool& tool = SpawnPaver("          materialSourceObject: ../Hopper\n          refillWhenShort: true");
    area->layerThickness = 0.025f;
    const float perVertex = area->Init(std::nullopt);
    tool.minimumMaterial = 0;
    hopper->volume = 2.5 * perVertex;
    tool.ToggleWorking(false);
    RunFrames(1);
    EXPECT_EQ(area->GetDoneCount(), 8) << "two paid from the hopper, the third skipped, six from the refill";
    // The refill sets the hopper to one unit and does not add to the half share left in it: 1.0 -
    // 6 * 0.001792 = 0.989248.
    EXPECT_NEAR(hopper->volume, 1.0 - 6 * perVertex, 1e-6);
}

TEST_F(RoadWorkToolTest, ASpreadingToolCollectsWhatItSpreadsUpToItsCapacity) {
    RoadWorkTool& tool = SpawnPaver("          targetState: 2\n          fillCapacity: 0.02");
    // The vertices would otherwise start at 2, the very state this tool gives. Starting them at 1
    // makes the 2 read below a real change.
    area->initialState = 1;
    const float perVertex = area->Init(std::nullopt);
    tool.ToggleWorking(false);
    RunFrames(1);
    EXPECT_EQ(area->GetStates()[12], 2);
    ASSERT_GT(perVertex * 9, 0.02f);
    EXPECT_FLOAT_EQ(tool.GetCollectedFill(), 0.02f) << "nine vertices' worth, held at the capacity";
    // The ratio is taken of the constant kCollectedCapacity, not of the fillCapacity that stopped
    // the collecting.
    EXPECT_FLOAT_EQ(tool.GetFillRatio(), 0.02f / RoadWorkTool::kCollectedCapacity);
}

/// Saved through the record's bytes while it paves, the paver comes back with its screed on, held to the working
/// speed, and paves on where it is driven; a record from before the tool kept its switch brings it back off.
TEST_F(RoadWorkToolTest, ASaveMidWorkComesBackWorking) {
    RoadWorkTool& tool = SpawnPaver("          id: 3");
    area->Init(std::nullopt);
    tool.ToggleWorking(false);
    RunFrames(1);
    ASSERT_EQ(area->GetDoneCount(), 9);
    machine->SaveToRecord();
    // A machine in play, as the company's save keeps it.
    machine->GetRecord()->saveRecord.state = MachineRecord::kInUse;
    // Reading the bytes back gives a record of its own, which is still there once the machine is
    // destroyed.
    MachineSaveState loaded = ReadBack<MachineSaveState>(BytesOf(machine->GetRecord()->saveRecord));
    Destroy(machine->GetGameObject());
    RunFrames(1);

    // Init clears the paved vertices, so the nine counted below are the work of the restored tool.
    area->Init(std::nullopt);
    RoadWorkTool& again = SpawnPaver("          id: 3", &loaded);
    EXPECT_TRUE(again.IsWorking());
    RunFrames(1);
    EXPECT_EQ(area->GetDoneCount(), 9) << "it paves on without being switched on again";
    EXPECT_FLOAT_EQ(machine->GetSpeedLimit(), 6.0f) << "at the working speed";

    // The plain record of an older save.
    auto plain = std::make_shared<GameStateRecord>();
    // Stored under the tool's own id, so it is found for the screed but carries no switch to
    // restore.
    plain->id = 3;
    loaded.partStates.Clear();
    loaded.partStates.Add(3, plain);
    Destroy(machine->GetGameObject());
    RunFrames(1);
    area->Init(std::nullopt);
    RoadWorkTool& older = SpawnPaver("          id: 3", &loaded);
    RunFrames(1);
    EXPECT_FALSE(older.IsWorking());
    EXPECT_EQ(area->GetDoneCount(), 0);
    // A record without the switch is accepted quietly; it is not reported as an error.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(RoadWorkToolTest, TheToolKindFollowsTheStateItGives) {
    RoadWorkTool& tool = SpawnPaver();
    // The kind is worked out from targetState at each call, so changing the field on a spawned
    // tool is enough. State 7 shows that a value other than 1 and 2 can fall back to paving.
    for (const auto& [state, kind] : {std::pair{1, RoadWorkTool::kMilling}, std::pair{2, RoadWorkTool::kSpreading},
                                      std::pair{3, RoadWorkTool::kPaving}, std::pair{7, RoadWorkTool::kPaving}}) {
        tool.targetState = state;
        EXPECT_EQ(tool.GetToolKind(), kind) << state;
    }
    EXPECT_TRUE(tool.IsStowReady()) << "a tool without stow parts is always ready";
    EXPECT_FALSE(tool.HasStowParts());
}

} // namespace
} // namespace sitework::test
