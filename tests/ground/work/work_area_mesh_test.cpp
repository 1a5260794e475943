#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "ground/work/work_area_mesh.h"
#include "support/engine_test.h"
#include "world/effects/area_particle_emitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework::test {
namespace {

/// A flat 10 x 10 m area of 3 x 3 vertices, 5 m apart; vertex 4 is the middle one, the rest lie on the edge.
class WorkAreaMeshTest : public EngineTest {
protected:
    WorkAreaMeshTest() {
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        GameObject& object = Spawn("MeshFilter: {}\nWorkAreaMesh: {}");
        auto grid = std::make_shared<Mesh>();
        std::vector<Vector3> vertices;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                vertices.emplace_back(5.0f * static_cast<float>(col), 0.0f, 5.0f * static_cast<float>(row));
            }
        }
        grid->SetVertices(vertices);
        std::vector<int> triangles;
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                const int a = row * 3 + col;
                triangles.insert(triangles.end(), {a, a + 3, a + 1, a + 1, a + 3, a + 4});
            }
        }
        grid->SetTriangles(triangles);
        object.GetComponent<MeshFilter>()->SetMesh(grid);
        area = object.GetComponent<WorkAreaMesh>();
        filter = object.GetComponent<MeshFilter>();
    }

    float MiddleHeight() const { return filter->GetMesh()->Vertices()[4].y; }

    Ref<WorkAreaMesh> area;
    Ref<MeshFilter> filter;
};

TEST_F(WorkAreaMeshTest, StatesMoveOnlyAsAllowed) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
        bool allowed;
    };
    for (const Case c : {Case{2, 3, true}, Case{2, 1, false}, Case{3, 1, true}, Case{3, 2, true}, Case{1, 2, true},
                         Case{1, 3, false}, Case{2, 4, false}, Case{2, 2, false}}) {
        EXPECT_EQ(WorkAreaMesh::CanChangeState(c.from, c.to), c.allowed) << c.from << " to " << c.to;
    }
}

TEST_F(WorkAreaMeshTest, TheAreaVolumeAndProgressFollowTheVertices) {
    const float perVertex = area->Init(std::nullopt);
    EXPECT_FLOAT_EQ(area->GetArea(), 100.0f);
    EXPECT_FLOAT_EQ(area->GetVolume(), 0.56f);
    EXPECT_FLOAT_EQ(perVertex, 0.56f / 9.0f);
    EXPECT_EQ(area->GetEdgeVertices().size(), 8u);
    EXPECT_FLOAT_EQ(MiddleHeight(), -0.1f) << "state 2 lies lower";

    EXPECT_TRUE(area->SetVertexState(4, 3));
    EXPECT_TRUE(area->SetVertexState(0, 3));
    EXPECT_FALSE(area->SetVertexState(1, 1)) << "2 cannot go to 1";
    EXPECT_FLOAT_EQ(area->GetProgress(), 2.0f / 9.0f);
    RunFrames(1); // uploaded in the late update
    EXPECT_FLOAT_EQ(MiddleHeight(), 0.04f);
    EXPECT_FLOAT_EQ(filter->GetMesh()->Vertices()[0].y, 0.0f) << "the border never moves";
    EXPECT_EQ(area->GetColours()[0], Color32(Color{0, 0, 1, 1})) << "but shows its state";
    EXPECT_TRUE(area->SetVertexState(4, 1));
    EXPECT_EQ(area->GetDoneCount(), 1);

    // Finished for show: the mesh in the target state, the states and the count as they were set back to.
    area->ResetAndShow(3);
    EXPECT_FLOAT_EQ(MiddleHeight(), 0.04f);
    EXPECT_EQ(area->GetStates()[4], 2);
    EXPECT_EQ(area->GetDoneCount(), 1);
}

