// The developers' tool that sets a cargo piece down where they click: armed with a cargo type, the next click on the
// ground (in builds with the debug menu) makes a piece of that type there.
#include "devtools/cargo/cargo_point_pick.h"

#include "camera_input/camera/game_camera_controller.h"
#include "cargo/manager/cargo_manager.h"
#include "data/config/app_config.h"
#include "engine_api/input/input.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/screen.h"
#include "foundation/physics/physics_layer_config.h"

#include <utility>

namespace sitework {

namespace {

// Turns one left click into a ground point and, when a type is armed, into a new cargo piece.
// StartPointPick stores the type and enables the component; Update waits for the click and hands
// it to PlaceAt, which disarms, asks PickPoint for a raycast hit and then either raises the event
// or calls CargoManager. The registered instance is held here for Current to return.
EngineStatic<Ref<CargoPointPick>> current;

} // namespace

Ref<CargoPointPick> CargoPointPick::Current() {
    return *current;
}

void CargoPointPick::Awake() {
    ManagedBehaviour::Awake();
    *current = this;
    // Nothing to do each frame until armed.
    SetEnabled(false);
}

void CargoPointPick::OnDestroy() {
    // Another instance may have registered itself since, so only the registered one clears the
    // entry.
    if (current->Get() == this) {
        *current = {};
    }
}

void CargoPointPick::StartPointPick(std::string cargoName) {
    pickMode = true;
    pickedType = std::move(cargoName);
    pickedPoint = Vector3::Zero();
    SetEnabled(true);
}

std::optional<Vector3> CargoPointPick::PickPoint(Vector2 screenPoint) const {
    if (!GameCameraController::Instance() || !PhysicsLayerConfig::Instance()) {
        return std::nullopt;
    }
    const Ref<Camera> camera = GameCameraController::GetCamera();
    const int width = Screen::Width();
    const int height = Screen::Height();
    // Width and height are divisors below, so a screen without area ends the pick.
    if (!camera || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Pixels become fractions of the screen: x 480 on a width of 1920 gives 0.25.
    const Ray ray = camera->ViewportPointToRay(
        {screenPoint.x / static_cast<float>(width), screenPoint.y / static_cast<float>(height)});
    const std::optional<RaycastHit> hit = Physics::Raycast(ray, kPickDistance, PhysicsLayerConfig::GetBaseMask());
    if (!hit) {
        return std::nullopt;
    }
    return hit->point + Vector3(0.0f, kPickLift, 0.0f);
}

std::string CargoPointPick::PlaceAt(Vector2 screenPoint) {
    // Disarming comes first, so a click that hits nothing still uses up the pick, and a listener
    // of the event can arm it again without that being undone.
    pickMode = false;
    SetEnabled(false);
    const std::optional<Vector3> point = PickPoint(screenPoint);
    if (pickedType.empty()) {
        pickedPoint = point.value_or(Vector3::Zero());
        pointPicked.Raise();
        return {};
    }
    const Ref<CargoManager> manager = CargoManager::Instance();
    // On these failures pickedPoint stays as it was, which after StartPointPick is the origin.
    if (!point || !manager || !manager->FindDefinition(pickedType)) {
        return {};
    }
    pickedPoint = *point;
    return manager->CreateInstance(pickedType, {}, {}, {}, pickedPoint, Quaternion::Identity(), 0.0f);
}

void CargoPointPick::Update() {
    if (pickMode && AppConfig::IsDebugMenuEnabled() && Input::GetMouseButtonDown(MouseButton::Left)) {
        PlaceAt(Input::MousePosition());
    }
}

void CargoPointPick::DescribeFields(FieldTable<CargoPointPick>& fields) {
    fields.Inherit<ManagedBehaviour>();
}

SITEWORK_COMPONENT(CargoPointPick);

} // namespace sitework
