/*
 * Checks the minimap's pin arithmetic on its own, then the whole map in a small world. The fixture
 * spawns three places, a fleet with no machine under control, the map from its prefab and a plain
 * object for the camera. Tests put a machine in the fleet, enable the map and then read markers,
 * target and canvas. The machine has to be there before the map is enabled when the markers are
 * read straight after. Targets are set and cleared through the map itself, through the missions'
 * navigation interface and through location events.
 */
#include "career/save/save_slot_manager.h"
#include "engine/canvas/pictures/vector_picture.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/io/file_store.h"
#include "hud/map/minimap.h"
#include "hud/map/minimap_marker.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/runtime/mission_interface.h"
#include "support/driven_machine.h"
#include "ui/ui_test_support.h"

#include <string_view>

namespace sitework {
namespace {

// The function takes the squared distance, so no square root is needed, and the second argument is
// the range at which the pin reaches the rim. At 50 m of 100 the pin stands at 140 x 2500 / 10000
// = 35, a quarter of the way out and not half. From 100 m on it stays at 140.
TEST(MinimapGeometry, PinsMoveOutWithTheSquaredDistanceUpToTheRim) {
    struct Case {
        float metres;
        float expected;
    };
    for (const Case& c : {Case{0, 0}, Case{50, 35}, Case{99, 137.214f}, Case{100, 140}, Case{400, 140}}) {
        EXPECT_NEAR(Minimap::PinDistance(c.metres * c.metres, 100.0f), c.expected, 1e-3f) << c.metres;
    }
}

// The angle is measured on the ground alone: a place 30 m up and 10 m ahead still bears 0. Its
// sign is that of a turn about the canvas's z axis, where positive goes to the left, so the
// marker's pivot can take it as it is. Straight behind must come out as +180, not -180.
TEST(MinimapGeometry, BearingIsZeroAheadAndNegativeToTheRight) {
    const Vector3 forward{0, 0, 1};
    const Vector3 right{1, 0, 0};
    EXPECT_NEAR(Minimap::Bearing(forward, right, {}, {0, 30, 10}), 0.0f, 1e-3f);
    EXPECT_NEAR(Minimap::Bearing(forward, right, {}, {10, 0, 0}), -90.0f, 1e-3f);
    EXPECT_NEAR(Minimap::Bearing(forward, right, {}, {-10, 0, 10}), 45.0f, 1e-3f);
    EXPECT_NEAR(Minimap::Bearing(forward, right, {}, {0, 0, -10}), 180.0f, 1e-3f);
}

class MinimapTest : public test::UITest {
protected:
    MinimapTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        // With a machine at the origin, Near is 50 m away, while Edge at 499 m and Far at 501 m
        // stand one metre either side of the map's range.
        GameObject& world = Spawn(R"(name: World
LocationManager:
  locations:
    - {name: Near, kind: Depot, position: [0, 0, 50], outline: [[-5, 0, 45], [5, 0, 45], [5, 0, 55]]}
    - {name: Edge, kind: Supplier, position: [499, 0, 0], outline: [[494, 0, -5], [504, 0, -5], [504, 0, 5]]}
    - {name: Far, kind: Workshop, position: [0, 0, -501], outline: [[-5, 0, -506], [5, 0, -506], [5, 0, -496]]}
FleetManager: {}
)");
        locations = world.GetComponent<LocationManager>();
        fleet = world.GetComponent<FleetManager>();
        // Every place starts unlocked; a test that needs a locked one locks it itself.
        for (Location& location : locations->locations) {
            location.Unlock(false);
        }
        canvas = &SpawnCanvas("[]");
        const Ref<GameObject> object =
            Instantiate(Resources::LoadPrefab("ui/hud/minimap"), Ref<Transform>(&canvas->GetTransform()));
        RunFrames();
        map = object->GetComponent<Minimap>();
        map->Init();
        // Left unturned, the camera looks along +z, so a place at greater z than the machine lies
        // straight ahead and its pin goes straight up.
        camera = &GameObject::Create("Camera");
        map->cameraTransform = &camera->GetTransform();
    }

