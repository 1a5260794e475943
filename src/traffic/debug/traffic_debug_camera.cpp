// The developers' camera that rides behind one car of the town's traffic: the comma and full-stop keys step through the
// cars on the road, a click picks the car under the pointer.
#include "traffic/debug/traffic_debug_camera.h"

#include "data/config/app_config.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "traffic/manager/traffic_registry.h"
#include "traffic/vehicles/traffic_vehicle.h"

namespace sitework {

void TrafficDebugCamera::Start() {
    // A tool of the developers: without the debug menu it takes no key and moves no camera.
    active = active && AppConfig::IsDebugMenuEnabled();
}

namespace {

/// The vehicles on the road as the traffic registry lists them.
const std::vector<Ref<TrafficVehicle>>* RegistryVehicles() {
    const Ref<TrafficRegistry> registry = TrafficRegistry::Instance();
    return registry && !registry->Vehicles().empty() ? &registry->Vehicles() : nullptr;
}

} // namespace

void TrafficDebugCamera::SelectPrevious() {
    const std::vector<Ref<TrafficVehicle>>* vehicles = RegistryVehicles();
    if (!vehicles || !followCamera) {
        return;
    }
    const auto count = static_cast<std::int32_t>(vehicles->size());
    targetIndex = targetIndex <= 0 ? count - 1 : std::min(targetIndex - 1, count - 1);
    target = (*vehicles)[static_cast<std::size_t>(targetIndex)];
    SnapToTarget();
}

void TrafficDebugCamera::SelectNext() {
    const std::vector<Ref<TrafficVehicle>>* vehicles = RegistryVehicles();
    if (!vehicles || !followCamera) {
        return;
    }
    const auto count = static_cast<std::int32_t>(vehicles->size());
    targetIndex = targetIndex + 1 >= count ? 0 : targetIndex + 1;
    target = (*vehicles)[static_cast<std::size_t>(targetIndex)];
    SnapToTarget();
}

void TrafficDebugCamera::SnapToTarget() {
    Follow(true);
}

void TrafficDebugCamera::Follow(bool snap) {
    if (!followCamera || !target || !target->GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    Transform& camera = followCamera->GetTransform();
    const Transform& car = target->GetTransform();
    const Vector3 forward = car.Forward().Normalized();
    camera.SetPosition(car.Position() - forward * distance + Vector3(0, height, 0));
    const Vector3 wanted = forward + lookOffset;
    const Vector3 look = snap ? wanted : Vector3::Slerp(camera.Forward(), wanted, followRate * Time::DeltaTime());
    if (look.SqrMagnitude() > 1e-8f) {
        camera.SetRotation(Quaternion::LookRotation(look.Normalized(), Vector3::Up()));
    }
}

void TrafficDebugCamera::LateUpdate() {
    if (!active) {
        return;
    }
    if (pickWithKeys) {
        if (Input::GetKeyDown(KeyCode::Comma)) {
            SelectPrevious();
        } else if (Input::GetKeyDown(KeyCode::Period)) {
            SelectNext();
        }
    }
    // A press that a widget took (a button of the HUD, a dialog's cover) is not a pick of what lies behind it.
    if (pickWithPointer && followCamera && Input::GetMouseButtonDown(MouseButton::Left) &&
        !EventSystem::IsOverInterface(Input::MousePosition())) {
        if (const auto hit = Physics::Raycast(followCamera->ScreenPointToRay(Input::MousePosition()))) {
            const Ref<Rigidbody> body = hit->collider ? hit->collider->AttachedRigidbody() : Ref<Rigidbody>();
            if (const Ref<TrafficVehicle> vehicle = body ? body->GetComponent<TrafficVehicle>() : Ref<TrafficVehicle>();
                vehicle && !vehicle->IsObstacleVehicle()) {
                target = vehicle;
            }
        }
    }
    Follow(false);
}

void TrafficDebugCamera::DescribeFields(FieldTable<TrafficDebugCamera>& fields) {
    fields.Add("active", &TrafficDebugCamera::active);
    fields.Add("pickWithPointer", &TrafficDebugCamera::pickWithPointer);
    fields.Add("pickWithKeys", &TrafficDebugCamera::pickWithKeys);
    fields.Add("followCamera", &TrafficDebugCamera::followCamera);
    fields.Add("height", &TrafficDebugCamera::height);
    fields.Add("distance", &TrafficDebugCamera::distance);
    fields.Add("lookOffset", &TrafficDebugCamera::lookOffset);
    fields.Add("followRate", &TrafficDebugCamera::followRate);
}
SITEWORK_COMPONENT(TrafficDebugCamera);

} // namespace sitework
