#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "hud/map/map_panel.h"
#include "hud/map/world_indicator_target.h"
#include "locations/core/location.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

#include <memory>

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

    std::string Title() const { return label->GetGameObject().GetComponent<Text>()->GetText(); }

    std::shared_ptr<WorldIndicatorTarget> Flag(Location& place) {
        auto flag = std::make_shared<WorldIndicatorTarget>(*panel);
        flag->SetLocation(&place);
        return flag;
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

TEST_F(MapInfoTitleTest, APlacesFlagIsNamedForThePlaceAndNotForItsKind) {
    // Every stage's plot is a stage yard: under the kind's label the far south plot's flag read "Company site".
    struct Case {
        const char* name;
        LocationKind kind;
        const char* title;
    };
    const Case cases[] = {
        {"FarSouthPlot", LocationKind::StageYard, "Far south plot"},
        {"WestPlot", LocationKind::StageYard, "West plot"},
        {"GravelSupplier", LocationKind::Supplier, "Building supplier"},
        {"TownDepot", LocationKind::Depot, "Town depot"},
        {"NoSuchPlace", LocationKind::StageYard, "Company site"}, // no name of its own: what kind of place it is
    };
    SaveSlotManager::SelectSlot(1); // a place's flags read the profile
    for (const Case& c : cases) {
        Location place;
        place.name = c.name;
        place.kind = c.kind;
        panel->Select(true, panel->TakeView(), Flag(place));
        EXPECT_EQ(Title(), c.title) << c.name;
    }
}

} // namespace
} // namespace sitework
