#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/machine_input.h"
#include "machines/machine_fixture.h"
#include "vehicle/controllers/drivetrain_vehicle.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework {
namespace {

/// A level plain at 10 m of the world's ground slabs, with one plot's square of its own, the ground tile from (0, 0) to
/// (25, 25), between two slabs beside it, as the town's plain lies around its plots; and the truck of the game's
/// content.
class PlainPlotGroundTest : public test::MachineTest {
protected:
    static constexpr float kPlain = 10.0f;
    static constexpr float kDepth = 0.3f;

    PlainPlotGroundTest() : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("GroundRenderer: {priority: 2, groundTypes: [{id: 1}]}");
        Spawn(fmt::format(R"(name: Ground Colliders
GroundKindRegistry: {{}}
children:
  - {{name: Road Plain West, position: [-50, {0}, 12.5], BoxCollider: {{size: [100, 1, 25]}}}}
  - {{name: Road Plain Plot, position: [12.5, {0}, 12.5], BoxCollider: {{size: [25, 1, 25]}}}}
  - {{name: Road Plain East, position: [75, {0}, 12.5], BoxCollider: {{size: [100, 1, 25]}}}})",
                          kPlain - 0.5f));
        RunFrames(3);
        table = &GroundTileManager::Table();
    }
    ~PlainPlotGroundTest() override { MachineInput::Get().axes = nullptr; }

    DrivetrainVehicle& SpawnTruck(std::string_view name, const Vector3& position) {
        Machine& truck = SpawnMachine(fmt::format("name: {}\nprefab: machines/flatbed_truck", name));
        truck.GetTransform().SetPosition(position);
        truck.Activate();
        return *truck.GetComponentInChildren<DrivetrainVehicle>();
    }

    /// A job's ground laid on the square, with a pad cut `kDepth` into it 2 m inside its edges.
    void LayTheJobsGroundWithAPad() {
        GroundTile& tile = table->CreateTile(0, 0, 0, true, 1, false, kPlain);
        for (int col = 0; col < tile.cellsX; ++col) {
            for (int row = 0; row < tile.cellsZ; ++row) {
                const float x = (static_cast<float>(col) + 0.5f) * GroundTileTable::kCellSize;
                const float z = (static_cast<float>(row) + 0.5f) * GroundTileTable::kCellSize;
                if (x > 2 && x < 23 && z > 2 && z < 23) {
                    table->AddHeightAt(1, true, {x, kPlain, z}, -kDepth);
                }
            }
        }
        table->Update(1.0f / 30, false);
        table->Update(1.0f / 30, false);
        RunFixedSteps(3);
    }

    InputAxisMapper mapper;
    GroundTileTable* table = nullptr;
};

/// A truck on a pad cut into a plot's ground stands on the pad, as deep as it was cut below a truck on the plain
/// beside it; once the job's ground has gone, the square carries it at the plain's height again.
TEST_F(PlainPlotGroundTest, AMachineOnAPadCutIntoAPlotStandsOnTheCutGround) {
    LayTheJobsGroundWithAPad();
    DrivetrainVehicle& onPlain = SpawnTruck("On The Plain", {-30, kPlain + 0.3f, 12.5f});
    DrivetrainVehicle& onPad = SpawnTruck("On The Pad", {12.5f, kPlain + 0.3f - kDepth, 12.5f});
    RunSeconds(3);
    const float plainHeight = onPlain.GetBodyTransform().Position().y;
    EXPECT_NEAR(onPad.GetBodyTransform().Position().y, plainHeight - kDepth, 0.02f)
        << "the truck on the pad stands on the cut ground, not on a floor at the plain's height";

    table->RemoveTile(0, 0, false);
    RunSeconds(3);
    EXPECT_NEAR(onPad.GetBodyTransform().Position().y, plainHeight, 0.02f)
        << "the square is solid at the plain's height without the job's ground";
}

/// The square's slab stands aside only while a tile lies on the square, and not the plain's slabs beside it.
TEST_F(PlainPlotGroundTest, OnlyTheSlabOfTheSquareUnderTheJobsGroundStandsAside) {
    const auto enabled = [](std::string_view path) {
        return GameObject::Find(path)->GetComponent<BoxCollider>()->IsEnabled();
    };
    table->CreateTile(0, 0, 0, true, 1, false, kPlain);
    RunFixedSteps(1);
    EXPECT_FALSE(enabled("Ground Colliders/Road Plain Plot"));
    EXPECT_TRUE(enabled("Ground Colliders/Road Plain West"));
    EXPECT_TRUE(enabled("Ground Colliders/Road Plain East"));
    // Laid anew over the old, as a job given up and taken again does.
    table->CreateTile(0, 0, 0, true, 1, false, kPlain);
    RunFixedSteps(1);
    EXPECT_FALSE(enabled("Ground Colliders/Road Plain Plot"));
    table->RemoveTile(0, 0, false);
    RunFixedSteps(1);
    EXPECT_TRUE(enabled("Ground Colliders/Road Plain Plot"));
}

} // namespace
} // namespace sitework
