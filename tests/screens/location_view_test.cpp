/*
 * Checks the view that opens over the game when the player is at a place, with a different page
 * for each kind of place. The fixture builds the view with four test pages under it, and Show
 * picks the page by the kind of the location. Opening pauses the host and hides its HUD, and
 * closing undoes both. The action button follows the page on show, and the back key is offered to
 * that page before the view closes.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "screens/locations/i_location_page.h"
#include "screens/locations/location_view.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"
#include "ui/windows/ui_window.h"

namespace sitework {
namespace {

/// A page of a place that offers an action and, once, keeps the back key for itself.
class TestPage final : public UIWindow, public ILocationPage {
public:
    bool HasAction() const override { return offersAction; }
    void RunAction() override { ++actions; }
    std::string ActionLabel() const override { return "Act"; }
    // The flag is returned and cleared in one step, so a page set to keep the back key takes one
    // press and lets the next through to the view.
    bool HandleBack() override { return std::exchange(keepsBack, false); }

    bool offersAction = true;
    bool keepsBack = false;
    int actions = 0;

protected:
    void Initialize() override {}
    void Populate() override {}
};

class LocationViewTest : public test::UITest {
protected:
    LocationViewTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: View
    RectTransform: {}
    LocationView: {nameText: Name, kindText: Kind, picture: Picture, actionButton: Action, backButton: Back}
    children:
      - {name: Name, RectTransform: {}, UIText: {text: ''}}
      - {name: Kind, RectTransform: {}, UIText: {text: ''}}
      - {name: Picture, RectTransform: {}, Image: {}}
      - {name: Action, RectTransform: {anchor: BottomRight, size: 80, position: [-60, 60]}, Image: {},
         AnimatedButton: {}}
      - {name: Back, RectTransform: {anchor: TopLeft, size: 80, position: [60, -60]}, Image: {}, AnimatedButton: {}}
)");
        view = Find(canvas, "View").GetComponent<LocationView>();
        // The ids run without a gap from 20, so the page with a given id sits at index id - 20 in
        // pages: pages[1] is page 21, the workshop's.
        for (const std::int32_t id : {20, 21, 22, 23}) {
            GameObject& object = GameObject::Create("Page " + std::to_string(id));
            // The pages hang under the view and get their ids here, before any test calls Show,
            // which has to find them by those ids.
            object.GetTransform().SetParent(&view->GetTransform(), false);
            TestPage& page = object.AddComponent<TestPage>();
            page.windowId = id;
            pages.push_back(&page);
        }
    }

    static Location Place(std::string name, LocationKind kind) {
        Location place;
        place.name = std::move(name);
        place.kind = kind;
        return place;
    }

    Ref<LocationView> view;
    std::vector<Ref<TestPage>> pages;
};

TEST_F(LocationViewTest, EachKindWithAViewOpensItsOwnPageOverAPausedGame) {
    for (const auto& [kind, page] : {std::pair{LocationKind::Depot, 20}, std::pair{LocationKind::Workshop, 21},
                                     std::pair{LocationKind::FuelStation, 22}, std::pair{LocationKind::Dealer, 23}}) {
        const Location place = Place("CityDepot", kind);
        view->Show(place);
        ASSERT_TRUE(view->IsOpen()) << EnumName(kind);
        EXPECT_EQ(view->GetCurrentPage()->windowId, page);
        EXPECT_TRUE(host->paused);
        EXPECT_FALSE(host->hudVisible);
        EXPECT_TRUE(view->picture->GetSprite()) << EnumName(kind);
        // No frame is run after the close, so the check below holds the view to dropping its
        // sprite within Close itself and not at the end of an animation.
        view->Close(true);
        EXPECT_FALSE(view->picture->GetSprite()) << "the picture goes with the view";
    }
    const Location depot = Place("CityDepot", LocationKind::Depot);
    view->Show(depot);
    // The name of the place is a key and not the text on show: "CityDepot" reads "City depot".
    EXPECT_EQ(view->nameText->GetText(), "City depot");
    EXPECT_EQ(view->kindText->GetText(), "Depot");
}

TEST_F(LocationViewTest, TheWorkshopAndTheFillingStationShowPicturesOfTheirOwn) {
    // Each of the company's places shows itself behind its page, as the depot does, rather than a menu's plain land.
    const auto picture = [](LocationKind kind) { return std::string(LocationView::PageFor(kind)->picturePath); };
    // The paths are copied into std::string, so the comparisons below are of the text and not of
    // pointers. The result of PageFor is dereferenced, so the lambda is for kinds that have a
    // page.
    const std::string workshop = picture(LocationKind::Workshop);
    const std::string station = picture(LocationKind::FuelStation);
    for (const std::string& other : {picture(LocationKind::Depot), std::string("ui/screens/backdrops/hills"),
                                     std::string("ui/screens/backdrops/sky")}) {
        EXPECT_NE(workshop, other);
        EXPECT_NE(station, other);
    }
    EXPECT_NE(workshop, station);
}

TEST_F(LocationViewTest, APlaceOfAKindWithoutAViewOpensNothing) {
    for (const LocationKind kind : {LocationKind::JobSite, LocationKind::MissionZone, LocationKind::Supplier}) {
        const Location place = Place("CityDepot", kind);
        // Show on a kind without a page has to leave the view closed; an open view with no page
        // would have nothing to fill it.
        view->Show(place);
        EXPECT_FALSE(view->IsOpen()) << EnumName(kind);
    }
}

TEST_F(LocationViewTest, TheActionButtonIsThePagesAndBackAsksThePageFirst) {
    // This is page 21, which comes up further down. Page 20, the depot's, keeps its action, so the
    // same button is seen both shown and hidden.
    pages[1]->offersAction = false;
    const Location depot = Place("CityDepot", LocationKind::Depot);
    view->Show(depot);
    EXPECT_TRUE(view->actionButton->GetGameObject().IsActiveSelf());
    Tap(view->actionButton->GetGameObject());
    RunFrames(2);
    EXPECT_EQ(pages[0]->actions, 1);
    // The page changes inside the open view, so the button has to be judged again on each change
    // of page and not just in Show.
    view->ShowPage(21);
    EXPECT_FALSE(view->actionButton->GetGameObject().IsActiveSelf()) << "a page without an action hides it";

    pages[1]->keepsBack = true;
    view->Back();
    EXPECT_TRUE(view->IsOpen()) << "the page went back within itself";
    view->Back();
    EXPECT_FALSE(view->IsOpen());
    EXPECT_TRUE(host->hudVisible);
    EXPECT_FALSE(host->paused);
}

} // namespace
} // namespace sitework
