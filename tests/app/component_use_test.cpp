#include "engine/core/engine.h"
#include "engine/resources/type_registry.h"
#include "engine/system/build_info.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {
namespace {

/// The components that the game does not use yet: no content file names one, no run of the game makes one, and none is
/// a base of a component that is used. Each stands here with its reason. The list only shrinks: a listed component
/// that comes into use must leave it, and any other new component comes with a use.
///
/// Developer tools that the game does not put on: the colour, kind, plane, pose and value markers, whose data nothing
/// in play reads; `HeadingHold`, which would take the player's own steering; the wheel probe, which walks a vehicle's
/// wheel states and does nothing with them, and the busy broadcaster, whose one operation nothing calls: authoring
/// aids that no entry of the developer menu puts on and that take no part in play; and the surface watcher and its
/// flag, a developer's check of a route kept to one surface: no job asks a machine to keep to the road, and the
/// developers' lap course runs through places off the roads.
///
/// Traffic and roads: no road of the game is put together from pieces while it runs, so no road piece joins its lanes
/// to its neighbours' through connectors, their points and their registry. The town's lanes are laid by code from its
/// road plan, each road's speed class given to its lanes as they are laid and slower speeds on the approaches and the
/// turns, so no road object groups lane nodes under a section; the developer menu's lane bake lays its nodes out from
/// that network, and a section over them would give the approaches and the turns its road's speed. The signal
/// controller waits for a road scene that cycles its heads on a clock of its own: the town's heads show the phase of
/// the lights that traffic obeys, and a controller beside them would light lamps that no car keeps to. A spawn marker
/// is an authoring mark that the traffic registry lists while traffic runs and whose spawning does nothing: traffic
/// comes onto the road at lane nodes in a ring about the player, and nothing picks a marker.
///
/// Ways to drive that bypass the machines: `VehicleStandardInput` and `KeyboardCruiseControl`, `SimpleTrackVehicle`
/// and `SimpleWheelVehicle` with their input components `TrackInputComponent` and `WheelInputComponent`, drive a
/// vehicle straight from the keyboard or the engine's axes: every vehicle of the game is a machine, driven through its
/// `CruiseControl` or its tracks' relay from the axes that the HUD, the keys and a controller all feed, and one of
/// these on a machine would drive it past the HUD and the machine's own states.
///
/// The job pool (`WorkerThreadPool`), whose loads (the ground's area pictures, the town's streamed meshes) the game
/// makes without it, reading each file when it is due: started with the main scene, it
/// changes how some plays go (the tipper under the silo is never filled), which is not yet understood. The physics
/// relays are put on by their owners while the game runs (the jointed parts take the collision stay relay, the impact
/// sounds the collision enter relay, the machines' wheeled vehicles the collision enter-and-stay relay, the cars on the
/// road the collision enter-and-exit relay, the cargo attach and hook triggers, the couplings, the tool coupler and the
/// machines' spawn zones the trigger enter-and-exit relay); those are all the owners there are, and none wants the
/// other six kinds (collision stay-and-exit and all three, trigger stay, enter-and-stay, stay-and-exit and all three),
/// which are registered so that an object holding any relay can be copied.
///
/// With no place in the game yet: the link tile waits for a page that lists links out of the game (its one kind that
/// leads to another window of the menu is what the menu's window tiles already do); `MenuPlaceholder` does nothing by
/// itself. The vertex colouring (`VertexColorObject`, `MeshDataSnapshot`, and the manager and link that a preset makes)
/// paints objects' vertex colours in layers and bakes them (fades, transfers, ambient occlusion): the layers and the
/// bakes serve only each other, and no object, scene or step of the game asks for either; every object takes its
/// colours from its model, and a prop that comes in several colours is painted when it is set down by its colour
/// variation.
///
/// Two cargo and ground parts have no place on a machine yet. The forks that take a pallet carry no colliders of their
/// own, so that a pallet slides over them, and hold it by carrying it: there is no blocking collider for a clearance
/// trigger to keep off while a pallet that was let go leaves (`CargoClearanceTrigger`). A container group presents
/// several loose-material containers of one machine as one (its one use is the machine menu's refill of a group of
/// binder tanks): every machine of the game carries one container at most (the tipper's and the hauler's bodies), and
/// none spreads binder (`MaterialContainerGroup`).
///
/// Of the interface, world and effect parts: the menus' horizontal strips are snap carousels, which snap their own
/// cells, and every scroll list scrolls freely, so none carries a page snapper (`PageSnapScroller`); the windows, pages
/// and notices that come and go, the few that glide in among them, do so through their state animators, and no panel
/// waits at the side for a button to slide it out (`SlidingPanel`); the pedals and sticks that a finger slides between
/// are on-screen controls of their own, not buttons, and the finger that slides from a long press onto an entry of the
/// ring menu is followed by the menu itself, whose backdrop takes the press over and runs the entry let go over
/// (`AnimatedSlideButton`); and no object sits in a layout while keeping its children's own placement
/// (`EmptyLayoutGroup`). The one belt in content, the milling machine's loading conveyor, carries nothing, since what
/// the drum strips off a road is loaded into no truck, and a scrolled belt belongs to the outlet that it feeds
/// (`TextureScroller`); no outlet has a second place to pour from (`SwitchGroup`): the tipper's tailgate, the tank's
/// tap and the mixer's chute each pour from one. Nothing gives a mesh highlighter its meshes or switches it on: the
/// highlight key's view draws the places, the machines and the job's target through its own layers
/// (`MeshHighlighter`).
const std::set<std::string> kNotNamedByContent{
    "AnimatedSlideButton",
    "BusyBroadcaster",
    "CargoClearanceTrigger",
    "CollisionAllHandler",
    "CollisionStayExitHandler",
    "ColorMarkerA",
    "ColorMarkerB",
    "ColorMarkerC",
    "EmptyLayoutGroup",
    "HeadingHold",
    "KeyboardCruiseControl",
    "KindMarker",
    "LinkTile",
    "MaterialContainerGroup",
    "MenuPlaceholder",
    "MeshDataSnapshot",
    "MeshHighlighter",
    "PageSnapScroller",
    "PlaneMarker",
    "PoseMarker",
    "RoadConnector",
    "RoadConnectorPoint",
    "RoadConnectorRegistry",
    "RoadSection",
    "SignalController",
    "SimpleTrackVehicle",
    "SimpleWheelVehicle",
    "SlidingPanel",
    "SurfaceFlag",
    "SurfaceWatcher",
    "SwitchGroup",
    "TextureScroller",
    "TrackInputComponent",
    "TrafficSpawnMarker",
    "TriggerAllHandler",
    "TriggerEnterStayHandler",
    "TriggerStayExitHandler",
    "TriggerStayHandler",
    "ValueMarker",
    "VehicleStandardInput",
    "VertexColorManager",
    "VertexColorObject",
    "VertexColorPresetLink",
    "WheelInputComponent",
    "WheelProbe",
    "WorkerThreadPool",
};

/// Every component name that a content file uses as a key: `Name:` or `Name label:`, in the content or in what the
/// baker makes of it.
std::set<std::string> NamedByContent() {
    std::set<std::string> names;
    const std::regex key(R"((?:^|[\s{,\-])([A-Z][A-Za-z0-9]*)(?: [A-Za-z0-9_]+)?:)");
    std::vector<std::filesystem::directory_entry> files;
    for (const auto& folder : {engine::build_info::ContentDirectory(), engine::build_info::BakedContentDirectory()}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            files.push_back(entry);
        }
    }
    for (const auto& entry : files) {
        if (!entry.is_regular_file() || entry.path().extension() != ".yaml") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string content = text.str();
        for (std::sregex_iterator match(content.begin(), content.end(), key), end; match != end; ++match) {
            names.insert((*match)[1].str());
        }
    }
    return names;
}

