// The cargo pieces by their distance from the player: an object and a rigid body near, an object farther out, a
// record alone beyond; fallen pieces put back, and moved ones placed again.
#include "cargo/manager/cargo_streaming.h"

#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/game_camera_controller.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "foundation/math/flat_vector.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"

#include <algorithm>

namespace sitework {

bool CargoStreaming::GetReferencePoint(Vector3& point) const {
    if (cargo.referenceTransform) {
        point = cargo.referenceTransform->Position();
        return true;
    }
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (!machine) {
        return false;
    }
    point = machine->GetPosition();
    return true;
}

void CargoStreaming::SupervisePieces() {
    if (cargo.pieces.empty() || !GameFlags::IsInGame() || GameFlags::IsBusy()) {
        return;
    }
    Vector3 reference;
    if (!GetReferencePoint(reference)) {
        return;
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    const Ref<GameCameraController> cameras = GameCameraController::Instance();
    const CameraFrustum* frustum = cameras ? &cameras->GetFrustum() : nullptr;
    // By index: streaming never adds or removes pieces.
    for (std::size_t i = 0; i < cargo.pieces.size(); ++i) {
        CargoInstance& instance = *cargo.pieces[i];
        // Only a piece that nothing holds is put back: one on a hook, a point or a bed goes where its holder goes,
        // down into a pit too, and moved away from it would leave the holder holding it where it is not.
        const float height = instance.GetPosition().y;
        if ((height < CargoManager::kLowestHeight || height > CargoManager::kHighestHeight) && instance.IsLoose()) {
            ReturnFallenPiece(instance);
        }
        if (instance.IsLive()) {
            if (instance.component->HasMoved() && locations) {
                locations->UpdateCargoLocations(instance);
            }
            if (frustum) {
                instance.component->UpdateVisibility(*frustum);
            }
        }
        StreamPiece(instance, reference);
    }
}

void CargoStreaming::UpdatePieceStreaming(std::string_view id) {
    Vector3 reference;
    const Ref<CargoInstance> instance = cargo.FindPiece(id);
    if (instance && GetReferencePoint(reference)) {
        StreamPiece(*instance, reference);
    }
}

void CargoStreaming::StreamPiece(CargoInstance& instance, const Vector3& reference) {
    const float distance = FlatVector::SqrDistanceXZ(instance.GetPosition(), reference);
    const bool withinObjects = FlatVector::IsWithin(distance, cargo.objectRadius);
    const bool withinPhysics = FlatVector::IsWithin(distance, cargo.physicsRadius);
    // A loaded piece rides on its bed, and an attached one on its point: neither is shaken loose by distance.
    const bool mayMove = !instance.IsLoaded() && !instance.IsAttached();
    if (!instance.IsLive()) {
        if (withinObjects && cargo.SpawnObject(instance, withinPhysics && mayMove)) {
            cargo.UpdateLocations(instance);
        }
        return;
    }
    CargoComponent& component = *instance.component;
    if (withinPhysics) {
        if (component.GetPhysicsState() != CargoComponent::PhysicsState::Dynamic && mayMove) {
            component.MakeDynamic();
        }
    } else if (withinObjects) {
        if (component.GetPhysicsState() != CargoComponent::PhysicsState::Static && component.IsFree() &&
            !instance.IsLoaded()) {
            component.MakeStatic();
        }
    } else if (component.IsFree() && !instance.IsLoaded()) {
        instance.record = component.Snapshot(false);
        StreamOutRackLoad(instance);
        Destroy(component.GetGameObject());
        instance.component = nullptr;
    }
}

void CargoStreaming::StreamOutRackLoad(CargoInstance& carrier) {
    const Ref<CargoSlotRack> rack = carrier.component->GetOwnRack();
    if (!rack) {
        return;
    }
    // Each carried piece goes with its rack: it keeps the record taken with the rack's, at the rack's place, so
    // that it neither shows again where it was first made nor is saved from there.
    for (const Ref<CargoComponent>& carried : rack->GetPieces()) {
        if (!carried) {
            continue;
        }
        if (const Ref<CargoInstance> piece = cargo.FindPiece(carried->GetId())) {
            const auto taken = std::find_if(carrier.record.children.begin(), carrier.record.children.end(),
                                            [&piece](const CargoRecord& child) { return child.id == piece->GetId(); });
            if (taken != carrier.record.children.end()) {
                piece->record = *taken;
            }
            piece->component = nullptr;
        }
        Destroy(carried->GetGameObject());
    }
}

void CargoStreaming::ReturnFallenPiece(CargoInstance& instance) {
    if (instance.ReturnToKnownLocation()) {
        return;
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (locations) {
        const Vector3 at = instance.GetPosition();
        const PoseValue pose = locations->FindCargoSpawnPose(instance.GetName(), at.x, 0.0f, at.z);
        if (pose.position != Vector3::Zero()) {
            instance.SetPose(false, pose.position, pose.rotation);
            return;
        }
        instance.ReturnToStageLocation(locations->GetStageIdAtOwnPosition());
    }
}

} // namespace sitework
