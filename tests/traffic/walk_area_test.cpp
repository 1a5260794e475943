/*
 * Tests the editing of walk area links, the choice of the next waypoint, and walkers moved along
 * pavements by a `LocationArea`. The plain tests call a `WalkArea` directly, while the fixtures
 * spawn a `LocationArea` with a `WalkArea` as its child and step it by hand with `Tick` at a
 * thirtieth of a second. Walkers are told apart by pointer, so one that goes to the pool and
 * returns is known again by a jump in its position. Results depend on the seed, which is set
 * before walkers are spawned or waypoints drawn.
 */
#include "engine/resources/resource_store.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/content_node.h"
#include "locations/ambient/ambient_character.h"
#include "locations/ambient/location_area.h"
#include "locations/ambient/walk_area.h"
#include "locations/location_fixture.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "support/engine_test.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace sitework::test {
namespace {

using Links = std::vector<std::vector<std::int32_t>>;

// Copies out the links alone, in waypoint order, so that one comparison covers the targets, their
// order and any duplicates.
Links LinksOf(const WalkArea& area) {
    Links links;
    for (const WalkWaypoint& waypoint : area.waypoints) {
        links.push_back(waypoint.links);
    }
    return links;
}

// Lays the waypoints along x, 10 apart: a count of 3 gives x 0, 10 and 20. Links are not set here,
// so a test adds its own by hand or with `LinkRing`. The radius of 2 is what the random point test
// measures against.
void Fill(WalkArea& area, int count) {
    area.waypoints.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        area.waypoints[static_cast<std::size_t>(i)].position = {static_cast<float>(i) * 10, 0, 0};
        area.waypoints[static_cast<std::size_t>(i)].radius = 2;
    }
}

TEST(WalkAreaTest, TheEditingKeepsEveryLinkValidAndSingle) {
    WalkArea three;
    Fill(three, 3);
    // The ring links a waypoint to its next one, then to its previous one, so waypoint 0 of three
    // gets 1 and then 2.
    three.LinkRing();
    EXPECT_EQ(LinksOf(three), (Links{{1, 2}, {2, 0}, {0, 1}}));
    WalkArea one;
    Fill(one, 1);
    // With a single waypoint, next and previous are both the waypoint itself, and the link is held
    // once.
    one.LinkRing();
    EXPECT_EQ(LinksOf(one), (Links{{0}}));
    WalkArea two;
    Fill(two, 2);
    // Next and previous are the same neighbour here, so each waypoint ends with one link, not two.
    two.LinkRing();
    EXPECT_EQ(LinksOf(two), (Links{{1}, {0}}));

    // A link to itself and a link to an index past the end must change nothing. The pair after
    // them takes link 1 off waypoint 0 and puts it back at the end, which turns {1, 2} into {2,
    // 1}.
    three.ToggleLink(2, 2);
    three.ToggleLink(0, 3);
    three.ToggleLink(0, 1);
    three.ToggleLink(0, 1);
    EXPECT_EQ(LinksOf(three), (Links{{2, 1}, {2, 0}, {0, 1}}));
    // Indices on either side of the valid range 0 to 2 are ignored, so the size stays at three.
    three.RemoveNode(-1);
    three.RemoveNode(3);
    EXPECT_EQ(three.waypoints.size(), 3u);
    // Removing a waypoint drops the links to it and moves higher indices down by one: the old
    // waypoint 1 held {2, 0}, loses the 0, and its 2 becomes 1.
    three.RemoveNode(0);
    EXPECT_EQ(LinksOf(three), (Links{{1}, {0}}));

    WalkArea split;
    Fill(split, 3);
    split.waypoints[0].links = {1};
    split.waypoints[1].links = {0};
    // Waypoint 2 goes in between 0 and 1: both ends now link to it instead of to each other, and
    // it links back to both.
    split.SplitLink(0, 1, 2);
    EXPECT_EQ(LinksOf(split), (Links{{2}, {2}, {1, 0}}));

    // Index 7 does not exist and must be skipped without stopping the marks that follow it, which
    // is why a valid 0 comes after it.
    const std::int32_t marks[] = {1, 7, 0};
    split.MarkNodesOccupied(marks);
    EXPECT_TRUE(split.waypoints[0].occupied && split.waypoints[1].occupied && !split.waypoints[2].occupied);
}

