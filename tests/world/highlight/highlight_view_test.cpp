#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "foundation/events/event_channel_registry.h"
#include "support/engine_test.h"
#include "world/highlight/highlight_mesh_drawer.h"
#include "world/highlight/highlight_mesh_layer.h"
#include "world/highlight/highlight_view.h"
#include "world/highlight/highlight_view_yaml.h"
#include "world/highlight/renderer_switch_set.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// Counts the interface events.
struct EventLog : Trackable {
    std::vector<int> codes;
    EventLog() { EventChannelRegistry::InterfaceEvent.Add({this, &EventLog::OnEvent}); }
    ~EventLog() override { EventChannelRegistry::InterfaceEvent.Remove({this, &EventLog::OnEvent}); }
    void OnEvent(const InterfaceEventArgs& args) { codes.push_back(args.code); }
};

class HighlightViewTest : public EngineTest {
protected:
    HighlightViewTest() {
        GameObject& object = Spawn(kHighlightViewYaml);
        view = object.GetComponent<HighlightView>();
        preview = object.GetComponent<HighlightMeshLayer>();
        switches = object.GetComponent<RendererSwitchSet>();
        RunFrames(1);
    }

    Ref<HighlightView> view;
    Ref<HighlightMeshLayer> preview;
    Ref<RendererSwitchSet> switches;
    EventLog events;
};

TEST_F(HighlightViewTest, ALayerHoldsForItsTimeThenFadesAndEnds) {
    view->ShowHighlightGroups();
    EXPECT_TRUE(view->IsHighlightActive());
    EXPECT_THAT(events.codes, testing::ElementsAre(HighlightView::kGroupsShownEvent));
    // 4 s at 0.1 s a step: the fade reaches 1 after 0.2 s and holds.
    for (int step = 0; step < 41; ++step) {
        view->Step(0.1f);
    }
    EXPECT_TRUE(view->IsHighlightActive());
    EXPECT_EQ(view->GetFade(), 1.0f);
    view->Step(0.1f); // past the time: fading
    view->Step(0.1f);
    EXPECT_TRUE(view->IsHighlightActive());
    view->Step(0.1f); // the first step that finds the fade at 0 ends the layer
    EXPECT_FALSE(view->IsHighlightActive());
    EXPECT_FALSE(view->IsEffectActive());
}

TEST_F(HighlightViewTest, OneLayerAtATimeAndAPreviewNeedsContent) {
    view->ShowStagePreview();
    EXPECT_FALSE(view->IsStagePreviewShown()); // nothing to preview
    preview->AddMesh(std::make_shared<Mesh>(), Matrix4x4::Identity(), 0);
    view->ShowStagePreview();
    EXPECT_TRUE(view->IsStagePreviewShown());
    view->ShowHighlightGroups();
    EXPECT_FALSE(view->IsHighlightActive()); // the preview is shown
    EXPECT_TRUE(events.codes.empty());
    view->EndStagePreview();
    EXPECT_FALSE(preview->HasContent());
    view->ShowMissionTargetHighlight();
    EXPECT_FALSE(view->IsHighlightActive()); // no mission asks for it
}

TEST_F(HighlightViewTest, ARendererThatIsGoneLeavesTheSetAtTheNextSwitch) {
    GameObject& first = Spawn("name: Mark\nMeshRenderer: {}");
    GameObject& second = Spawn("name: Mark\nMeshRenderer: {}");
    switches->Add(first.GetComponent<MeshRenderer>());
    switches->Add(second.GetComponent<MeshRenderer>());
    switches->Add(second.GetComponent<MeshRenderer>());
    EXPECT_EQ(switches->Count(), 2u);
    Destroy(Ref<Object>(&first));
    RunFrames(1);
    switches->SetEnabled(false);
    switches->SetEnabled(true);
    EXPECT_EQ(switches->Count(), 1u);
    EXPECT_TRUE(second.GetComponent<MeshRenderer>()->IsEnabled());
    switches->Remove(second.GetComponent<MeshRenderer>());
    EXPECT_EQ(switches->Count(), 0u);
    EXPECT_FALSE(second.GetComponent<MeshRenderer>()->IsEnabled());
}

TEST_F(HighlightViewTest, APreviewKeyWithoutAMaterialStaysWithoutOneAndClearKeepsTheMaterials) {
    EXPECT_FALSE(preview->EnsureMaterial(77));
    preview->AddMesh(std::make_shared<Mesh>(), Matrix4x4::Identity(), 77);
    preview->Draw(); // draws nothing, and does not fail
    const std::shared_ptr<Material> known = preview->EnsureMaterial(0);
    EXPECT_TRUE(known);
    preview->Clear();
    EXPECT_EQ(preview->EnsureMaterial(0), known);
}

} // namespace
} // namespace sitework::test
