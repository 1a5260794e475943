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
/// Developer markers and aids that nothing gives a place. The colour markers (`ColorMarkerA`, `ColorMarkerB`,
/// `ColorMarkerC`) hold a colour each and do nothing, and no code reads one. The kind, plane, value and pose markers
/// (`KindMarker`, `PlaneMarker`, `ValueMarker`, `PoseMarker`) mark places for a scene editor and are plain data in
/// play: the game's scenes and prefabs are text and the baker lays the cells' props out from the town's plan, so no
/// marker is read back, no pose record compared and no plane asked for. `HeadingHold` keeps a vehicle on a heading by
/// steering through the vehicle's standard input, so it has a place only beside a `VehicleStandardInput`, which no
/// vehicle of the game carries (below). The wheel probe is an authoring piece that walks its vehicle's wheel states
/// and does nothing with them, so that no vehicle of the game gains by carrying one (`WheelProbe`).
/// `BusyBroadcaster` does nothing by itself, and no operation of the game calls its one static broadcast. The surface
/// watcher raises its flag when its vehicle leaves a reference surface with three wheels or more, and nothing of the
/// game reads the flag (`SurfaceWatcher`, `SurfaceFlag`): no job asks a machine to keep to the road, and no surface is
/// a road's alone, since the town's roads and the ground between them are one paved plain, so that a watcher could
/// tell only the plain from the yard's gravel and the rising land; the developers' lap course starts and ends in the
/// yard, so a machine watched round it would raise the flag before its first lap began.
///
/// A job step that clears the job's site of machines without a word (`ClearAreaStep`) has no job that wants it: a job
/// clears its site as it starts, and a stage that wants a place cleared asks the player to do it, names what stands
/// there and pays for it, as the yard's groundwork does for the truck that brought the pipes.
///
/// Traffic and roads. Connectors, their points and their registry (`RoadConnector`, `RoadConnectorPoint`,
/// `RoadConnectorRegistry`) join the lanes of road pieces put together while the game runs, and no road of the game is:
/// the town's lanes are one network laid whole from its road plan, whose crossings' curves start and end on the lanes'
/// own points. A `RoadSection` gives every lane below it its road's speed class, and the network gives the approaches
/// (9 m/s) and the turns (6 m/s) speeds that no class has. A `SignalController` cycles its heads on a clock of its own,
/// and the town's heads show the phase of the lights that traffic obeys: one beside them would light lamps that no car
/// keeps to. A `TrafficSpawnMarker` is listed by the traffic registry and spawns nothing: cars come on at lane nodes in
/// a ring about the player, and its editor sphere is all that would show one.
///
/// Ways to drive that bypass the machines. The keyboard driver (`VehicleStandardInput`) writes steering, pedals,
/// clutch and gear into its vehicle's data bus every physics step, the very slots that each machine's `CruiseControl`
/// part writes from the axes that the HUD, the keys and a controller feed, and the ignition key, which no part of a
/// machine turns. Every vehicle of the game that has a data bus is a machine's (the town's cars follow their lanes by
/// a driving of their own), and the one a developer drives is the machine in hand, so a keyboard driver on one would
/// drive it a second time, past the HUD and the machine's states; `KeyboardCruiseControl` works only through a
/// keyboard driver beside it and switches itself off without one. `SimpleTrackVehicle` and `SimpleWheelVehicle` drive
/// on torque sources in place of an engine and gearbox, from their input components (`TrackInputComponent`,
/// `WheelInputComponent`), which read the engine's raw horizontal and vertical axes, the keys that also drive the
/// machine in hand; the game's tracked machines are the tracked machine of that set, driven through its relay from the
/// machine's input, and no machine is either of these two. The developers' lap course times whatever drives through
/// its gates, the machine in hand too, and wants no test vehicle.
///
/// The physics relays are put on by their owners while the game runs (the jointed parts take the collision stay
/// relay, the impact sounds the collision enter relay, the machines' wheeled vehicles the collision enter-and-stay
/// relay, the cars on the road the collision enter-and-exit relay, the cargo attach and hook triggers, the couplings,
/// the tool coupler and the machines' spawn zones the trigger enter-and-exit relay); those are all the owners there
/// are, and none wants the other six kinds (collision stay-and-exit and all three, trigger stay, enter-and-stay,
/// stay-and-exit and all three), which are registered so that an object holding any relay can be copied.
///
/// With no place in the game yet. Five of the link tile's six kinds open web addresses on the link settings' prefixes,
/// which the game leaves empty (no web page of its own), and the sixth opens a window of the menu, as the home's window
/// tiles do; the page about the game is a window of its own, whose two links stay off for the same want (`LinkTile`).
/// `MenuPlaceholder` does nothing, and no page holds a place that a screen fills later. The vertex colouring
/// (`VertexColorObject`, `MeshDataSnapshot`, and the `VertexColorManager` and `VertexColorPresetLink` that a preset
/// makes) paints vertex colours in layers that only its own bakes (fades, transfers, ambient occlusion) read or write,
/// and nothing of the game asks for either: every object takes its colours from its model, and a prop of several
/// colours is painted by its colour variation as it is set down.
///
/// Of the interface, world and effect parts. A page snapper glides a horizontal strip of pages of a scroll list to the
/// nearest page: every scroll list of the game runs up and down, and the menus' horizontal strips (the home's tiles,
/// the job categories and offers, the loans, the fleet's and the dealer's cards) are snap carousels, which snap their
/// own cells (`PageSnapScroller`). The windows, pages and notices that come and go do so through their state animators,
/// and no panel waits at the side for a button to slide it out (`SlidingPanel`). No object needs to count as a layout
/// group while it places nothing: a rectangle without a group keeps its children where they are set
/// (`EmptyLayoutGroup`). A scrolled belt runs at the pace of the dispenser that it feeds, and the game's two
/// dispensers, the tipper's spreading chute and the tank's tap, let their loads out with no belt; the one belt in
/// content, the milling machine's loading conveyor, a band of one colour in its body's model, feeds no dispenser and
/// carries nothing, since what the drum strips off a road is loaded into no truck (`TextureScroller`). A switch group
/// moves a dispenser's outlet between two places, and each of the two pours from one place (`SwitchGroup`). Nothing
/// switches a mesh highlighter on: the highlight key's view draws the places, the machines and the job's target itself
/// (`MeshHighlighter`).
const std::set<std::string> kNotNamedByContent{
    "BusyBroadcaster",
    "ClearAreaStep",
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