    // Gives a reference into the manager's own list, so tests can change the place and compare its
    // address with a marker's. An unknown name throws, which fails the test at once.
    Location& Place(std::string_view name) {
        for (Location& location : locations->locations) {
            if (location.name == name) {
                return location;
            }
        }
        throw std::runtime_error("no such place");
    }

    // Writes the truck straight into the fleet as the current machine. Each call spawns another
    // truck, so tests that drive on move the current machine instead of calling this again.
    void PutMachineAt(const Vector3& position) {
        GameObject& truck = Spawn("name: Truck\nInertiaTunedMachine: {record: {id: 1}}");
        truck.GetTransform().SetPosition(position);
        fleet->GetFleetList().current = truck.GetComponent<Machine>();
    }

    test::TemporaryDirectory folder;
    Ref<LocationManager> locations;
    Ref<FleetManager> fleet;
    GameObject* canvas = nullptr;
    GameObject* camera = nullptr;
    Ref<Minimap> map;
};

// Guards the link between the drawing and the world: if the picture is moved or scaled, or a road
// is redrawn elsewhere, the pins no longer match the ground under them.
TEST_F(MinimapTest, ItsGroundShowsTheTownsRoadsAndSitesWhereTheyLie) {
    // The ground's picture lies on a 1200 m square about the world's origin, x right and z up, drawn here at 2 m a
    // pixel; what the town has where (content/world/town.world.yaml).
    const Ref<Transform> ground = map->mapContent->Find("Town");
    ASSERT_TRUE(ground);
    const auto* rect = dynamic_cast<const RectTransform*>(ground.Get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetRect(), (Rect{-600, -600, 1200, 1200}));
    const std::shared_ptr<Sprite>& sprite = ground->GetGameObject().GetComponent<Image>()->GetSprite();
    ASSERT_TRUE(sprite && sprite->Picture());
    EXPECT_TRUE(sprite->Picture()->IsWhite()) << "the image tints it, and its texture keeps the alpha alone";
    constexpr int kPixels = 600;
    const engine::Bitmap picture = sprite->Picture()->Rasterize(kPixels, kPixels, 0);
    // Bitmap rows run downwards while z runs up, hence 600 - z. The crossroads at (-20, 20) is
    // read at pixel (290, 290). Alpha alone tells the kinds apart: below 16 is empty, from 16 to
    // 95 a pad, and 96 or more a road.
    const auto shownAt = [&picture](float x, float z) -> std::string_view {
        const Color32 pixel = picture.At(static_cast<int>((x + 600) / 2), static_cast<int>((600 - z) / 2));
        return pixel.a < 16 ? "nothing" : pixel.a < 96 ? "a pad" : "a road";
    };
    struct Case {
        const char* what;
        // World x and z; the vector's y holds z.
        Vector2 at;
        std::string_view shown;
    };
    for (const Case& c : {
             Case{"the crossroads of the main and high streets", {-20, 20}, "a road"},
             Case{"the main street by the supplier", {180, 20}, "a road"},
             Case{"the high street at the town's south edge", {-20, -430}, "a road"},
             Case{"the south ring", {100, -220}, "a road"},
             Case{"the north ring", {-100, 260}, "a road"},
             Case{"the west ring", {-300, -100}, "a road"},
             Case{"the east ring", {300, 150}, "a road"},
             Case{"the company yard", {30, 85}, "a pad"},
             Case{"the far south plot", {-380, -330}, "a pad"},
             Case{"the far north plot", {150, 370}, "a pad"},
             Case{"the land between the main street and the north ring", {-240, 120}, "nothing"},
             Case{"the land east of the high street", {0, -120}, "nothing"},
             Case{"the land past the east ring", {360, -240}, "nothing"},
         }) {
        EXPECT_EQ(shownAt(c.at.x, c.at.y), c.shown) << c.what;
    }
}

TEST_F(MinimapTest, WithoutAControlledMachineTheFrameIsSkipped) {
    map->SetEnabled(true);
    map->SetTargetPosition(10, 0, 10);
    // Long enough to take in a periodic refresh of the markers, for which 62 frames are enough in
    // the next test.
    RunFrames(70);
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_TRUE(map->GetMarkers().empty());
    EXPECT_TRUE(map->IsTargetShown());
}

// Markers follow the order of the location list, not the distance, which is why the index tells
// which place is meant.
TEST_F(MinimapTest, PlacesWithinRangeGetMarkersPlacedByDistance) {
    PutMachineAt({0, 0, 0});
    map->SetEnabled(true);
    ASSERT_EQ(map->GetMarkers().size(), 2u) << "499 m is in range, 501 m is not";
    EXPECT_EQ(map->GetMarkers()[0].first.Get(), &Place("Near"));
    RunFrames();
    const Ref<MinimapMarker> near = map->GetMarkers()[0].second;
    EXPECT_NEAR(near->pin->LocalPosition().y, 35.0f, 1e-3f) << "50 m is 140 x 2500 / 10000";
    const Ref<MinimapMarker> edge = map->GetMarkers()[1].second;
    // Range for a marker and range for the pin's travel differ: at 499 m a place is still marked,
    // but its pin has been at the rim since 100 m.
    EXPECT_NEAR(edge->pin->LocalPosition().y, 140.0f, 1e-3f);
    EXPECT_TRUE(edge->pin->LocalRotation().Equals(Quaternion::Identity())) << "on the rim it leans with the pivot";

    // The machine drives off: at the next refresh the far place comes in and the near ones go.
    FleetManager::GetCurrentMachine()->GetTransform().SetPosition({0, 0, -400});
    // Near is now 450 m away and keeps its marker, Far is 101 m away and gains one, and Edge, at
    // about 640 m, loses its own. The count stays at two, so the places themselves have to be
    // checked.
    RunFrames(62);
    ASSERT_EQ(map->GetMarkers().size(), 2u);
    EXPECT_EQ(map->GetMarkers()[0].first.Get(), &Place("Near")) << "450 m away";
    EXPECT_EQ(map->GetMarkers()[1].first.Get(), &Place("Far"));
}

TEST_F(MinimapTest, TheMapGoesWithTheMachinesBodyAndNotWithWhereItWasPutDown) {
    Machine& paver = *Spawn(test::kDrivenMachineYaml).GetComponent<Machine>();
    paver.Setup(nullptr);
    // Moves only the body, while the machine's root stays at the origin. Measured from the root,
    // Near would be 50 m away and its pin at 35.
    paver.GetTransform().Find("Body")->SetPosition({0, 0, 48});
    TakeErrors();
    fleet->GetFleetList().current = &paver;
    map->SetEnabled(true);
    map->SetTarget(Ref<Location>(Place("Near")));
    RunFrames();
    EXPECT_NEAR(map->targetMarker->pin->LocalPosition().y, 0.056f, 1e-3f) << "2 m ahead: 140 x 4 / 10000";
    // The ground slides opposite to the machine, one canvas unit to a metre.
    EXPECT_EQ(map->mapContent->AnchoredPosition(), Vector2(0, -48));
}

TEST_F(MinimapTest, AMapThatStandsStillKeepsItsCanvasUntilTheCameraOrTheMachineMoves) {
    PutMachineAt({0, 0, 0});
    map->SetEnabled(true);
    map->SetTarget(Ref<Location>(Place("Near")));
    RunFrames(2);
    const Canvas& drawn = *map->GetGameObject().GetTransform().Find("Map")->GetGameObject().GetComponent<Canvas>();
    // The revision stands for the canvas's drawn content: equal numbers mean that the idle frames
    // caused no redraw.
    const unsigned revision = drawn.PictureRevision();
    RunFrames(3);
    EXPECT_EQ(drawn.PictureRevision(), revision);

    // The camera now looks along +x, so the place at +z is a quarter turn to the left, a bearing
    // of +90.
    camera->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    RunFrames();
    EXPECT_NE(drawn.PictureRevision(), revision);
    const Ref<MinimapMarker> near = map->GetMarkers()[0].second;
    EXPECT_NEAR(near->pivot->LocalRotation().EulerAngles().z, 90.0f, 1e-2f) << "the place ahead lies to the left";
    const unsigned turned = drawn.PictureRevision();
    FleetManager::GetCurrentMachine()->GetTransform().SetPosition({0, 0, 10});
    RunFrames();
    EXPECT_NE(drawn.PictureRevision(), turned);
    // The machine went 10 m towards a place 50 m off, so the pin comes in from 35 to 140 x 1600 /
    // 10000 = 22.4.
    EXPECT_NEAR(near->pin->LocalPosition().y, Minimap::PinDistance(40 * 40, 100), 1e-3f);
}

TEST_F(MinimapTest, ALocationTargetIsForcedAvailableUntilAMachineReachesIt) {
    Location& far = Place("Far");
    far.Lock();
    ASSERT_FALSE(far.IsAvailable());
    std::vector<Ref<Location>> raised;
    EventChannelRegistry::NavigationTargetChanged +=
        [&raised](const NavigationTargetChangedArgs& args) { raised.push_back(args.target); };
    // Availability is lent for as long as the place is the target: setting it opens the locked
    // place, and reaching it below takes that back.
    map->SetTarget(Ref<Location>(far));
    EXPECT_TRUE(far.IsAvailable());
    EXPECT_TRUE(map->HasTarget());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Get(), &far);
    EXPECT_EQ(map->targetMarker->worldPosition, far.position);

