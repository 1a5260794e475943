// The traffic step: from each town's lanes `NAME.lanes.yaml`, beside its description `NAME.world.yaml` whose land the
// lanes follow, the road network that traffic drives (`traffic/NAME.waypoints`) and the town's traffic scenery: the
// lights at its signalled crossings and its speed cameras (`world/NAME_traffic.prefab.yaml`).
#include "baker/bake_steps.h"
#include "baker/town_ground.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "traffic/network/lane_network_builder.h"
#include "traffic/network/waypoint_graph_asset.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sitework::baker {

namespace {

/// The approaches of one crossing lie within this of each other (metres).
constexpr float kCrossingReach = 40;

LaneNetworkPlan ReadPlan(const ContentNode& document) {
    document.ExpectKeys({"spacing", "curveSpacing", "laneShare", "turnSpeed", "approachSpeed", "approachLength",
                         "roads", "signals", "junctions", "cameras"});
    LaneNetworkPlan plan;
    plan.spacing = document.Get("spacing", plan.spacing);
    plan.curveSpacing = document.Get("curveSpacing", plan.curveSpacing);
    plan.laneShare = document.Get("laneShare", plan.laneShare);
    plan.turnSpeed = document.Get("turnSpeed", plan.turnSpeed);
    plan.approachSpeed = document.Get("approachSpeed", plan.approachSpeed);
    plan.approachLength = document.Get("approachLength", plan.approachLength);
    for (const ContentNode& road : document["roads"].Items()) {
        road.ExpectKeys({"from", "to", "width", "speedClass", "area"});
        plan.roads.push_back({ReadPair(road["from"]), ReadPair(road["to"]), road["width"].As<float>(),
                              road.Get("speedClass", 1), road.Get("area", 1)});
    }
    if (const ContentNode* signals = document.Find("signals")) {
        for (const ContentNode& signal : signals->Items()) {
            plan.signals.push_back({ReadPair(signal["at"])});
        }
    }
    if (const ContentNode* junctions = document.Find("junctions")) {
        for (const ContentNode& junction : junctions->Items()) {
            junction.ExpectKeys({"at", "major"});
            plan.junctions.push_back({ReadPair(junction["at"]), ReadPair(junction["major"])});
        }
    }
    if (const ContentNode* cameras = document.Find("cameras")) {
        for (const ContentNode& camera : cameras->Items()) {
            plan.cameras.push_back({ReadPair(camera["at"]), camera["limit"].As<float>()});
        }
    }
    return plan;
}

float Heading(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Mathf::kRad2Deg;
}

/// The lights stand at the right-hand kerb, their trigger across the lane: a vehicle's forward ray finds it, and a
/// machine that enters it on red has run the light. The head on the pole shows the light's phase.
std::string LightObject(const LaneSignalPlacement& light, int number) {
    return fmt::format(
        "  - name: Light {0}\n"
        "    position: [{1:.2f}, {2:.2f}, {3:.2f}]\n"
        "    rotation: [0, {4:.1f}, 0]\n"
        "    layer: 2\n"
        "    BoxCollider: {{size: [4, 3, 1], center: [0, 1.5, -0.5], isTrigger: true}}\n"
        "    TrafficLight: {{phaseIndex: {5}, redAnchor: Pole/Red, yellowAnchor: Pole/Yellow, greenAnchor: "
        "Pole/Green, penaltyZone: true, head: Pole}}\n"
        "    children:\n"
        "      - name: Pole\n"
        "        position: [3.6, 0, 0.2]\n"
        "        prefab: world/traffic_light_pole\n",
        number, light.position.x, light.position.y - 0.12f, light.position.z, Heading(light.facing),
        light.group == 0 ? 0 : 1);
}

/// The traffic lights, each nested one level under `Lights`.
std::string LightsSection(const LaneNetwork& network) {
    std::string text = "  - name: Lights\n    children:\n";
    if (network.signals.empty()) {
        text += "      []\n";
    }
    int number = 1;
    for (const LaneSignalPlacement& light : network.signals) {
        std::string object = LightObject(light, number++);
        // Nested one level under Lights.
        std::string indented;
        std::size_t start = 0;
        while (start < object.size()) {
            const std::size_t end = object.find('\n', start);
            indented += "    " + object.substr(start, end - start + 1);
            start = end + 1;
        }
        text += indented;
    }
    return text;
}

/// The approaches of the crossings without lights, on the lights' layer so that a vehicle's junction ray finds
/// them, each zone facing the traffic it holds; and the middle of each such crossing, between its approaches, where a
/// car that comes in while another stands inside is held back.
std::string JunctionsSection(const LaneNetwork& network) {
    std::string text = "  - name: Junctions\n    children:\n";
    if (network.junctions.empty()) {
        text += "      []\n";
    }
    const auto approachName = [](int index) { return fmt::format("Approach {}", index + 1); };
    for (std::size_t i = 0; i < network.junctions.size(); ++i) {
        const LaneJunctionPlacement& approach = network.junctions[i];
        std::string links;
        for (const auto& [field, index] :
             {std::pair("oppositeArm", approach.opposite), std::pair("leftArm", approach.left),
              std::pair("rightArm", approach.right)}) {
            if (index >= 0) {
                links += fmt::format(", {}: \"../{}\"", field, approachName(index));
            }
        }
        text += fmt::format(
            "      - name: {}\n        position: [{:.2f}, {:.2f}, {:.2f}]\n        rotation: [0, {:.1f}, "
            "0]\n        layer: 2\n        BoxCollider: {{size: [{:.2f}, 3, {:.2f}], center: [0, 1.5, 0], "
            "isTrigger: true}}\n        JunctionArm: {{priority: {}{}}}\n",
            approachName(static_cast<int>(i)), approach.position.x, approach.position.y - 0.12f, approach.position.z,
            Heading(approach.facing * -1.0f), approach.width, approach.length, approach.priority, links);
    }
    // A crossing's trigger gets a body of its own to meet the cars with.
    std::vector<std::vector<const LaneJunctionPlacement*>> crossings;
    for (const LaneJunctionPlacement& approach : network.junctions) {
        const auto near = std::ranges::find_if(crossings, [&](const auto& arms) {
            return (arms.front()->position - approach.position).XZ().Magnitude() < kCrossingReach;
        });
        if (near == crossings.end()) {
            crossings.push_back({&approach});
        } else {
            near->push_back(&approach);
        }
    }
    int crossingNumber = 1;
    for (const auto& arms : crossings) {
        Vector3 centre;
        for (const LaneJunctionPlacement* arm : arms) {
            centre += arm->position / static_cast<float>(arms.size());
        }
        // Up to the near ends of the approaches.
        float half = kCrossingReach;
        for (const LaneJunctionPlacement* arm : arms) {
            const float along = std::abs(Vector3::Dot(arm->position - centre, arm->facing));
            half = std::min(half, along - arm->length / 2);
        }
        half = std::max(half, 3.0f);
        text += fmt::format("      - name: Crossing {}\n        position: [{:.2f}, {:.2f}, {:.2f}]\n        layer: 2\n"
                            "        BoxCollider: {{size: [{:.2f}, 3, {:.2f}], center: [0, 1.5, 0], isTrigger: "
                            "true}}\n        TriggerBodySetup: {{}}\n        JunctionOccupancyZone: {{}}\n",
                            crossingNumber++, centre.x, centre.y - 0.12f, centre.z, 2 * half, 2 * half);
    }
    return text;
}

/// Where a speed camera's post stands: beside the road, off the zone's side.
Vector3 CameraPost(const LaneCameraPlacement& camera) {
    const Vector3 side(camera.along.z, 0, -camera.along.x);
    return camera.position + side * (camera.halfWidth + 1.5f);
}

/// The speed cameras' zones, and their posts.
std::string SpeedCamerasSection(const LaneNetwork& network) {
    std::string text = "  - name: Speed Cameras\n    SpeedCameraNetwork:\n      zones:\n";
    if (network.cameras.empty()) {
        text += "        []\n";
    }
    for (const LaneCameraPlacement& camera : network.cameras) {
        const Vector3 post = CameraPost(camera);
        text += fmt::format("        - {{zoneCentre: [{:.2f}, {:.2f}, {:.2f}], flashPosition: [{:.2f}, {:.2f}, "
                            "{:.2f}], speedLimit: {}, halfSize: {:.2f}}}\n",
                            camera.position.x, camera.position.y, camera.position.z, post.x, post.y + 3.1f, post.z,
                            camera.limit, camera.halfWidth);
    }
    text += "    children:\n";
    if (network.cameras.empty()) {
        text += "      []\n";
    }
    int number = 1;
    for (const LaneCameraPlacement& camera : network.cameras) {
        const Vector3 post = CameraPost(camera);
        text += fmt::format("      - name: Camera {}\n        position: [{:.2f}, {:.2f}, {:.2f}]\n        rotation: "
                            "[0, {:.1f}, 0]\n        prefab: world/speed_camera_post\n",
                            number++, post.x, post.y - 0.12f, post.z, Heading(camera.along * -1.0f));
    }
    return text;
}

std::string TrafficPrefab(const LaneNetwork& network, const std::string& sourceName) {
    std::string text =
        fmt::format("# Baked from {}: the town's traffic lights and speed cameras.\nname: Traffic Scenery\nchildren:\n",
                    sourceName);
    text += LightsSection(network);
    text += JunctionsSection(network);
    text += SpeedCamerasSection(network);
    return text;
}

} // namespace

void BakeTraffic(BakeContext& context) {
    for (const auto& source : context.FindSources(".lanes.yaml")) {
        const std::string name = source.filename().string();
        const std::string town = name.substr(0, name.find('.'));
        const std::filesystem::path description = source.parent_path() / (town + ".world.yaml");
        const auto build = [&] {
            const TownGround land = TownGround::Read(ContentNode::ParseFile(description)["ground"]);
            return BuildLaneNetwork(ReadPlan(ContentNode::ParseFile(source)),
                                    [&land](float x, float z) { return land.HeightAt(x, z); });
        };
        context.Bake(std::filesystem::path("traffic") / (town + std::string(WaypointGraphAsset::kSuffix)),
                     {source, description}, [&] {
                         WaypointGraphAsset asset;
                         asset.nodes = build().nodes;
                         return asset.ToBytes();
                     });
        context.Bake(std::filesystem::path("world") / (town + "_traffic.prefab.yaml"), {source, description}, [&] {
            const std::string text = TrafficPrefab(build(), name);
            return Bytes(text.begin(), text.end());
        });
    }
}

} // namespace sitework::baker