TEST(WalkAreaTest, TheNextWaypointIsNeverBackUnlessItIsTheOnlyWay) {
    Random::Seed(5);
    WalkArea area;
    Fill(area, 4);
    area.waypoints[1].links = {0, 2, 3};
    area.waypoints[2].links = {1};
    area.waypoints[3].closed = true;
    // The choice is random, so one right answer could be luck; twenty draws make a wrong candidate
    // likely to show.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(area.ChooseNext(0, 1), 2); // 3 is closed, 0 is where it came from
    }
    EXPECT_EQ(area.ChooseNext(1, 2), 1); // a dead end sends it back
    area.waypoints[0].links = {};
    EXPECT_EQ(area.ChooseNext(0, 0), -1); // nowhere to go
    for (int i = 0; i < 20; ++i) {
        // Points are drawn from a disc smaller than the waypoint's radius of 2, shrunk by the
        // arrival factor. The small addition allows for float rounding.
        const Vector3 p = area.RandomPointAt(1);
        EXPECT_LE((p - area.waypoints[1].position).Magnitude(), 2 * (1 - area.arrivalFactor) + 1e-4f);
    }
}

constexpr std::string_view kWalkerPath = "people/walker.prefab.yaml";
constexpr std::string_view kWalker = "name: Walker\nAmbientCharacter: {baseSpeed: 1.5}\n";

/// People on a pavement of their own.
class PedestrianTest : public EngineTest {
protected:
    /// The people's object: `count` walkers wanted, and no more allowed, on a pavement of the given waypoints (each
    /// a line indented by eight).
    GameObject& SpawnPeople(int count, std::string_view waypoints) {
        // The prefab has to be written before the spawn, since the `LocationArea` in the text
        // below refers to it as `@people/walker`.
        WriteContent(kWalkerPath, kWalker);
        return Spawn(fmt::format(R"(name: People
LocationArea: {{prefabs: ["@people/walker"], targetCount: {0}, maxCount: {0}, minSpawnDistance: 0}}
children:
  - name: Pavement
    WalkArea:
      waypoints:
{1})",
                                 count, waypoints));
    }
};

TEST_F(PedestrianTest, PeopleWalkTheirPavementAndLeaveByItsEnds) {
    Random::Seed(2);
    GameObject& object = SpawnPeople(3, R"(        - {position: [0, 0, 0], links: [1], radius: 1.5, exit: true}
        - {position: [10, 0, 0], links: [0, 2], radius: 1.5, spawnable: true}
        - {position: [20, 0, 0], links: [1, 3], radius: 1.5, spawnable: true}
        - {position: [30, 0, 0], links: [2], radius: 1.5, exit: true}
)");
    LocationArea& people = *object.GetComponent<LocationArea>();
    RunFrames(2);
    EXPECT_EQ(people.Spawn(3), 3);
    // A walker who left by an end and came back from the pool shows as a jump to a spawn point.
    std::map<const AmbientCharacter*, Vector3> last;
    int comebacks = 0;
    // 1800 ticks make one minute of walking. The bounds below are the waypoints' radius of 1.5
    // plus 0.1 of slack, so x may run from -1.6 to 31.6 on a pavement from 0 to 30.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        for (const Ref<AmbientCharacter>& character : people.GetCharacters()) {
            const Vector3 at = character->Position();
            EXPECT_NEAR(at.z, 0, 1.6f) << "off the pavement";
            EXPECT_GT(at.x, -1.6f);
            EXPECT_LT(at.x, 31.6f);
            EXPECT_LE(character->velocity.Magnitude(), character->MaxSpeed() + 1e-3f);
        }
        people.Tick(1.0f / 30);
        for (const Ref<AmbientCharacter>& character : people.GetCharacters()) {
            const auto found = last.find(character.Get());
            // A step within one tick is far below 3, while the way from an end to the nearest
            // spawn point is about 7 at the least: 10 between the centres, less a radius of 1.5 at
            // both. Entries in `last` are kept while a walker is in the pool, so a late return is
            // still counted.
            if (found != last.end() && (found->second - character->Position()).Magnitude() > 3) {
                ++comebacks;
            }
            last[character.Get()] = character->Position();
        }
    }
    // Those who reach an end leave for the pool, and others come in their place: three are about at any time.
    EXPECT_EQ(people.GetCharacters().size(), 3u);
    EXPECT_GT(comebacks, 0);
}

