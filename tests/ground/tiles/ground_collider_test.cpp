#include "career/save/save_slot_manager.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "foundation/io/file_store.h"
#include "ground/containers/material_container.h"
#include "ground/render/ground_renderer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/machine.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace sitework::test {
namespace {

constexpr float kCell = GroundTileTable::kCellSize;
/// Closer than this the ground's physics and its table agree.
constexpr float kAgree = 0.005f;

/// The points where the physics was held against the ground's surface: how many were off, how far at most where the
/// physics was met, and how many had none under them.
struct Misfit {
    int off = 0;
    int missing = 0;
    float worst = 0.0f;

    /// How far the physics lay beyond what the surface allows at a point, if it was met there.
    void Add(std::optional<float> beyond) {
        if (!beyond) {
            ++missing;
        } else if (*beyond > kAgree) {
            ++off;
            worst = std::max(worst, *beyond);
        }
    }
    bool Fits() const { return off == 0 && missing == 0; }
};

std::ostream& operator<<(std::ostream& out, const Misfit& misfit) {
    return out << misfit.off << " points off by up to " << misfit.worst << " m, " << misfit.missing
               << " with no physics under them";
}

/// The ground manager and its rendering, which gives every stack its collider, over four flat tiles at 10 m that
/// meet at (25, 25). Material stays where it is put.
class GroundColliderTest : public EngineTest {
protected:
    static constexpr float kBase = 10.0f;

    GroundColliderTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn(R"(GroundRenderer: {priority: 2, groundTypes: [{id: 1}, {id: 3}]})");
        RunFrames(3);
        table = &GroundTileManager::Table();
        for (const auto& [x, z] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
            table->CreateTile(x, z, 0, true, 1, false, kBase);
        }
        table->slidingEnabled = false;
    }

    /// The frames' updates of the changed stacks, which queue their colliders, and the physics steps that refit them,
    /// one a step; a second update takes in the border cells that the first matched with the neighbours.
    void Settle() {
        for (int update = 0; update < 2; ++update) {
            table->Update(1.0f / 30, false);
            RunFixedSteps(static_cast<int>(GroundCollider::PendingCount()));
        }
        ASSERT_EQ(GroundCollider::PendingCount(), 0u);
    }

    /// The height of the ground's physics under a point, seen from above.
    static std::optional<float> PhysicsHeightAt(float x, float z) {
        const auto hit = Physics::Raycast(Ray({x, kBase + 10, z}, Vector3::Down()), 40);
        return hit ? std::optional(hit->point.y) : std::nullopt;
    }

    GroundTileTable* table = nullptr;
};

/// An edit to the ground as the tools make it, and the cells around it that are looked at.
struct Edit {
    const char* name;
    std::function<void(GroundTileTable&)> apply;
    int firstCol; // of the whole ground, from x = 0
    int firstRow;
    int cols;
    int rows;
};

/// The tools dig and fill the cell under a point: a trench across a tile border, a heap over the corner where four
/// tiles meet, and a deep cell at a tile's first corner.
std::vector<Edit> ToolEdits() {
    return {
        {"a trench dug across the border of two tiles, deeper in its middle",
         [](GroundTileTable& ground) {
             for (int col = 113; col < 143; ++col) {
                 for (int row = 51; row < 59; ++row) {
                     const float depth = 0.4f + 0.8f * std::sin(static_cast<float>(col - 113) / 30.0f * 3.14159f);
                     ground.AddHeightAt(1, false, {(col + 0.5f) * kCell, 0, (row + 0.5f) * kCell}, -depth);
                 }
             }
         },
         110, 48, 36, 14},
        {"a heap of gravel filled over the corner where four tiles meet",
         [](GroundTileTable& ground) {
             for (int col = 122; col < 134; ++col) {
                 for (int row = 123; row < 132; ++row) {
                     const float rise = 1.5f - 0.2f * static_cast<float>(std::abs(col - 128) + std::abs(row - 127));
                     ground.AddHeightAt(3, true, {(col + 0.5f) * kCell, 0, (row + 0.5f) * kCell}, std::max(rise, 0.1f));
                 }
             }
         },
         119, 120, 18, 15},
        {"one cell dug 1 m deep at the first corner of a tile",
         [](GroundTileTable& ground) { ground.AddHeightAt(1, false, {128.5f * kCell, 0, 128.5f * kCell}, -1.0f); }, 125,
         125, 6, 6},
    };
}

