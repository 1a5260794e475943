#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "hud/map/map_action_button.h"
#include "hud/map/map_indicator_view.h"
#include "hud/map/map_panel.h"
#include "hud/map/map_stage_area.h"
#include "hud/map/world_indicator_target.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace sitework {
namespace {

/// The map as the HUD lays it out, with the box that a tapped mark opens.
class MapInfoTest : public test::UITest {
protected:
    MapInfoTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Map
    prefab: ui/hud/map_panel
)");
        map = &Find(canvas, "Map");
        panel = map->GetComponent<MapPanel>();
        panel->GetGameObject().SetActive(true);
        Find(canvas, "Map/Info").SetActive(true);
        label = &RectTransform::Of(Find(canvas, "Map/Info/Box/Header/Title/Label"));
    }

    std::string Title() const { return label->GetGameObject().GetComponent<Text>()->GetText(); }

    /// The rows that the box shows, each its label and, when it cannot be pressed, " (off)".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const Ref<MapActionButton>& row : panel->GetGameObject().GetComponentsInChildren<MapActionButton>()) {
            if (row->GetGameObject().IsActiveInHierarchy()) {
                rows.push_back(row->GetGameObject().Name() + (row->button->IsEnabled() ? "" : " (off)"));
            }
        }
        return rows;
    }

    std::shared_ptr<WorldIndicatorTarget> Flag(Location& place) {
        auto flag = std::make_shared<WorldIndicatorTarget>(*panel);
        flag->SetLocation(&place);
        return flag;
    }

    GameObject* map = nullptr;
    Ref<MapPanel> panel;
    RectTransform* label = nullptr;
};

TEST_F(MapInfoTest, AMarkHeldAtTheTopEdgeStandsJustBelowTheTopBar) {
    // Held at the top, a mark's centre is the edge margin under the top of the marks' room.
    const float layerTop = RectTransform::Of(Find(*map, "Indicators")).GetRect().YMax();
    const float bar = RectTransform::Of(Find(*map, "Top Bar")).GetRect().height;
    const float pinHalf = RectTransform::Of(Find(*map, "Indicators/Mark")).SizeDelta().y / 2;
    const float heldTop = panel->GetRectMax().y - panel->edgeMargin + pinHalf;
    EXPECT_LE(heldTop, layerTop - bar) << "the bar covers the mark";
    EXPECT_GE(heldTop, layerTop - bar - 8) << "the mark stands far below the bar";
}

TEST_F(MapInfoTest, TheTopBarCoversTheLeaveButtonWholeOnEveryScreen) {
    // The game's interface holds the Leave button at its top right, under the map: the bar hides it while the map is
    // up. The foot of the button stood out below a bar of 76, a strip across the town that grew with the screen.
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{2560, 1440}, std::pair{640, 900}}) {
        RestartOnScreen(width, height);
        GameObject& canvas = SpawnCanvas(R"(
  - name: Leave
    RectTransform: {anchor: TopRight, size: [180, $theme.size.control], position: [-24, -24]}
    Image: {sprite: ui/shapes/button, color: $theme.color.accent}
  - name: Map
    prefab: ui/hud/map_panel
)");
        Find(canvas, "Map").SetActive(true);
        RunFrames();
        const auto leave = RectTransform::Of(Find(canvas, "Leave")).WorldCorners();
        const auto bar = RectTransform::Of(Find(canvas, "Map/Top Bar")).WorldCorners();
        EXPECT_LE(bar[0].y, leave[0].y) << width << "x" << height << ": the bar ends above the button's foot";
        EXPECT_LE(bar[0].x, leave[0].x) << width << "x" << height;
        EXPECT_GE(bar[2].x, leave[2].x) << width << "x" << height;
        EXPECT_GE(bar[2].y, leave[2].y) << width << "x" << height;
    }
}