    // Another place's event leaves it; its own clears it and unmarks the place.
    EventChannelRegistry::MachineLocationChanged.Raise({}, {{}, Ref<Location>(Place("Near")), true});
    EXPECT_TRUE(map->IsTargetShown());
    EventChannelRegistry::MachineLocationChanged.Raise({}, {{}, Ref<Location>(far), true});
    EXPECT_FALSE(map->IsTargetShown());
    EXPECT_FALSE(map->HasTarget());
    EXPECT_FALSE(far.IsAvailable());
    EXPECT_EQ(raised.size(), 1u) << "clearing raises nothing";
}

// Both conditional clears compare the given place with the current target, so a caller that
// finishes with one place cannot wipe a target set since for another.
TEST_F(MinimapTest, ClearingSomethingElseOrNothingChangesNothing) {
    map->ClearTarget();
    EXPECT_FALSE(map->IsTargetShown());
    map->SetTarget(Ref<Location>(Place("Near")));
    map->ClearTargetIf(&Place("Edge"));
    map->ClearNavigationTargetIf(Ref<Location>(Place("Edge")), true);
    EXPECT_TRUE(map->IsTargetShown());
    map->ClearTargetIf(&Place("Near"));
    EXPECT_FALSE(map->IsTargetShown());
}

TEST_F(MinimapTest, ATargetSwitchesTheMapBackOnWithItsSound) {
    map->Toggle();
    ASSERT_FALSE(map->IsUserEnabled());
    // Forgets whatever the toggle played, since the check below compares the whole list.
    host->sounds.clear();
    map->SetTargetPosition(5, 0, 5);
    EXPECT_TRUE(map->IsUserEnabled());
    EXPECT_TRUE(map->IsEnabled());
    EXPECT_EQ(host->sounds, std::vector<UISoundId>{UISoundId::TargetSet});
}

// The second argument says whether the call is announced. Only an announced call for the place
// already targeted acts as a toggle and clears it.
TEST_F(MinimapTest, TheMissionsReachItAndAnAnnouncedSecondSetToggles) {
    ASSERT_EQ(MissionInterface::GetNavigation().Get(), static_cast<INavigationTarget*>(map.Get()));
    const Ref<Location> near(Place("Near"));
    MissionInterface::GetNavigation()->SetNavigationTarget(near, true);
    EXPECT_EQ(map->GetTarget(), near);
    MissionInterface::GetNavigation()->SetNavigationTarget(near, false);
    EXPECT_TRUE(map->HasTarget()) << "unannounced, the same target stays";
    MissionInterface::GetNavigation()->SetNavigationTarget(near, true);
    EXPECT_FALSE(map->HasTarget());
    // The fixture has no popups: the two announced calls each asked for their toast.
    EXPECT_EQ(TakeErrors().size(), 2u);
}

} // namespace
} // namespace sitework
