#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/machine_fixture.h"
#include "machines/save/machine_save_state.h"
#include "machines/tools/digging_tool.h"
#include "machines/tools/tool_load_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace sitework::test {
namespace {

/// A tool whose edge points up its y axis, a fill box above its teeth and a cut box below them, on a kinematic body
/// that the test moves, over one flat tile of soil at 10 m.
class DiggingToolTest : public MachineTest {
protected:
    static constexpr float kGround = 10.0f;
    static constexpr float kCellArea = GroundTileTable::kCellSize * GroundTileTable::kCellSize;

    DiggingToolTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("GroundRenderer: {priority: 2, colliderLayer: 15, groundTypes: [{id: 1}, {id: 3}]}");
        RunFrames(2);
        table = &GroundTileManager::Table();
    }

    DiggingTool& SpawnTool(std::string_view settings, std::uint8_t groundType = 1, float capacity = 0.5f,
                           MachineSaveState* saved = nullptr) {
        if (machine) {
            Destroy(&machine->GetGameObject());
            RunFrames(1);
        }
        tile = &table->CreateTile(0, 0, 0, true, groundType, false, kGround);
        machine = &SpawnMachine(fmt::format(R"(name: Digger
InertiaTunedMachine: {{machineKind: 2, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}}
children:
  - name: Body
    Rigidbody: {{mass: 40, isKinematic: true}}
    HeldBackVehicle: {{stateMask: 7, id: 1, order: 0}}
    children:
      - {{name: Bounds, layer: 17, BoxCollider: {{size: [1, 1, 1], isTrigger: true}}}}
      - name: Tool
        DiggingTool: {{stateMask: 4, edgeBase: Base, edgeTip: Tip, contactPoints: [[0, -0.2, 0]], gridRenderer: Grid,
                      fillZones: [Fill], cutZones: [Cut], digDepth: 0.05, armJolt: false,
                      secondArmJolt: false, contactColliders: false, capacity: {}{}}}
        children:
          - {{name: Base}}
          - {{name: Tip, position: [0, 1, 0]}}
          - {{name: Grid, MeshFilter: {{mesh: models/vehicles/excavator_bucket}}, MeshRenderer: {{}}}}
          - {{name: Fill, layer: 23, BoxCollider: {{center: [0, 0.3, 0], size: [1, 0.6, 1], isTrigger: true}}}}
          - {{name: Cut, layer: 23, BoxCollider: {{center: [0, -0.1, 0], size: [1, 0.2, 1], isTrigger: true}}}}
          - name: Pour
            position: [0, 1.2, 0]
            ParticleSystem: {{main: {{loop: true, playOnAwake: false, startLifetime: 5, startSpeed: 0, startSize: 0.2,
                                    gravityModifier: 1}}, emission: {{enabled: false, rateOverTime: 15}}}}
            ParticleTransfer: {{stateMask: 4, particles: .}}
)",
                                            capacity, settings),
                                saved);
        machine->Activate();
        // A machine loaded at work comes back at work.
        EXPECT_TRUE(machine->GetState() == Machine::kWorking || machine->SetState(Machine::kWorking));
        // The test carries the tool where it wants it, as an arm would; until then it waits off the tile, since the
        // machine spawns under the ground and its tool would dig there.
        body = &PartOf<Rigidbody>(*machine, "Body");
        PlaceTool({-5, kGround + 5, -5});
        // The machine's update phase, which runs the tool, starts with the next frame.
        RunFrames(1);
        body->SetKinematic(true);
        return PartOf<DiggingTool>(*machine, "Body/Tool");
    }

    void PlaceTool(const Vector3& position, const Quaternion& rotation = Quaternion::Identity()) {
        body->GetTransform().SetPosition(position);
        machine->GetTransform().Find("Body/Tool")->SetRotation(rotation);
    }

    /// Scoops until the tool is full, as a bucket driven down through the ground would.
    void FillTool(DiggingTool& tool) {
        for (int frame = 0; frame < 120 && tool.GetFillLevel() < 1.0f; ++frame) {
            PlaceTool({12.5f, kGround - 0.2f - 0.01f * static_cast<float>(frame), 12.5f});
            RunFrames(1);
        }
        ASSERT_EQ(tool.GetFillLevel(), 1.0f);
    }

    /// Holds the tool turned mouth down at the height for three seconds, as the arm would.
    void TipTool(float height) {
        for (int frame = 0; frame < 180; ++frame) {
            PlaceTool({6, height, 6}, Quaternion::Euler(180, 0, 0));
            RunFrames(1);
        }
    }

    /// What has left the tile's root layer, in cubic metres.
    double VolumeRemoved() const {
        double removed = 0;
        for (const GroundCell& cell : tile->GetRootTile().Cells()) {
            removed += (kGround - cell.height) * kCellArea;
        }
        return removed;
    }
    /// What lies on the root layer: heaps poured onto it.
    double VolumeHeaped() const {
        double heaped = 0;
        for (const GroundTile* layer = tile->GetRootTile().Child(); layer; layer = layer->Child()) {
            for (const GroundCell& cell : layer->Cells()) {
                heaped += cell.height * kCellArea;
            }
        }
        return heaped;
    }

    GroundTileTable* table = nullptr;
    GroundTile* tile = nullptr;
    Machine* machine = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(DiggingToolTest, ScoopsTheGroundIntoItselfAndLosesNothingOnTheWay) {
    DiggingTool& tool = SpawnTool("");
    PlaceTool({12.5f, kGround - 0.2f, 12.5f});
    RunFrames(1);
    EXPECT_TRUE(tool.IsTouchingGround());
    EXPECT_GT(tool.GetFillLevel(), 0.0f);
    EXPECT_EQ(tool.GetMaterial(), 2) << "soil is held as loose soil";
    for (int frame = 0; frame < 120 && tool.GetFillLevel() < 1.0f; ++frame) {
        // Down a little every frame, as a bucket driven through the ground would go.
        PlaceTool({12.5f, kGround - 0.2f - 0.01f * static_cast<float>(frame), 12.5f});
        RunFrames(1);
    }
    EXPECT_EQ(tool.GetFillLevel(), 1.0f);
    EXPECT_NEAR(VolumeRemoved(), tool.GetVolume(), 1e-4) << "what left the ground is in the tool";
    const double full = tool.GetVolume();
    RunFrames(5);
    EXPECT_NEAR(VolumeRemoved(), full, 1e-4) << "a full tool takes no more";
}