TEST_F(MapInfoTest, AJobsTitleLongerThanTheHeaderSlidesAlongItAfterAPauseAndAShortNameStandsStill) {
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

// A filter chip that shows its kind lights up whole, its name dark on the accent; one that does not stays dark with a
// light name. The lit chips were a see-through amber over the dark one, the same white name on both.
TEST_F(MapInfoTest, AFilterChipThatIsOnLightsUpWithADarkNameAndOneThatIsOffStaysDark) {
    panel->SetFilter(2, false);
    RunSeconds(1);
    const auto brightness = [](Color color) { return (color.r + color.g + color.b) / 3; };
    const auto shown = [](const Graphic& graphic) { return graphic.GetColor().a * graphic.Tint().a; };
    for (const auto& [chip, on] :
         {std::pair{"Places", true}, std::pair{"Jobs", true}, std::pair{"Machines", false}, std::pair{"All", false}}) {
        SCOPED_TRACE(chip);
        GameObject& filter = Find(*map, std::string("Top Bar/Filters/") + chip);
        const Graphic& light = *Find(filter, "On").GetComponent<Image>();
        const Text& litName = *Find(filter, "On/Label").GetComponent<Text>();
        const Text& darkName = *Find(filter, "Label").GetComponent<Text>();
        EXPECT_EQ(litName.GetText(), darkName.GetText());
        EXPECT_FALSE(darkName.GetText().empty());
        EXPECT_EQ(shown(light), on ? 1.0f : 0.0f);
        EXPECT_EQ(shown(litName), on ? 1.0f : 0.0f);
        EXPECT_EQ(shown(darkName), on ? 0.0f : 1.0f);
        EXPECT_LT(brightness(litName.GetColor()) + 0.4f, brightness(light.GetColor())) << "dark on the accent";
        EXPECT_GT(brightness(darkName.GetColor()), brightness(filter.GetComponent<Image>()->GetColor()) + 0.3f)
            << "light on the dark chip";
    }
}

TEST_F(MapInfoTest, APlacesFlagStandsOverTheOtherMarksWhenItComesBackFromThePool) {
    // A zoom into a stage takes a place and a stage area away, and the place comes back: the view it is given is the
    // area's, which the pool keeps beneath the marks still shown.
    Location depot;
    Location yard;
    std::vector<std::shared_ptr<WorldIndicatorTarget>> places{Flag(depot), Flag(yard)};
    std::vector<std::shared_ptr<WorldIndicatorTarget>> areas;
    for (int i = 0; i < 2; ++i) {
        areas.push_back(std::make_shared<WorldIndicatorTarget>(*panel));
        areas.back()->SetStageArea(std::make_shared<MapStageArea>());
    }
    for (const auto& target : {areas[0], areas[1], places[0], places[1]}) {
        target->SetShown(true);
    }
    // The last area shown stands beneath the first.
    places[0]->SetShown(false);
    areas[1]->SetShown(false);
    places[0]->SetShown(true);
    for (const auto& place : places) {
        EXPECT_GT(place->GetView()->GetTransform().SiblingIndex(), areas[0]->GetView()->GetTransform().SiblingIndex());
    }
}

TEST_F(MapInfoTest, APlacesFlagIsNamedForThePlaceAndNotForItsKind) {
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

TEST_F(MapInfoTest, APlaceFoundOffersTravelThereAndOpenGroundOnlyTheWay) {
    // Every place of the town that the company has found is a flag on the map from which a machine travels there;
    // one not yet found shows the way there only, and the open ground has no spot to travel to.
    struct Case {
        const char* name;
        LocationKind kind;
        bool found;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"CompanyYard", LocationKind::StageYard, true, {"Show the way", "Travel here", "Open"}},
        {"GravelSupplier", LocationKind::Supplier, true, {"Show the way", "Travel here"}},
        {"TownDepot", LocationKind::Depot, true, {"Show the way", "Travel here", "Open"}},
        {"TownDepot", LocationKind::Depot, false, {"Show the way (off)", "Travel here (off)", "Open (off)"}},
        {"Meadow", LocationKind::OpenArea, false, {"Show the way"}},
    };
    SaveSlotManager::SelectSlot(1);
    for (const Case& c : cases) {
        Location place;
        place.name = c.name;
        place.kind = c.kind;
        place.SetUnlockedForLoad(c.found);
        panel->Select(true, panel->TakeView(), Flag(place));
        EXPECT_EQ(Rows(), c.rows) << c.name << (c.found ? " found" : " not found");
    }
}

TEST_F(MapInfoTest, MarksLaidSideBySideAtTheEdgeOfTheScreenStayOnIt) {
    // Three places that the map shows at one spot low on its left edge stand in a column there, the second above the
    // first and the third below it: that one stood under the foot of the screen, out of sight and out of reach.
    SaveSlotManager::SelectSlot(1);
    GameObject& town = Spawn(R"(name: Town
LocationManager:
  locations:
    - {name: Depot, kind: Depot, position: [0, 20, 0], outline: [[-5, 20, -5], [5, 20, -5], [5, 20, 5]]}
    - {name: Workshop, kind: Workshop, position: [0, 20, 0], outline: [[-5, 20, -5], [5, 20, -5], [5, 20, 5]]}
    - {name: Station, kind: FuelStation, position: [0, 20, 0], outline: [[-5, 20, -5], [5, 20, -5], [5, 20, 5]]}
)");
    RunFrames();
    for (const std::unique_ptr<Location>& place : town.GetComponent<LocationManager>()->GetMainLocations().Values()) {
        place->Unlock(false);
    }
    panel->stageAreaPositions.clear();
    panel->BuildTargets();
    panel->Tick(0.1f);
    const Rect room = RectTransform::Of(Find(*map, "Indicators")).GetRect();
    const float half = RectTransform::Of(Find(*map, "Indicators/Mark")).SizeDelta().y / 2;
    std::vector<Vector2> marks;
    for (const std::shared_ptr<WorldIndicatorTarget>& target : panel->GetTargets()) {
        ASSERT_TRUE(target->GetView());
        EXPECT_EQ(target->Edge(), IndicatorEdge::Left);
        marks.push_back(RectTransform::Of(*target->GetView()).AnchoredPosition());
    }
    ASSERT_EQ(marks.size(), 3u);
    for (const Vector2& mark : marks) {
        EXPECT_GE(mark.y - half, room.YMin()) << "a mark stands below the screen's foot";
        EXPECT_LE(mark.y + half, room.YMax());
        for (const Vector2& other : marks) {
            if (&other != &mark) {
                EXPECT_GE((other - mark).Magnitude(), 2 * half) << "two marks cover each other";
            }
        }
    }
}

TEST_F(MapInfoTest, MarksThatWouldCoverEachOtherStandSideBySide) {
    // In the yard the flag's spot laid the machines beside it, and the machine in the player's hands, standing
    // farther from the flag than a mark's width, kept a spot of its own under one of them.
    const float w = RectTransform::Of(Find(*map, "Indicators/Mark")).SizeDelta().x;
    const float step = w + 6;
    const float c = -w - 10;
    using Edge = IndicatorEdge;
    struct Case {
        const char* what;
        std::vector<MapPanel::SpreadMark> marks;
        std::vector<Vector2> laid;
    };
    const Case cases[] = {
        {"apart, each keeps its point", {{{0, 0}, Edge::None}, {{3 * w, 0}, Edge::None}}, {{0, 0}, {3 * w, 0}}},
        {"one at the flag, one beyond it and within a width of the first laid",
         {{{0, 0}, Edge::None}, {{0, 2}, Edge::None}, {{w + 10, 0}, Edge::None}},
         {{0, 0}, {step, 0}, {-step, 0}}},
        {"a spot of its own that one laid later would cover",
         {{{0, 0}, Edge::None}, {{c, 0}, Edge::None}, {{0, 1}, Edge::None}, {{0, 2}, Edge::None}},
         // One row from the machine on: the machine, the left one of the flag's, the flag and its right one.
         {{c + 2 * step, 0}, {c, 0}, {c + 3 * step, 0}, {c + step, 0}}},
    };
    std::vector<Vector2> laid;
    for (const Case& c : cases) {
        panel->LayOutSideBySide(c.marks, w, laid);
        EXPECT_EQ(laid, c.laid) << c.what;
    }
}

TEST(MapSpread, MarksAlongALineKeepAStepApartAndStayBetweenTheEdges) {
    struct Case {
        const char* what;
        std::vector<float> along;
        std::vector<float> spaced;
    };
    // A row on a screen 1280 wide, the marks 70 apart and kept 44 in from either edge.
    const Case cases[] = {
        {"a spot inside", {500, 570, 640}, {500, 570, 640}},
        {"a spot at the right edge", {1130, 1200, 1270}, {1096, 1166, 1236}},
        {"two spots side by side at the top", {1000, 1010, 1080}, {1000, 1070, 1140}},
        {"a spot at the left edge", {-26, 44, 114}, {44, 114, 184}},
        {"a line longer than the room", {60, 130, 200}, {44, 114, 184}},
    };
    for (const Case& c : cases) {
        std::vector<float> along = c.along;
        MapPanel::SpaceAlong(along, 70, 44, c.along.back() == 200 ? 150 : 1236);
        EXPECT_EQ(along, c.spaced) << c.what;
    }
}

} // namespace
} // namespace sitework