TEST_F(WorkAreaMeshTest, SavedStatesComeBackAsTheyWereWhenTheyFitAndAreIgnoredOtherwise) {
    // Milled (1), paved (3) and waiting (2) vertices: a saved 1 or 3 comes back although 2 could not move to 1.
    const std::vector<std::int32_t> saved{3, 3, 2, 2, 1, 2, 2, 7, 1};
    area->Init(std::span<const std::int32_t>(saved));
    EXPECT_EQ(area->GetStates(), (std::vector<std::int32_t>{3, 3, 2, 2, 1, 2, 2, 2, 1})) << "7 is no state";
    EXPECT_EQ(area->GetDoneCount(), 2);
    EXPECT_FLOAT_EQ(area->GetProgress(), 2.0f / 9.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(MiddleHeight(), -0.12f) << "a milled vertex lies under the mesh";
    EXPECT_EQ(area->GetColours()[4], Color32(Color{0, 1, 0, 1}));

    // Prepared again, the area counts its vertices once and starts fresh when the saved states do not fit.
    const std::vector<std::int32_t> wrong{3, 3};
    area->Init(std::span<const std::int32_t>(wrong));
    EXPECT_EQ(area->GetDoneCount(), 0);
    EXPECT_TRUE(area->SetVertexState(4, 3));
    EXPECT_FLOAT_EQ(area->GetProgress(), 1.0f / 9.0f);
}

TEST_F(WorkAreaMeshTest, EachToolLeavesTheLaneWhereItsLayerPutsIt) {
    // The road is built in this order: the mill takes the worn top off, the spreader lets the base course down onto
    // the milled floor, the paver lays the asphalt over the base. Material that goes down raises the lane.
    struct Case {
        const char* tool;
        std::int32_t from;
        std::int32_t to;
        float before;
        float after;
    };
    for (const Case c : {Case{"mill", 3, 1, 0.04f, -0.12f}, Case{"spreader", 1, 2, -0.12f, -0.1f},
                         Case{"paver", 2, 3, -0.1f, 0.04f}}) {
        area->initialState = c.from;
        area->Init(std::nullopt);
        EXPECT_FLOAT_EQ(MiddleHeight(), c.before) << c.tool;
        EXPECT_TRUE(area->SetVertexState(4, c.to)) << c.tool;
        RunFrames(1);
        EXPECT_FLOAT_EQ(MiddleHeight(), c.after) << c.tool;
        EXPECT_FLOAT_EQ(filter->GetMesh()->Vertices()[0].y, 0.0f) << c.tool << ": the edges stay";
    }
}

TEST_F(WorkAreaMeshTest, WorkOnSingleVerticesLeavesTheWholeAreaLooksAlone) {
    area->Init(std::nullopt);
    area->ResetAndShow(3);
    EXPECT_TRUE(area->SetVertexState(4, 3));
    EXPECT_TRUE(area->SetVertexState(4, 1));
    area->ResetAndShow(3);
    EXPECT_FLOAT_EQ(MiddleHeight(), 0.04f) << "the paved look is not changed by the vertex that went on to 1";
    area->ResetAndShow(2);
    EXPECT_FLOAT_EQ(MiddleHeight(), -0.1f);
}

TEST_F(WorkAreaMeshTest, TheWorkEffectStartsOnceAfterTheFirstDoneVerticesAndGrowsWithLaterOnes) {
    area->Init(std::nullopt);
    RunFrames(1);
    EXPECT_FALSE(area->GetWorkEffect());
    area->SetVertexState(4, 3);
    RunFrames(1);
    const Ref<AreaParticleEmitter> effect = area->GetWorkEffect();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(area->IsWorkEffectActive());
    EXPECT_FLOAT_EQ(area->GetEffectMin().x, 9999.0f) << "the vertex before the start does not count";
    area->SetVertexState(0, 3);
    EXPECT_FLOAT_EQ(area->GetEffectMin().x, 0.0f);
    RunFrames(1);
    EXPECT_EQ(area->GetWorkEffect(), effect);
}

} // namespace
} // namespace sitework::test
