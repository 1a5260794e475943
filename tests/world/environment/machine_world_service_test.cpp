/*
 * Checks the world service that the environment offers to machines through MachineServices: ground
 * height, part highlights, the stage preview and the reflection cube. Tests call the IMachineWorld
 * interface as a machine would, then look for the effect in the highlight drawer, the preview
 * layer, the view or the ground table. The fixture spawns the ground manager and the highlight
 * view before the environment and fetches the service only after some frames have run. The tests
 * assert that it is there before they use it.
 */
#include "career/save/save_slot_manager.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/resources.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/parts/highlight_target.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/environment/environment_controller.h"
#include "world/highlight/highlight_key.h"
#include "world/highlight/highlight_mesh_drawer.h"
#include "world/highlight/highlight_mesh_layer.h"
#include "world/highlight/highlight_view.h"
#include "world/highlight/highlight_view_yaml.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A flat tile at 10 m, the highlight view and the environment, which puts the machines' world in once it is set up.
class MachineWorldServiceTest : public EngineTest {
protected:
    MachineWorldServiceTest() {
        LocalizationManager::LoadTexts(true);
        SaveSlotManager::SelectSlot(1);
        Spawn("GroundTileManager: {priority: 1}");
        GameObject& viewObject = Spawn(kHighlightViewYaml);
        // The drawer, the preview layer and the view sit on one object, so destroying the view's
        // object takes the other two with it.
        drawer = viewObject.GetComponent<HighlightMeshDrawer>();
        preview = viewObject.GetComponent<HighlightMeshLayer>();
        view = viewObject.GetComponent<HighlightView>();
        environment = Spawn(kSteadyEnvironmentYaml).GetComponent<EnvironmentController>();
        RunFrames(3);
        tile = &GroundTileManager::Table().CreateTile(0, 0, 0, true, 1, false, 10.0f);
        world = MachineServices::Get().world;
    }

    /// A lit cone that takes part in the highlight, set up and shown.
    HighlightTarget& ShowLamp() {
        auto& lamp = *Spawn("name: Lamp\nMeshFilter: {mesh: models/props/traffic_cone}\n"
                            "MeshRenderer: {material: materials/lit}\nHighlightTarget: {includeInHighlight: true}")
                          .GetComponent<HighlightTarget>();
        // Setup comes before Show and must succeed; a lamp that failed it would make the later
        // counts meaningless.
        EXPECT_TRUE(lamp.Setup());
        lamp.Show();
        return lamp;
    }

    Ref<HighlightMeshDrawer> drawer;
    Ref<HighlightMeshLayer> preview;
    Ref<HighlightView> view;
    Ref<EnvironmentController> environment;
    GroundTile* tile = nullptr;
    Ref<IMachineWorld> world;
};

TEST_F(MachineWorldServiceTest, TheEnvironmentPutsTheWorldInWhileItLives) {
    ASSERT_TRUE(world);
    // 25 / 128 is 0.1953125, which a float holds exactly, so the comparison needs no tolerance.
    EXPECT_EQ(world->GroundCellSize(), 25.0f / 128);
    Destroy(environment->GetGameObject());
    // The destroyed environment is gone only once a frame has run, and the service is looked up
    // afresh because it must have left MachineServices itself.
    RunFrames(1);
    EXPECT_FALSE(MachineServices::Get().world);
}

TEST_F(MachineWorldServiceTest, AHighlightedPartIsDrawnByTheHighlightGroupsUntilItIsHidden) {
    ASSERT_TRUE(world);
    HighlightTarget& lamp = ShowLamp();
    // Showing the target already lists it with the drawer; ShowHighlightGroups then makes the view
    // draw what is listed.
    EXPECT_EQ(drawer->CountObjects(HighlightKey::Machine), 1u);
    view->ShowHighlightGroups();
    EXPECT_TRUE(view->IsHighlightActive());
    lamp.Hide();
    EXPECT_EQ(drawer->CountObjects(HighlightKey::Machine), 0u);

    // A renderer without a mesh filter has nothing to draw again, and a gone one is passed over.
    GameObject& bare = Spawn("name: Bare\nMeshRenderer: {material: materials/lit}");
    world->AddHighlightObject(bare.GetComponent<Renderer>(), 0);
    world->AddHighlightObject(nullptr, 0);
    EXPECT_EQ(drawer->CountObjects(HighlightKey::Machine), 0u);
}

