#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "hud/map/map_panel.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

/// The map as the HUD lays it out, with the box that a tapped mark opens.
class MapInfoTitleTest : public test::UITest {
protected:
    MapInfoTitleTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Map
    prefab: ui/hud/map_panel
)");
        panel = Find(canvas, "Map").GetComponent<MapPanel>();
        panel->GetGameObject().SetActive(true);
        Find(canvas, "Map/Info").SetActive(true);
        label = &RectTransform::Of(Find(canvas, "Map/Info/Box/Header/Title/Label"));
    }

    Ref<MapPanel> panel;
    RectTransform* label = nullptr;
};

TEST_F(MapInfoTitleTest, AJobsTitleLongerThanTheHeaderSlidesAlongItAfterAPauseAndAShortNameStandsStill) {
    panel->ShowInfo("A gravel pad for the west plot's water tank", {});
    RunSeconds(1);
    EXPECT_EQ(label->AnchoredPosition().x, 0.0f) << "it waits at the start";
    RunSeconds(2);
    const float slid = label->AnchoredPosition().x;
    EXPECT_LT(slid, -20.0f);
    EXPECT_EQ(label->GetGameObject().GetComponent<Text>()->GetText(), "A gravel pad for the west plot's water tank");

    // The next mark's name fits: it is back at the start and stays there.
    panel->ShowInfo("Depot", {});
    RunSeconds(4);
    EXPECT_EQ(label->AnchoredPosition().x, 0.0f);
}

} // namespace
} // namespace sitework