/// The waypoints of the game's pavements (content/scenes/game.scene.yaml), as lines for `SpawnPeople`, by pavement.
std::map<std::string, std::string> GamePavements() {
    std::map<std::string, std::string> pavements;
    const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
    // A scene that is not found gives an empty span and so an empty map, which the caller's check
    // on the number of pavements turns into a failure.
    for (const ContentNode& object : scene ? (*scene)["objects"].Items() : std::span<const ContentNode>()) {
        if (object.Get<std::string>("name", "") != "Pedestrians") {
            continue;
        }
        for (const ContentNode& pavement : object["children"].Items()) {
            // The entry is made even for a pavement with no waypoints, so it still counts towards
            // the size of the map.
            std::string& lines = pavements[pavement.Get<std::string>("name", "")];
            for (const ContentNode& waypoint : pavement["WalkArea"]["waypoints"].Items()) {
                const std::span<const ContentNode> at = waypoint["position"].Items();
                std::vector<std::int32_t> links;
                for (const ContentNode& link : waypoint["links"].Items()) {
                    links.push_back(link.As<std::int32_t>());
                }
                // The eight leading spaces match the nesting in `SpawnPeople`, and the doubled
                // braces come out as single ones. Radius and the two flags fall back to 1 and
                // false when the scene leaves them out.
                lines += fmt::format("        - {{position: [{}, {}, {}], links: [{}], radius: {}, spawnable: {}, "
                                     "exit: {}}}\n",
                                     at[0].As<float>(), at[1].As<float>(), at[2].As<float>(), fmt::join(links, ", "),
                                     waypoint.Get<float>("radius", 1), waypoint.Get<bool>("spawnable", false),
                                     waypoint.Get<bool>("exit", false));
            }
        }
    }
    return pavements;
}

// The townspeople of the game's main street turn round at the ends of its pavements or go home by the ways off them,
// and leave the world only at the doors those lead to: each way home is walked.
TEST_F(PedestrianTest, TheMainStreetsPeopleLeaveOnlyAtTheDoorsTheyGoHomeTo) {
    const std::map<std::string, std::string> pavements = GamePavements();
    ASSERT_EQ(pavements.size(), 2u);
    for (const auto& [name, waypoints] : pavements) {
        SCOPED_TRACE(name);
        // Seeding again for each pavement keeps its random draws from depending on how many the
        // pavement before it used.
        Random::Seed(3);
        GameObject& object = SpawnPeople(6, waypoints);
        LocationArea& people = *object.GetComponent<LocationArea>();
        RunFrames(2);
        ASSERT_GT(people.Spawn(6), 0);
        const WalkArea& area = *object.GetTransform().Find("Pavement")->GetGameObject().GetComponent<WalkArea>();
        std::map<std::int32_t, int> left;
        std::map<const AmbientCharacter*, Vector3> last;
        // 27000 ticks are fifteen minutes of walking, long enough for the less used ways home to
        // be taken too.
        for (int frame = 0; frame < 30 * 60 * 15; ++frame) {
            people.Tick(1.0f / 30);
            std::map<const AmbientCharacter*, Vector3> now;
            for (const Ref<AmbientCharacter>& character : people.GetCharacters()) {
                now[character.Get()] = character->Position();
            }
            // A walker who left shows as gone, or as a jump to a spawn point when the pool sent it straight back.
            for (const auto& [character, at] : last) {
                if (const auto found = now.find(character);
                    found != now.end() && (found->second - at).Magnitude() < 3) {
                    continue;
                }
                // `at` is where the walker stood a tick before it left, so half a unit is added to
                // the radius: an exit of radius 1.5 accepts up to 2. With no exit near, the index
                // stays -1 and the check fails.
                std::int32_t door = -1;
                for (std::int32_t i = 0; i < static_cast<std::int32_t>(area.waypoints.size()); ++i) {
                    const WalkWaypoint& waypoint = area.waypoints[static_cast<std::size_t>(i)];
                    if (waypoint.exit && (waypoint.position - at).Magnitude() <= waypoint.radius + 0.5f) {
                        door = i;
                    }
                }
                EXPECT_GE(door, 0) << "a walker left at " << at.x << ", " << at.z;
                ++left[door];
            }
            // The map is replaced rather than added to, so a walker in the pool is counted as
            // leaving once and not again when it returns.
            last = std::move(now);
        }
        std::int32_t exits = 0;
        for (const WalkWaypoint& waypoint : area.waypoints) {
            exits += waypoint.exit;
        }
        // `left` has one key per exit used, so its size equals the number of exits when all were
        // used, however often.
        EXPECT_EQ(std::ssize(left), exits) << "not every way home was walked";
    }
}

