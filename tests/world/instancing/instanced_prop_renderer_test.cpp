/*
 * Drives an InstancedPropRenderer through cells, culling events and quality presets, and reads the
 * result back as the size of each draw in the main camera's command buffers. The fixture gives the
 * renderer one kind of single and one kind of group, both with a cube, the default material and
 * the same camera event. A test registers a cell, reports it visible in a band through
 * OnAssetBandChanged, fills the cell's data and renders. A camera that stands still keeps its
 * earlier draws, so a test that changes the cells between two renders moves the camera in between.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/primitives.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/instancing/instanced_draws.h"
#include "world/instancing/instanced_prop_cell_data.h"
#include "world/instancing/instanced_prop_renderer.h"
#include "world/instancing/instanced_prop_settings.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// Both kinds have the number 1. They don't collide, because UseKinds takes them in separate lists
// and a cell holds its singles and groups apart.
constexpr int kTree = 1;
constexpr int kPost = 1;
constexpr std::int32_t kEvent = static_cast<std::int32_t>(CameraEvent::BeforeForwardOpaque);

class InstancedPropRendererTest : public test::EngineTest {
protected:
    // The view is spawned first, because Camera::Main() needs its camera. Preset 0 is the one the
    // tests' distances are chosen for: singles to 100 m, group bands at 40, 80 and 120 m.
    InstancedPropRendererTest() {
        Spawn(test::kEyeLevelViewYaml);
        camera = Camera::Main();
        const std::shared_ptr<Mesh> cube = PrimitiveMesh(PrimitiveType::Cube);
        InstancedPropKind tree;
        tree.kind = kTree;
        tree.meshes = {cube};
        tree.materials = {Material::Default()};
        tree.cameraEvents = {kEvent};
        InstancedGroupKind post;
        post.kind = kPost;
        post.mesh = cube;
        post.material = Material::Default();
        post.cameraEvent = kEvent;
        renderer.UseKinds({tree}, {post});
        renderer.SetCellMeshMaterial(Material::Default(), kEvent);
        renderer.SetQuality(0);
    }

    /// A cell straight ahead of the camera, in view.
    std::shared_ptr<InstancedPropCellData> Cell(int band) {
        // The cell is registered while it is still empty. The tests fill the returned data
        // afterwards, and the renderer sees it because both hold the same object.
        auto data = std::make_shared<InstancedPropCellData>();
        data->bounds = Bounds({0, 0, 60}, {100, 20, 100});
        renderer.RegisterCell(data);
        CullingGroupEvent event;
        event.isVisible = true;
        event.currentDistance = band;
        renderer.OnAssetBandChanged({0, 0}, event);
        return data;
    }

    // A tree on the camera's line of sight. The 0.5 in its instance vector differs from the
    // groups' all-ones vector, so a test can recognise it in a recorded draw.
    static InstancedPropSingle Single(float z) {
        InstancedPropSingle single;
        single.kind = kTree;
        single.bounds = Bounds({0, 0, z}, {1, 1, 1});
        single.matrix = Matrix4x4::Translate({0, 0, z});
        single.instanceVector = {0.5f, 1, 1, 1};
        return single;
    }

    // The three lists grow together, one entry for each member, so index i means the same member
    // in all of them. Zero members gives a group with empty lists.
    static InstancedPropGroup Group(float z, int members) {
        InstancedPropGroup group;
        for (int i = 0; i < members; ++i) {
            group.kinds.push_back(kPost);
            group.matrices.push_back(Matrix4x4::Translate({static_cast<float>(i), 0, z}));
            group.instanceVectors.emplace_back(1, 1, 1, 1);
        }
        group.center = {0, 0, z};
        group.radius = 5;
        return group;
    }

    /// The camera moves a little, so that the next render rebuilds the buffers.
    void Nudge() {
        // Flipping the sign gives x = -0.01, then 0.01, then -0.01, so two calls in a row never
        // leave the camera where it was.
        nudge = -nudge;
        camera->GetTransform().SetPosition({nudge, 2, 0});
    }

    /// Instances of each draw of the renderer's buffers, in order.
    std::vector<std::size_t> DrawSizes() const { return test::InstancesOfEachDraw(*camera); }

    Ref<Camera> camera;
    InstancedPropRenderer renderer;
    float nudge = 0.01f;
};

TEST_F(InstancedPropRendererTest, QualityPresetsSetTheBandsAndAnUnknownOneKeepsThem) {
    struct Case {
        int preset;
        float singles;
        float bands[3];
        int limits[3];
    };
    // The order matters: the unknown preset 7 runs straight after preset 1 and must find its
    // values unchanged. Distances are kept squared, so 40 m is expected as 1600; squaring a kept
    // value again would show up here.
    const Case cases[] = {
        {0, 100, {40, 80, 120}, {7, 6, 3}},
        {1, 50, {70.0f / 3, 140.0f / 3, 70}, {4, 3, 2}},
        {7, 50, {70.0f / 3, 140.0f / 3, 70}, {4, 3, 2}}, // unknown: as before, not squared twice
        {2, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        renderer.SetQuality(c.preset);
        EXPECT_FLOAT_EQ(renderer.SinglesSquaredDistance(), c.singles * c.singles) << "preset " << c.preset;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(renderer.BandDistances()[j], c.bands[j] * c.bands[j], 0.01f) << "preset " << c.preset;
            EXPECT_EQ(renderer.BandLimits()[j], c.limits[j]) << "preset " << c.preset;
        }
    }
}

TEST_F(InstancedPropRendererTest, TheBandOfACellDecidesWhatItShows) {
    const auto data = Cell(0);
    data->cellMesh = PrimitiveMesh(PrimitiveType::Sphere);
    data->singles = {Single(20), Single(120)}; // the second lies beyond the singles' 100 m
    // Seen from z = 0, the group at 30 m lies within the 40 m band, 60 within 80 and 100 within
    // 120, while 130 lies beyond the last. Nine members are more than the largest limit of 7, so
    // each limit shows: 7 + 6 + 3 = 16.
    data->groups = {Group(30, 9), Group(60, 9), Group(100, 9), Group(130, 9)};
    struct Case {
        int band;
        std::vector<std::size_t> draws; // the cell mesh, then singles, then groups
    };
    const Case cases[] = {
        // Band 0: the mesh, one single, and the groups at 30, 60 and 100 m with 7, 6 and 3 of their members.
        {0, {1, 1, 16}},
        {1, {1, 16}},
        {2, {1}},
    };
    for (const Case& c : cases) {
        CullingGroupEvent event;
        // Visible before and after, so the event reports nothing but a change of band.
        event.isVisible = event.wasVisible = true;
        event.currentDistance = c.band;
        renderer.OnAssetBandChanged({0, 0}, event);
        // Without the move the renderer would keep the previous case's draws and the sizes would
        // be those of the wrong band.
        Nudge();
        renderer.Render();
        EXPECT_EQ(DrawSizes(), c.draws) << "band " << c.band;
    }
}

TEST_F(InstancedPropRendererTest, ManySinglesSplitIntoDrawsOf1023) {
    const auto data = Cell(0);
    // The remainder keeps the singles between 10 and 59 m, all within the 100 m of preset 0, so
    // none is lost to distance and 1500 splits into 1023 + 477.
    for (int i = 0; i < 1500; ++i) {
        data->singles.push_back(Single(10 + static_cast<float>(i % 50)));
    }
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{1023, 477}));
    const engine::RecordedDraw& first = camera->CommandBuffers()[0].buffer->Draws().Draws()[0];
    ASSERT_EQ(first.copyInstances.size(), 1023u);
    EXPECT_EQ(first.copyInstances[0], Vector4(0.5f, 1, 1, 1)) << "each copy has its tint";

    // No nudge here, on purpose. A render that added to the buffer instead of keeping it would
    // leave four draws.
    renderer.Render();
    EXPECT_EQ(DrawSizes().size(), 2u) << "a camera that stands still keeps what was drawn";
}

TEST_F(InstancedPropRendererTest, TheVisibleCellsMeshesAreDrawnAsOneBeforeTheirInstances) {
    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (int x = 0; x < 3; ++x) {
        auto data = std::make_shared<InstancedPropCellData>();
        data->cellX = x;
        data->bounds = Bounds({0, 0, 60}, {100, 20, 100});
        auto mesh = PrimitiveMesh(PrimitiveType::Cube);
        // All vertices of a cell's mesh are moved to one point whose x is the cell's number, so a
        // vertex of the merged mesh tells which cell it came from.
        mesh->SetVertices(std::vector(mesh->Vertices().size(), Vector3(static_cast<float>(x), 0, 60)));
        data->cellMesh = mesh;
        data->singles = {Single(20)};
        renderer.RegisterCell(data);
        CullingGroupEvent event;
        event.isVisible = true;
        renderer.OnAssetBandChanged({x, 0}, event);
        meshes.push_back(mesh);
    }
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{1, 3})) << "one cell mesh, then the three cells' singles";
    const auto& draws = camera->CommandBuffers()[0].buffer->Draws().Draws();
    // Holding the merged mesh keeps it alive, so the later comparison of pointers can't be met by
    // a new mesh at a reused address.
    const std::shared_ptr<const Mesh> merged = draws[0].mesh;
    ASSERT_EQ(merged->VertexCount(), 3 * meshes[0]->VertexCount());
    EXPECT_EQ(merged->Vertices().back(), Vector3(2, 0, 60)) << "in the cells' order";

    Nudge();
    renderer.Render();
    EXPECT_EQ(camera->CommandBuffers()[0].buffer->Draws().Draws()[0].mesh, merged) << "kept while the cells stay";

    // isVisible keeps its default, so the event says that the cell was in view and no longer is.
    // After cells 0 and 1 have left, only cell 2 has a mesh to draw.
    CullingGroupEvent gone;
    gone.wasVisible = true;
    renderer.OnAssetBandChanged({0, 0}, gone);
    renderer.OnAssetBandChanged({1, 0}, gone);
    Nudge();
    renderer.Render();
    EXPECT_EQ(camera->CommandBuffers()[0].buffer->Draws().Draws()[0].mesh, meshes[2]) << "one left: drawn as it is";
}

TEST_F(InstancedPropRendererTest, SwitchingOffAndOnDrawsIntoNewBuffers) {
    const auto data = Cell(0);
    data->singles = {Single(20)};
    renderer.Render();
    ASSERT_EQ(camera->CommandBuffers().size(), 1u);
    renderer.SetEnabled(false);
    EXPECT_TRUE(camera->CommandBuffers().empty());
    // The camera hasn't moved since the first render, so the draw expected below shows that new
    // buffers are filled even for a still camera.
    renderer.SetEnabled(true);
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{1})) << "the batches draw into the camera's new buffer";
}

TEST_F(InstancedPropRendererTest, AfterAClearNothingIsDrawnUntilTheKindsAreLoadedAgain) {
    renderer.Clear();
    // The cell is registered after the clear and reported visible, so the empty result comes from
    // the missing kinds and not from a missing cell.
    const auto data = Cell(0);
    data->singles = {Single(20)};
    data->groups = {Group(30, 2)};
    renderer.SetEnabled(true); // as the load routine does before it has the kinds
    Nudge();
    renderer.Render();
    EXPECT_TRUE(TakeWarnings().empty()) << "no kind is called undefined while they load";
    EXPECT_TRUE(DrawSizes().empty());
}

TEST_F(InstancedPropRendererTest, WithoutInstancingSinglesDrawOneByOneAndGroupsNotAtAll) {
    renderer.supportsInstancing = false;
    const auto data = Cell(0);
    data->singles = {Single(20), Single(30), Single(40)};
    data->groups = {Group(30, 4)};
    // A group without members joins the filled one; neither may add a draw to the three singles.
    InstancedPropGroup empty = Group(20, 0);
    data->groups.push_back(empty);
    renderer.Render();
    EXPECT_EQ(DrawSizes(), (std::vector<std::size_t>{1, 1, 1}));
}

TEST_F(InstancedPropRendererTest, CellsLeaveTheViewAndDisabledOnesDrawNothing) {
    auto data = Cell(0);
    data->singles = {Single(20)};
    CullingGroupEvent gone;
    gone.wasVisible = true;
    renderer.OnAssetBandChanged({0, 0}, gone);
    EXPECT_EQ(renderer.VisibleCellCount(), 0);

    // The new cell takes the coordinates of the one that left and is reported visible, so its
    // enabled flag is what keeps it from being drawn.
    data = Cell(0);
    data->singles = {Single(20)};
    data->enabled = false;
    renderer.Render();
    EXPECT_TRUE(DrawSizes().empty());
}

} // namespace
} // namespace sitework
