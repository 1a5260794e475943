// The services that the game's own program runs with: the engine's input, interface and pictures, and what a replay
// reads of the world.
#include "app/game_services.h"

#include "camera_input/camera/game_camera_controller.h"
#include "cargo/hook/crane_hook.h"
#include "engine/input/widget_locator.h"
#include "engine/system/window.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/system/screen.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/tools/digging_tool.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/signals/traffic_light.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "world/environment/environment_controller.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

/// Where the game's camera shows the point; none without a camera, behind it or off the screen.
std::optional<sitework::Vector2> ShowWorldPoint(const sitework::Vector3& point) {
    using namespace sitework;
    const Ref<Camera> camera = GameCameraController::Instance() ? GameCameraController::GetCamera() : Ref<Camera>();
    if (!camera) {
        return std::nullopt;
    }
    const Vector3 shown = camera->WorldToScreenPoint(point);
    if (!(shown.z > 0) || shown.x < 0 || shown.y < 0 || shown.x >= static_cast<float>(Screen::Width()) ||
        shown.y >= static_cast<float>(Screen::Height())) {
        return std::nullopt;
    }
    return Vector2(shown.x, shown.y);
}

/// The lamp of the traffic light nearest the point, as a driver there would see it: red with yellow is still red.
std::optional<std::string> ShowTrafficLight(const sitework::Vector3& point) {
    using namespace sitework;
    // The town's lights stand where they were built: the nearest is looked for once for each point asked about.
    static Vector3 askedAbout;
    static Ref<TrafficLight> nearest;
    if (!nearest || askedAbout != point) {
        askedAbout = point;
        nearest = nullptr;
        float nearestDistance = 0;
        for (const Ref<TrafficLight>& light : FindObjectsOfType<TrafficLight>()) {
            const float distance = (light->GetTransform().Position() - point).SqrMagnitude();
            if (!nearest || distance < nearestDistance) {
                nearest = light;
                nearestDistance = distance;
            }
        }
    }
    if (!nearest || !nearest->IsActiveAndEnabled()) {
        return std::nullopt;
    }
    switch (nearest->CurrentState()) {
    case TrafficLightState::Green: return "green";
    case TrafficLightState::Yellow: return "yellow";
    case TrafficLightState::Red:
    case TrafficLightState::RedAndYellow: return "red";
    case TrafficLightState::Off: break;
    }
    return std::nullopt;
}

/// Whether a car of the town's traffic within the radius of the point is doing what `also` asks of it.
template <class Also>
bool AnyCarNear(const sitework::Vector3& point, float radius, Also also) {
    using namespace sitework;
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    if (!traffic) {
        return false;
    }
    return std::ranges::any_of(traffic->GetVehicles(), [&](const Ref<TrafficVehicle>& vehicle) {
        return vehicle && vehicle->IsActiveAndEnabled() && also(*vehicle) &&
               (vehicle->Position() - point).SqrMagnitude() < radius * radius;
    });
}

bool TrafficNear(const sitework::Vector3& point, float radius) {
    return AnyCarNear(point, radius, [](const sitework::TrafficVehicle&) { return true; });
}

float RainFalling() {
    const sitework::Ref<sitework::EnvironmentController> environment = sitework::EnvironmentController::Instance();
    return environment ? environment->GetRain() : 0.0f;
}

bool TrafficGivingWay(const sitework::Vector3& point, float radius) {
    return AnyCarNear(point, radius,
                      [](const sitework::TrafficVehicle& vehicle) { return vehicle.mustWait && vehicle.IsStopped(); });
}

/// The machine in the player's hands while it drives.
std::optional<sitework::app::DrivenMachine> MachineDriven() {
    using namespace sitework;
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    if (!machine || machine->GetState() != Machine::kDriving) {
        return std::nullopt;
    }
    const Transform& body = machine->GetBodyTransform();
    return app::DrivenMachine{.position = body.Position(), .forward = body.Forward(), .kmh = machine->GetSpeedKmh()};
}

/// The hook of the machine in the player's hands, driven or at work.
std::optional<sitework::Vector3> HeldHook() {
    using namespace sitework;
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    const Ref<CraneHook> hook =
        machine ? machine->GetGameObject().GetComponentInChildren<CraneHook>() : Ref<CraneHook>();
    if (!hook) {
        return std::nullopt;
    }
    return hook->GetTransform().Position();
}

/// How far under the ground the deepest tooth of the machine in the player's hands reaches.
std::optional<float> HeldTeethDepth() {
    using namespace sitework;
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    const Ref<DiggingTool> tool =
        machine ? machine->GetGameObject().GetComponentInChildren<DiggingTool>() : Ref<DiggingTool>();
    if (!tool) {
        return std::nullopt;
    }
    const GroundTileTable& ground = GroundTileManager::Table();
    std::optional<float> deepest;
    for (const Vector3& tooth : tool->contactPoints) {
        const Vector3 at = tool->GetTransform().TransformPoint(tooth);
        if (ground.FindTile(at)) {
            deepest =
                std::max(deepest.value_or(-std::numeric_limits<float>::infinity()), ground.GetHeightAt(at) - at.y);
        }
    }
    return deepest;
}

} // namespace

namespace sitework::app {

AppServices GameServices() {
    return AppServices{.queueInput = engine::QueueInput,
                       .widgetLocator = [] { return &engine::InterfaceWidgets(); },
                       .worldToScreen = ShowWorldPoint,
                       .trafficLightShown = ShowTrafficLight,
                       .trafficNear = TrafficNear,
                       .rainFalling = RainFalling,
                       .trafficGivingWay = TrafficGivingWay,
                       .drivenMachine = MachineDriven,
                       .heldHook = HeldHook,
                       .heldTeethDepth = HeldTeethDepth,
                       .lastFrameStats = engine::LastFrameStats,
                       .saveScreenshot = engine::SaveScreenshot,
                       .showStartFailure = engine::Window::ShowStartFailure};
}

} // namespace sitework::app