TEST_F(DiggingToolTest, TippedOverTheGroundItPoursItsLoadIntoAHeapOfTheSameVolume) {
    DiggingTool& tool = SpawnTool(", pourEffect: Pour");
    for (int frame = 0; frame < 120 && tool.GetFillLevel() < 1.0f; ++frame) {
        PlaceTool({12.5f, kGround - 0.2f - 0.01f * static_cast<float>(frame), 12.5f});
        RunFrames(1);
    }
    ASSERT_EQ(tool.GetFillLevel(), 1.0f);
    const double dug = VolumeRemoved();
    // Lifted, moved aside and turned mouth down, 2 m over the ground.
    for (int frame = 0; frame < 180; ++frame) {
        PlaceTool({6, kGround + 2.5f, 6}, Quaternion::Euler(180, 0, 0)); // held there, as the arm would
        RunFrames(1);
    }
    EXPECT_LT(tool.GetFillLevel(), 0.05f) << "the load has gone";
    // Soil poured onto soil raises the soil itself: what the ground lacks now is what the bucket still holds.
    EXPECT_LT(VolumeRemoved() - VolumeHeaped(), 0.5 * dug);
    EXPECT_NEAR(VolumeRemoved() - VolumeHeaped(), tool.GetVolume(), 0.01 * dug)
        << "within 1%: what left the ground is in the bucket or back on the ground";
}

