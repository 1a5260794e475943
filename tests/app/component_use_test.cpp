#include "engine/core/engine.h"
#include "engine/resources/type_registry.h"
#include "engine/system/build_info.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace sitework {
namespace {

/// The components that no file of the content names yet: what the game's code adds while it runs, the parts that
/// wait for a machine or a job to use them, and the few developer markers whose data nothing in play reads (the
/// colour, kind, plane, pose and value markers) or that would take the player's own steering (`HeadingHold`), the lane
/// nodes and the waypoint baker that the developer menu's lane bake lays out and takes away again, and the road
/// pieces' connectors, which wait for pieces that the game puts together while it runs. The list
/// only shrinks: a component that content comes to name must leave it, and any other new component comes with a use.
/// The signal controller waits for a road scene that cycles its heads on a clock of its own: the town's heads show the
/// phase of the lights that traffic obeys, and a controller beside them would light lamps that no car keeps to.
/// Nothing in the game puts traffic on the road at a spawn marker. The wheel probe, which reads a vehicle's wheels and
/// changes nothing, and the busy broadcaster, which nothing in the game calls, are there for a developer to put on by
/// hand. The link tile waits for a page that lists links out of the game; its one kind that leads to another window
/// of the menu is what the menu's window tiles already do. Four have no place of their own in content:
/// `Transform`, which every object has and content writes as its position, rotation and scale; `SoundInputAggregator`,
/// the base of the machine sounds that content names (the loop and one-shot sounds), which on its own makes no sound;
/// `MenuPlaceholder`, which does nothing by itself; and `WorkerThreadPool`, whose loads the game makes without it,
/// reading each file when it is due, until a scene starts one. Four the game's code adds where they are needed:
/// `FixedJoint` (a piece held fast by what carries it, a tank pinned under the hook), `GroundCollider` (each ground
/// tile's), `MeshCollider` (a patch of ground that is worked) and `WheelCollider` (the suspension ray under each
/// `VehicleWheelCollider`); `VehicleController` is the wheel physics that the vehicles content names build on, and
/// drives nothing by itself. The surface watcher and its flag are a developer's check of a route kept to one surface:
/// no job asks a machine to keep to the road, and the developers' lap course runs through places off the roads.
/// `VehicleStandardInput` and `KeyboardCruiseControl`, `SimpleTrackVehicle` and `SimpleWheelVehicle`
/// with their input components `TrackInputComponent` and `WheelInputComponent`, drive a vehicle straight from the
/// keyboard or the engine's axes, outside the machines: every vehicle of the game is a machine, driven through its
/// `CruiseControl` or its tracks' relay from the axes that the HUD, the keys and a controller all feed, and one of
/// these on a machine would drive it past the HUD and the machine's own states.
/// The physics relays are put on by their owners while the game runs, never by content: the jointed parts take the
/// collision stay relay, the impact sounds the collision enter relay, and the trigger owners (couplings, tool couplers,
/// hooks, machine spawn zones, cargo attach points) the trigger enter-and-exit relay; no owner asks for the other eight
/// kinds, which are registered so that an object holding any relay can be copied. The code adds these too: the zone
/// outlines' ground mark strips (the objectives), the dust over a road surface being worked (the area particle
/// emitter), the wheels' spray (the emitter groups), the labels of the developers' job-site markers (the world label),
/// the developer tools' info bar and the task library's host. Bases whose kinds content names stand here too:
/// `Selectable` (buttons, toggles, sliders), `MenuPanel` (the menu panels) and `CarouselCell` (the tiles and cells of
/// the carousels).
/// Some interface, world and effect parts have no place in the game yet. The menus' horizontal strips are snap
/// carousels, which snap their own cells, and every scroll list scrolls freely, so none carries a page snapper
/// (`PageSnapScroller`); the windows, pages and notices that come and go, the few that glide in among them, do so
/// through their state animators, and no panel waits at the side for a button to slide it out (`SlidingPanel`); the
/// pedals and sticks that a finger slides between are on-screen controls of their own, not buttons, and the finger that
/// slides from a long press onto an entry of the ring menu is followed by the menu itself, whose backdrop takes the
/// press over and runs the entry let go over (`AnimatedSlideButton`); and no object sits in a layout while keeping its
/// children's own placement (`EmptyLayoutGroup`). The one belt in content, the milling machine's loading conveyor,
/// carries nothing, since what the drum strips off a road is loaded into no truck, and a scrolled belt belongs to the
/// outlet that it feeds (`TextureScroller`); no outlet has a second place to pour from (`SwitchGroup`): the tipper's
/// tailgate, the tank's tap and the mixer's chute each pour from one. Nothing places a prop through a colour variation
/// or asks one for a tint: the streamed props take their kinds' tints, and the pooled ones keep their own colours
/// (`PropColourVariation`). Nothing switches a mesh highlighter on: the highlight key's view draws the places, the
/// machines and the job's target itself (`MeshHighlighter`). Distance culling switches the fixed mesh renderers outside
/// the streamed cells that its scan finds once the game scene has loaded: there that is the spoil bay's alone (the
/// yard's cabin stands only while a job runs there, the ring road's trucks move, and the silo's stream is particles),
/// small enough that the camera's own culling and the fog leave nothing to save (`DistanceCullingSource`). The vertex
/// colour layers (`VertexColorManager`, `VertexColorObject`, `VertexColorPresetLink` and the mesh copy they start from,
/// `MeshDataSnapshot`) are a tool that paints and bakes colours into scene objects: no object of the game is coloured
/// by layers, and no scene runs their bakes.
const std::set<std::string> kNotNamedByContent{
    "AerodynamicSurface",
    "AnimatedSlideButton",
    "AntiRollBar",
    "AreaParticleEmitter",
    "BusyBroadcaster",
    "CargoClearanceTrigger",
    "CarouselCell",
    "ColliderSetSwitch",
    "ColorMarkerA",
    "ColorMarkerB",
    "ColorMarkerC",
    "CollisionAllHandler",
    "CollisionEnterExitHandler",
    "CollisionEnterHandler",
    "CollisionEnterStayHandler",
    "CollisionStayExitHandler",
    "CollisionStayHandler",
    "DeveloperTools",
    "DistanceCullingSource",
    "DragForcePart",
    "EmitterGroup",
    "EmptyLayoutGroup",
    "FixedJoint",
    "GroundCollider",
    "GroundMarkStrip",
    "HeadingHold",
    "HitchJoint",
    "InfoPanelGui",
    "KeyboardCruiseControl",
    "KindMarker",
    "LinkTile",
    "MaterialContainerGroup",
    "MenuPanel",
    "MenuPlaceholder",
    "MeshHighlighter",
    "MeshCollider",
    "MeshDataSnapshot",
    "PageSnapScroller",
    "PartUnlockSequence",
    "PlaneMarker",
    "PoseMarker",
    "PositionFollower",
    "PropColourVariation",
    "RoadConnector",
    "RoadConnectorPoint",
    "RoadConnectorRegistry",
    "RoadSection",
    "Selectable",
    "SignalController",
    "SimpleTrackVehicle",
    "SimpleWheelVehicle",
    "SlidingPanel",
    "SoundInputAggregator",
    "SuspensionSwitch",
    "SurfaceFlag",
    "SurfaceWatcher",
    "SwitchGroup",
    "TaskLibraryHost",
    "TextureScroller",
    "TrackInputComponent",
    "TrafficLaneNode",
    "TrafficSpawnMarker",
    "Transform",
    "TriggerAllHandler",
    "TriggerEnterExitHandler",
    "TriggerEnterStayHandler",
    "TriggerStayExitHandler",
    "TriggerStayHandler",
    "ValueMarker",
    "VehicleController",
    "VehicleStandardInput",
    "VertexColorManager",
    "VertexColorObject",
    "VertexColorPresetLink",
    "WaypointBaker",
    "WheelCollider",
    "WheelInputComponent",
    "WheelProbe",
    "WorkerThreadPool",
    "WorldLabel",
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

/// With every layer linked, so that every registered component is known.
TEST(ComponentUseTest, EveryRegisteredComponentIsNamedByContentOrListedAsNotYet) {
    const engine::Engine engine;
    const std::set<std::string> named = NamedByContent();
    std::vector<std::string> unused;
    std::vector<std::string> listedButNamed;
    engine::ComponentTypes().ForEach([&](const ComponentType& type) {
        // The test programs' own components, each local to its file, are no part of the game.
        if (std::string_view(type.type.name()).find("_GLOBAL__N_") != std::string_view::npos) {
            return;
        }
        const std::string name(type.name);
        const bool isNamed = named.contains(name);
        const bool isListed = kNotNamedByContent.contains(name);
        if (!isNamed && !isListed) {
            unused.push_back(name);
        } else if (isNamed && isListed) {
            listedButNamed.push_back(name);
        }
    });
    EXPECT_THAT(unused, testing::IsEmpty()) << "registered components that no content file names";
    EXPECT_THAT(listedButNamed, testing::IsEmpty()) << "named by content now: take them off the list";
}

} // namespace
} // namespace sitework