/// What the game's own runs made, as the replays list it: one file for each run, in a folder of the build.
struct MadeInPlay {
    std::set<std::string> names;
    /// The runs that left no list.
    std::vector<std::string> missingRuns;
};

/// The folder comes from SITEWORK_CREATED_COMPONENTS and the runs, separated by commas, from
/// SITEWORK_COMPONENT_RUNS; nothing without them.
std::optional<MadeInPlay> ReadMadeInPlay() {
    const char* folder = std::getenv("SITEWORK_CREATED_COMPONENTS");
    const char* runs = std::getenv("SITEWORK_COMPONENT_RUNS");
    if (!folder || !runs) {
        return std::nullopt;
    }
    MadeInPlay made;
    std::stringstream list(runs);
    for (std::string run; std::getline(list, run, ',');) {
        std::ifstream file(std::filesystem::path(folder) / (run + ".txt"));
        if (!file) {
            made.missingRuns.push_back(run);
        }
        for (std::string name; std::getline(file, name);) {
            made.names.insert(name);
        }
    }
    return made;
}

/// The registered components among `names`, with every registered class that one of them derives from: a base is of
/// use when one of its kinds is.
std::set<std::string> WithTheirBases(const std::set<std::string>& names) {
    std::set<std::string> used;
    for (const std::string& name : names) {
        if (const ComponentType* type = engine::ComponentTypes().Find(name)) {
            used.insert(name);
            for (const ComponentType* base : engine::ComponentBasesOf(*type)) {
                used.emplace(base->name);
            }
        }
    }
    return used;
}