TEST_F(GroundColliderTest, ThePhysicsMeetsTheGroundWhereTheToolsFindItAtDugAndFilledCells) {
    // The tools find the ground at a cell's corner as the mean of the four cells that share it (`GetHeightAt`).
    for (const Edit& edit : ToolEdits()) {
        SCOPED_TRACE(edit.name);
        edit.apply(*table);
        Settle();
        Misfit misfit;
        for (int row = edit.firstRow; row <= edit.firstRow + edit.rows; ++row) {
            for (int col = edit.firstCol; col <= edit.firstCol + edit.cols; ++col) {
                // On the corner itself: a tool's contact set on the physics there starts where its cut is tested.
                const Vector3 corner{static_cast<float>(col) * kCell, 0, static_cast<float>(row) * kCell};
                const float tools = table->GetHeightAt(corner);
                const std::optional<float> there = PhysicsHeightAt(corner.x, corner.z);
                misfit.Add(there ? std::optional(std::abs(*there - tools)) : std::nullopt);
                // Inside the cell beyond it the physics runs straight between the four corners: never under the
                // lowest of them, which would hold a wheel or a bucket in a pit that is not there, nor over the
                // highest.
                float low = tools;
                float high = tools;
                for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                    const float other = table->GetHeightAt(corner + Vector3{dx * kCell, 0, dz * kCell});
                    low = std::min(low, other);
                    high = std::max(high, other);
                }
                for (const auto& [u, v] : {std::pair{0.5f, 0.5f}, std::pair{0.25f, 0.75f}, std::pair{0.8f, 0.3f}}) {
                    const std::optional<float> inside = PhysicsHeightAt(corner.x + u * kCell, corner.z + v * kCell);
                    misfit.Add(inside ? std::optional(std::max(low - *inside, *inside - high)) : std::nullopt);
                }
            }
        }
        EXPECT_TRUE(misfit.Fits()) << "against the tools' ground: " << misfit;
    }
}

TEST_F(GroundColliderTest, TheGroundHeightLiesOnThePhysicsAtCellEdgesTileBordersAndInsideTheCells) {
    // What pouring lifts its stream above and what tells a bed's spill that it touches the ground
    // (`GetGroundHeight`): on the corners, along the cells' edges (those on the tiles' borders among them) and inside.
    for (const Edit& edit : ToolEdits()) {
        SCOPED_TRACE(edit.name);
        edit.apply(*table);
        Settle();
        Misfit misfit;
        for (int row = edit.firstRow; row <= edit.firstRow + edit.rows; ++row) {
            for (int col = edit.firstCol; col <= edit.firstCol + edit.cols; ++col) {
                for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, 0.0f}, std::pair{0.0f, 0.5f},
                                           std::pair{0.5f, 0.5f}, std::pair{0.25f, 0.7f}, std::pair{0.9f, 0.8f}}) {
                    const Vector3 point{(static_cast<float>(col) + u) * kCell, 0,
                                        (static_cast<float>(row) + v) * kCell};
                    const std::optional<float> there = PhysicsHeightAt(point.x, point.z);
                    misfit.Add(there ? std::optional(std::abs(*there - table->GetGroundHeight(point))) : std::nullopt);
                }
            }
        }
        EXPECT_TRUE(misfit.Fits()) << "the ground height against the physics: " << misfit;
    }
}