TEST_F(DiggingToolTest, TippedIntoTheGroundItStillPoursOntoTheGroundItIsOver) {
    DiggingTool& tool = SpawnTool(", pourEffect: Pour");
    FillTool(tool);
    const double dug = VolumeRemoved();
    // So low that the stream's start lies 0.7 m under the surface, as a bucket tipped with the boom right down.
    TipTool(kGround + 0.5f);
    EXPECT_LT(tool.GetFillLevel(), 0.05f) << "the load has gone";
    EXPECT_NEAR(VolumeRemoved() - VolumeHeaped(), tool.GetVolume(), 0.01 * dug) << "onto the ground, none lost";
    EXPECT_NEAR(machine->GetTransform().Find("Body/Tool/Pour")->LocalPosition().y, 1.2f, 1e-4f)
        << "the stream starts at its place on the tool again once it stops";
}

TEST_F(DiggingToolTest, ASavedLoadComesBackAndPoursOut) {
    DiggingTool& tool = SpawnTool(", pourEffect: Pour, id: 4");
    FillTool(tool);
    const double full = tool.GetVolume();
    machine->SaveToRecord();
    machine->GetRecord()->saveRecord.state = MachineRecord::kInUse; // an owned machine's parts are written
    BinaryWriter writer;
    machine->GetRecord()->saveRecord.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    MachineSaveState loaded;
    loaded.Read(reader);

    DiggingTool& again = SpawnTool(", pourEffect: Pour, id: 4", 1, 0.5f, &loaded);
    EXPECT_EQ(again.GetFillLevel(), 1.0f);
    EXPECT_EQ(again.GetMaterial(), 2);
    TipTool(kGround + 2.5f);
    EXPECT_LT(again.GetFillLevel(), 0.05f);
    // Poured onto a fresh tile of soil, it raises the soil itself.
    EXPECT_NEAR(VolumeHeaped() - VolumeRemoved(), full - again.GetVolume(), 0.01 * full) << "what was saved lands";

    // A damaged record gives an empty tool rather than a load that could never pour.
    for (auto [level, kind] : {std::pair{std::nanf(""), std::uint8_t{2}}, std::pair{0.6f, std::uint8_t{7}}}) {
        ToolLoadState state;
        state.fillLevel = level;
        state.material = kind;
        again.saveState = std::make_shared<ToolLoadState>(state);
        again.ReadSaveState();
        EXPECT_EQ(again.GetFillLevel(), 0.0f) << level << " of " << int{kind};
        EXPECT_EQ(again.GetMaterial(), 0);
    }
}

TEST_F(DiggingToolTest, BakedZonePointsLieInTheirVolumesAndDigAsTheBoxesDo) {
    DiggingTool& tool = SpawnTool(", fillBakeCollider: Fill, cutBakeCollider: Cut");
    PlaceTool({12.5f, kGround + 5, 12.5f}); // clear of the ground's field while baking
    RunFixedSteps(1);
    ASSERT_TRUE(tool.BakePoints());
    EXPECT_GT(tool.fillPointCount, 20);
    EXPECT_EQ(tool.fillPointCount, static_cast<int>(tool.fillPoints.size()));
    EXPECT_GT(tool.cutPointCount, 0);
    for (const Vector3& point : tool.fillPoints) { // the fill box runs from 0 to 0.6 up, 0.5 either side
        EXPECT_LE(std::abs(point.x), 0.5f + 1e-3f);
        EXPECT_GE(point.y, -1e-3f);
        EXPECT_LE(point.y, 0.6f + 1e-3f);
    }
    tool.useBakedPoints = true;
    PlaceTool({12.5f, kGround - 0.2f, 12.5f});
    RunFrames(3);
    EXPECT_GT(tool.GetFillLevel(), 0.0f);
    EXPECT_NEAR(VolumeRemoved(), tool.GetVolume(), 1e-4);

    tool.fillBakeCollider = nullptr;
    EXPECT_FALSE(tool.BakePoints()) << "nothing is baked without both volumes";
}