/// The game's own registered components; each test program's own, local to its file, are no part of it.
template <class Visit>
void ForEachGameComponent(Visit visit) {
    engine::ComponentTypes().ForEach([&](const ComponentType& type) {
        if (std::string_view(type.type.name()).find("_GLOBAL__N_") == std::string_view::npos) {
            visit(std::string(type.name));
        }
    });
}

std::vector<std::string> Listed(const std::set<std::string>& names) {
    std::vector<std::string> listed;
    std::ranges::copy_if(names, std::back_inserter(listed),
                         [](const std::string& name) { return kNotNamedByContent.contains(name); });
    return listed;
}

/// Content alone, so that it holds in every run of the tests.
TEST(ComponentUseTest, EveryListedComponentIsRegisteredAndNoContentNamesItOrAKindOfIt) {
    const engine::Engine engine;
    std::vector<std::string> unknown;
    for (const std::string& name : kNotNamedByContent) {
        const ComponentType* type = engine::ComponentTypes().Find(name);
        if (!type || std::string_view(type->type.name()).find("_GLOBAL__N_") != std::string_view::npos) {
            unknown.push_back(name);
        }
    }
    EXPECT_THAT(unknown, testing::IsEmpty()) << "listed, but no component of the game has that name";
    EXPECT_THAT(Listed(WithTheirBases(NamedByContent())), testing::IsEmpty())
        << "named by content now, or a kind of theirs is: take them off the list";
}

/// With every layer linked, so that every registered component is known.
TEST(ComponentUseTest, EveryRegisteredComponentIsUsedInPlayOrListedAsNotYet) {
    const std::optional<MadeInPlay> made = ReadMadeInPlay();
    if (!made) {
        GTEST_SKIP() << "this needs the lists of the components that the replays made: "
                        "run `ctest --preset dev -R replay_component_use`, which plays them first";
    }
    ASSERT_THAT(made->missingRuns, testing::IsEmpty())
        << "these runs of the game wrote no list of the components they made; "
           "play them first (`ctest --preset dev -R replay_component_use` plays every one)";
    const engine::Engine engine;
    std::set<std::string> named = NamedByContent();
    named.insert(made->names.begin(), made->names.end());
    const std::set<std::string> used = WithTheirBases(named);
    std::vector<std::string> unused;
    ForEachGameComponent([&](const std::string& name) {
        if (!used.contains(name) && !kNotNamedByContent.contains(name)) {
            unused.push_back(name);
        }
    });
    std::ranges::sort(unused);
    EXPECT_THAT(unused, testing::IsEmpty()) << "registered components that no content names and no run of the game "
                                               "made, nor a kind of theirs";
    EXPECT_THAT(Listed(used), testing::IsEmpty()) << "the game uses them now: take them off the list";
}

} // namespace
} // namespace sitework