TEST_F(PedestrianTest, PeopleKeepOutOfAPlaceClosedToThemAndLeaveAWalkAreaHandedBack) {
    Random::Seed(3);
    GameObject& object = SpawnPeople(4, R"(        - {position: [0, 0, 0], links: [1], radius: 1.5, spawnable: true}
        - {position: [10, 0, 0], links: [0, 2], radius: 1.5, spawnable: true}
        - {position: [20, 0, 0], links: [1, 3], radius: 1.5, spawnable: true}
        - {position: [30, 0, 0], links: [2, 4], radius: 1.5, spawnable: true}
        - {position: [40, 0, 0], links: [3], radius: 1.5, spawnable: true}
)");
    LocationArea& people = *object.GetComponent<LocationArea>();
    RunFrames(2);
    ASSERT_EQ(people.Spawn(4), 4);
    // A site at work closes the middle of the pavement: whoever stands in it goes at once, and the others turn
    // round before they walk in.
    const Bounds site(Vector3(25, 0, 0), Vector3(8, 4, 8));
    people.AddExclusion(site);
    const auto inside = [&](const Vector3& at) { return std::abs(at.x - 25) < 4 && std::abs(at.z) < 4; };
    // No `Tick` has run since the exclusion was added, so the walkers inside must be gone by the
    // time that call returns.
    for (const Ref<AmbientCharacter>& character : people.GetCharacters()) {
        EXPECT_FALSE(inside(character->Position())) << "left standing in the closed place";
    }
    for (int frame = 0; frame < 30 * 90; ++frame) {
        people.Tick(1.0f / 30);
        for (const Ref<AmbientCharacter>& character : people.GetCharacters()) {
            EXPECT_FALSE(inside(character->Position())) << "walked into the closed place at frame " << frame;
        }
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_FALSE(people.GetCharacters().empty()) << "the open ends of the pavement stay walked";
    EXPECT_FALSE(people.IsPointBlocked({5, 0, 0}));
    EXPECT_TRUE(people.IsPointBlocked({25, 0, 0}));

    // Open again, and the walk area handed back as a whole: all of its people go to the pool.
    people.RemoveExclusion(site);
    // Both counts are read before the release, with no `Tick` in between, so the pool must grow by
    // exactly the number who were walking.
    const std::size_t walking = people.GetCharacters().size();
    const std::size_t pooled = people.PooledCount();
    LocationArea::ReleaseSubArea(*object.GetTransform().Find("Pavement")->GetGameObject().GetComponent<WalkArea>());
    EXPECT_TRUE(people.GetCharacters().empty());
    EXPECT_EQ(people.PooledCount(), pooled + walking);
}

/// The game's flatbed parked across a pavement that people walk.
class PedestrianMachineTest : public LocationTest {
protected:
    // Builds the whole site before the test body runs. The floor's centre is at -0.5 with a height
    // of 1, so its top is at y 0, level with the waypoints. The truck starts at x 20, right on the
    // middle waypoint, with its 8.3 length across the pavement.
    PedestrianMachineTest() {
        WriteContent(kWalkerPath, kWalker);
        GameObject& site = Spawn(R"(name: Site
children:
  - name: Floor
    position: [0, -0.5, 0]
    BoxCollider: {size: [200, 1, 200]}
  - name: Fleet
    FleetManager:
      machineIdNames: [{id: 1, name: flatbed_truck}]
      records: [{id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}]
      startFleet: [{id: 1, position: [20, 0.1, 0]}]
  - name: People
    LocationArea: {prefabs: ["@people/walker"], targetCount: 4, maxCount: 4, minSpawnDistance: 0}
    children:
      - name: Pavement
        WalkArea:
          waypoints:
            - {position: [0, 0, 0], links: [1], radius: 1.5, spawnable: true}
            - {position: [10, 0, 0], links: [0, 2], radius: 1.5, spawnable: true}
            - {position: [20, 0, 0], links: [1, 3], radius: 1.5, spawnable: true}
            - {position: [30, 0, 0], links: [2, 4], radius: 1.5, spawnable: true}
            - {position: [40, 0, 0], links: [3], radius: 1.5, spawnable: true}
)");
        fleet = site.GetTransform().Find("Fleet")->GetGameObject().GetComponent<FleetManager>();
        people = site.GetTransform().Find("People")->GetGameObject().GetComponent<LocationArea>();
        RunFrames(3);
        // The start fleet is brought in by a coroutine, so frames have to run before the machine
        // can be asked for by its id.
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
        truck = fleet->GetMachineInstance(1);
        // Out in the world and the player's, though not in the player's hands: parked.
        for (MachineRecord& record : fleet->records) {
            record.state = MachineRecord::kInUse;
        }
        fleet->SetCurrentMachine({});
        RunFrames(1);
    }

    Ref<FleetManager> fleet;
    Ref<LocationArea> people;
    // May be empty if the spawn failed, so a test has to check it before use.
    Ref<Machine> truck;
};

TEST_F(PedestrianMachineTest, PeopleKeepOutOfAParkedMachineAndOfTheOneInThePlayersHandsWhenItComesUponThem) {
    ASSERT_TRUE(truck) << testing::PrintToString(TakeErrors());
    Random::Seed(4);
    // The area is ticked after the machine's state changes and before it is asked about blocked
    // points, here and again once the player takes the truck.
    people->Tick(1.0f / 30);
    EXPECT_TRUE(people->IsPointBlocked({20, 0, 0})) << "a parked truck across the pavement";
    EXPECT_FALSE(people->IsPointBlocked({5, 0, 0}));
    ASSERT_GT(people->Spawn(4), 0);
    // Narrower than the truck's footprint, which reaches 1.25 along x and 4.15 along z from its
    // centre, so a walker brushing its edge does not count as inside.
    const auto inTruckAt = [](float x, const Vector3& at) {
        return std::abs(at.x - x) < 1.0f && std::abs(at.z) < 3.5f;
    };
    for (int frame = 0; frame < 30 * 60; ++frame) {
        people->Tick(1.0f / 30);
        for (const Ref<AmbientCharacter>& character : people->GetCharacters()) {
            EXPECT_FALSE(inTruckAt(20, character->Position())) << "walked into the truck at frame " << frame;
        }
        if (HasFailure()) {
            break;
        }
    }
    ASSERT_FALSE(people->GetCharacters().empty());

    // The player drives it: where it stands, people may be placed, but whoever it comes upon on the pavement does
    // not stay standing in it. It is driven over the walkers one after the other.
    fleet->SetCurrentMachine(truck);
    people->Tick(1.0f / 30);
    EXPECT_FALSE(people->IsPointBlocked({20, 0, 0}));
    for (int crossing = 0; crossing < 3 && !people->GetCharacters().empty(); ++crossing) {
        // Taken once before the move, as the walker goes on moving while the checks need the place
        // where the truck was put.
        const float x = people->GetCharacters().front()->Position().x;
        truck->Teleport(Machine::kExactPosition, Machine::kMove, {x, 0.1f, 0}, truck->GetTransform().Rotation());
        RunFrames(1);
        // The check comes after a tick, so a walker caught by the truck has that one step to get
        // out of it, and the place must then stay clear for a second.
        for (int frame = 0; frame < 30; ++frame) {
            people->Tick(1.0f / 30);
            for (const Ref<AmbientCharacter>& character : people->GetCharacters()) {
                EXPECT_FALSE(inTruckAt(x, character->Position()))
                    << "left standing in the truck at x " << x << ", frame " << frame;
            }
        }
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