TEST_F(MachineWorldServiceTest, ARefusedPoseAndAGhostReachTheStagePreviewAndAClearEmptiesIt) {
    ASSERT_TRUE(world);
    world->ShowStagePreview();
    EXPECT_FALSE(view->IsStagePreviewShown()) << "nothing to show yet";

    GameObject& outrigger = Spawn("name: Outrigger\nMeshFilter: {mesh: models/props/traffic_cone}");
    world->AddStagePreviewObject(&outrigger);
    // A null object is passed over and leaves the outrigger's content in place.
    world->AddStagePreviewObject(nullptr);
    EXPECT_TRUE(preview->HasContent());
    world->ShowStagePreview();
    EXPECT_TRUE(view->IsStagePreviewShown());
    // Clearing a preview that is shown does both: it hides the preview and empties the layer.
    EXPECT_TRUE(world->ClearStagePreview());
    EXPECT_FALSE(view->IsStagePreviewShown());
    EXPECT_FALSE(preview->HasContent());

    // The transport ghost: a mesh at a pose. A clear while it is not shown only empties it, so that a highlight of
    // the groups on screen keeps its look.
    world->AddStagePreviewMesh(std::make_shared<Mesh>(), Matrix4x4::Identity(), 2);
    world->AddStagePreviewMesh(nullptr, Matrix4x4::Identity(), 2);
    EXPECT_TRUE(preview->HasContent());
    // The highlight groups need something listed before they can be shown, so a lamp is lit first.
    ShowLamp();
    view->ShowHighlightGroups();
    EXPECT_TRUE(world->ClearStagePreview());
    EXPECT_FALSE(preview->HasContent());
    EXPECT_TRUE(view->IsEffectActive());

    Destroy(view->GetGameObject());
    RunFrames(1);
    EXPECT_FALSE(world->ClearStagePreview()) << "no preview to clear without the view";
}

TEST_F(MachineWorldServiceTest, TheGroundIsLoweredOnlyWhereItStandsAboveThePoint) {
    ASSERT_TRUE(world);
    GroundTileTable& table = GroundTileManager::Table();
    // The point asks for 9.98 - 0.01 = 9.97 m, below the tile's 10 m, so the cell is cut down to
    // 9.97.
    const Vector3 under{5, 9.98f, 5};
    world->LowerGroundTo(under, under.y - 0.01f);
    EXPECT_NEAR(table.GetCellHeightAt(under), 9.97f, 1e-4f);

    // Here the target is 10.5 - 0.01 = 10.49 m, above the ground. The cell stays at 10 m, because
    // the call lowers ground and never fills it up.
    const Vector3 above{8, 10.5f, 8};
    world->LowerGroundTo(above, above.y - 0.01f);
    EXPECT_NEAR(table.GetCellHeightAt(above), 10.0f, 1e-4f);

    world->LowerGroundTo({-40, 0, -40}, -1); // no ground there: nothing happens
    EXPECT_EQ(table.GetCellHeightAt({-40, 0, -40}), GroundTileTable::kNoCellHeight);
}

TEST_F(MachineWorldServiceTest, AMachinesPaintMirrorsTheLiveCube) {
    ASSERT_TRUE(world);
    const std::shared_ptr<Texture> cube = environment->Reflections().GetCubemap(0);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(world->GetEnvironmentTexture(), cube);

    const Ref<Machine> truck = Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
    truck->Setup(nullptr);
    // The truck must be set up before it starts taking the texture, and the frames after it give
    // the cube time to reach the materials.
    truck->StartEnvironmentTexture();
    RunFrames(3);
    const PropertyId reflection("reflectionCube");
    int painted = 0;
    for (const Ref<Renderer>& renderer : truck->GetComponentsInChildren<Renderer>()) {
        for (const std::shared_ptr<Material>& material : renderer->SharedMaterials()) {
            // A renderer may have empty material slots, which are skipped and not counted.
            if (material) {
                EXPECT_EQ(material->GetTexture(reflection), cube) << renderer->GetGameObject().Name();
                ++painted;
            }
        }
    }
    // Without this count the test would also pass if the truck had no renderers or materials at
    // all.
    EXPECT_GT(painted, 0);
}

} // namespace
} // namespace sitework::test