TEST_F(DiggingToolTest, TheTiltOfTheEdgeDecidesHowFullTheToolMayGet) {
    DiggingTool& tool = SpawnTool("");
    // The edge's downward share is minus the cosine of the turn about x.
    const struct {
        float edgeDownDot;
        float allowed;
    } cases[] = {{-0.35f, 0.5f}, {-0.5f, 1.0f}, {-0.9f, 1.0f}};
    for (const auto& c : cases) {
        tool.SetFillLevel(0);
        PlaceTool({12.5f, kGround - 0.2f, 12.5f}, Quaternion::Euler(std::acos(-c.edgeDownDot) * Mathf::kRad2Deg, 0, 0));
        RunFrames(1);
        EXPECT_NEAR(tool.GetAllowedFill(), c.allowed, 1e-3) << c.edgeDownDot;
    }
    tool.SetFillLevel(0);
    const double before = VolumeRemoved();
    PlaceTool({12.5f, kGround - 0.2f, 12.5f}, Quaternion::Euler(std::acos(0.2f) * Mathf::kRad2Deg, 0, 0));
    RunFrames(3);
    EXPECT_EQ(tool.GetFillLevel(), 0.0f) << "at -0.2 it takes nothing in";
    EXPECT_EQ(VolumeRemoved(), before);
}

TEST_F(DiggingToolTest, DigsNoOtherMaterialNorACappedCellNorWithoutCapacity) {
    DiggingTool& holding = SpawnTool("", 3);
    holding.SetFillLevel(0.2f);
    holding.SetMaterialIfEmpty(2);
    PlaceTool({12.5f, kGround - 0.2f, 12.5f});
    RunFrames(3);
    EXPECT_EQ(VolumeRemoved(), 0.0) << "a tool holding soil does not dig gravel";
    EXPECT_EQ(holding.GetMaterial(), 2);

    DiggingTool& empty = SpawnTool("", 1, 0.0f);
    PlaceTool({12.5f, kGround - 0.2f, 12.5f});
    RunFrames(3);
    EXPECT_EQ(VolumeRemoved(), 0.0);
    EXPECT_EQ(empty.GetFillLevel(), 0.0f) << "no NaN from a capacity of 0";

    DiggingTool& capped = SpawnTool("");
    for (GroundCell& cell : tile->Cells()) {
        cell.SetFlags(kCellHeightCap);
    }
    const double before = VolumeRemoved();
    const float held = capped.GetFillLevel();
    PlaceTool({12.5f, kGround - 0.2f, 12.5f});
    RunFrames(3);
    EXPECT_EQ(VolumeRemoved(), before);
    EXPECT_EQ(capped.GetFillLevel(), held);
}

TEST_F(DiggingToolTest, BrakesTheVehicleWhileItDigsInAndLetsGoOffTheGround) {
    DiggingTool& tool = SpawnTool(", brakeWhenDigging: true, fullResistanceDepth: 0.4");
    auto& vehicle = PartOf<HeldBackVehicle>(*machine, "Body");
    PlaceTool({12.5f, kGround, 12.5f}); // the contact point 0.2 m deep
    RunFrames(1);
    EXPECT_TRUE(tool.IsApplyingResistance());
    EXPECT_TRUE(vehicle.active);
    EXPECT_NEAR(vehicle.factor, 0.5f, 0.05f) << "half the full depth";
    PlaceTool({-5, kGround, 12.5f}); // off the tile
    RunFrames(1);
    EXPECT_FALSE(tool.IsApplyingResistance());
    EXPECT_FALSE(vehicle.active) << "the tool lets go of the vehicle when it leaves the ground";
}

} // namespace
} // namespace sitework::test