TEST_F(GroundColliderTest, AChangeReachesThePhysicsWithTheNextUpdateAndAStepForEachChangedStack) {
    Settle();
    // A cell at the border of two tiles: the tiles match their border cells, and both stacks change.
    const Vector3 point{25.0f - kCell * 0.5f, 0, 12.6f};
    table->AddHeightAt(1, false, point, -0.8f);
    const float dug = table->GetHeightAt(point + Vector3{kCell * 0.5f, 0, 0}); // at the corner on the border
    ASSERT_LT(dug, kBase - 0.1f);
    RunFixedSteps(1);
    EXPECT_NEAR(PhysicsHeightAt(25.0f, point.z).value_or(0), kBase, kAgree)
        << "refitted only once the update queued it";
    table->Update(1.0f / 30, false);
    const std::size_t queued = GroundCollider::PendingCount();
    EXPECT_GE(queued, 2u) << "both tiles hold the border";
    RunFixedSteps(static_cast<int>(queued) - 1);
    EXPECT_EQ(GroundCollider::PendingCount(), 1u) << "one a step";
    RunFixedSteps(1);
    EXPECT_EQ(GroundCollider::PendingCount(), 0u);
    for (const float x : {25.0f - kCell * 0.01f, 25.0f + kCell * 0.01f}) {
        EXPECT_NEAR(PhysicsHeightAt(x, point.z).value_or(0), dug, kAgree) << "on either side of the border, at x " << x;
    }
}

/// A tipper's body whose bed of 2.28 x 4.8 m has cells longer than they are wide, loaded.
class BedColliderTest : public EngineTest {
protected:
    BedColliderTest() {
        // A bed keeps its load in the selected slot's folder.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Spawn("GroundTileManager: {priority: 1}");
        Spawn(R"(GroundRenderer: {priority: 2, groundTypes: [{id: 1}, {id: 2}]})");
        RunFrames(2);
        Machine& machine = *Spawn(R"(name: Tipper
position: [3, 1, 2]
InertiaTunedMachine: {machineKind: 1, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - name: Bed
        MaterialContainer: {stateMask: 7, acceptedMaterials: [2], capacity: 10, minCorner: [-1.14, 0, 0.05],
                            maxCorner: [1.14, 0, 4.85], cellCount: {col: 16, row: 32}, profileRowStart: 0.5,
                            profileRowEnd: 1.2, profileColumnStart: 0.9, profileColumnEnd: 0.9, profileCentre: 1.25}
)")
                                .GetComponent<Machine>();
        machine.Setup(nullptr);
        bed = machine.GetTransform().Find("Body/Bed")->GetGameObject().GetComponent<MaterialContainer>().Get();
    }

    TemporaryDirectory folder;
    MaterialContainer* bed = nullptr;
};

TEST_F(BedColliderTest, TheLoadsPhysicsCoversTheBedAndMeetsItsSurfaceAtEveryCorner) {
    bed->SetFillRatio(0.6f);
    GroundTileManager::Table().Update(1.0f / 30, false);
    RunFixedSteps(static_cast<int>(GroundCollider::PendingCount()));
    const GroundTile& load = bed->GetTile()->GetTopTile();
    const Transform& frame = bed->GetTransform();
    const auto physicsAt = [&](float x, float z) {
        const Vector3 above = frame.TransformPoint({x, 5, z});
        const auto hit = Physics::Raycast(Ray(above, Vector3::Down()), 10, QueryFilter::Solid(LayerMask::All()));
        return hit ? std::optional(frame.InverseTransformPoint(hit->point).y) : std::nullopt;
    };
    Misfit misfit;
    for (int row = 0; row <= load.cellsZ; ++row) {
        for (int col = 0; col <= load.cellsX; ++col) {
            // Just inside the bed at its outer corners.
            const float x = std::clamp(-1.14f + static_cast<float>(col) * load.cellSizeX, -1.139f, 1.139f);
            const float z = std::clamp(0.05f + static_cast<float>(row) * load.cellSizeZ, 0.051f, 4.849f);
            const float surface = load.GetSmoothedHeight(col, row);
            const std::optional<float> there = physicsAt(x, z);
            misfit.Add(there ? std::optional(std::abs(*there - surface)) : std::nullopt);
        }
    }
    EXPECT_TRUE(misfit.Fits()) << "against the load's surface: " << misfit;
}

} // namespace
} // namespace sitework::test
