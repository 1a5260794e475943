// The cargo manager's entry for one piece, for as long as the piece exists: its saved state, who holds it and the
// locations it stands in.
#include "cargo/piece/cargo_instance.h"

#include "cargo/piece/cargo_component.h"
#include "engine_api/objects/game_object.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"

#include <algorithm>

namespace sitework {

// While the piece is live its transform holds the current pose; `SetPose` leaves the record
// untouched then, so the record's pose is read only without a live object.
Vector3 CargoInstance::GetPosition() const {
    return IsLive() ? component->GetTransform().Position() : record.position;
}

Quaternion CargoInstance::GetRotation() const {
    return IsLive() ? component->GetTransform().Rotation() : record.rotation;
}

// The local marker offset needs a transform to turn it into world space. With offset (0, 1, 0), an
// unrotated, unscaled live piece at (5, 0, 5) gives (5, 1, 5); without a live object the result is
// the plain (5, 0, 5).
Vector3 CargoInstance::GetGrabPoint() const {
    return IsLive() ? component->GetTransform().TransformPoint(component->markerOffset) : record.position;
}

void CargoInstance::SetPose(bool leaveReceiver, const Vector3& position, const Quaternion& rotation) {
    if (IsLive()) {
        component->SetPose(leaveReceiver, position, rotation);
    } else {
        record.position = position;
        record.rotation = rotation;
    }
    // Runs after both branches, so the location manager is handed an entry that already has its
    // new pose.
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        locations->UpdateCargoLocations(*this);
    }
}

bool CargoInstance::ReturnToKnownLocation() {
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (locations.empty() || !manager) {
        return false;
    }
    // Walks a copy of the names, so the loop does not depend on `locations` staying unchanged
    // during the calls below.
    for (const std::string& name : std::vector<std::string>(locations)) {
        Ref<Location> location;
        if (!manager->TryGetLocation(name, location)) {
            continue;
        }
        const CargoSlot slot = location->GetFreePose(record.name);
        // A zero position counts as no free place, and the next location is tried. The first
        // usable slot wins.
        if (slot.position != Vector3::Zero()) {
            SetPose(false, slot.position, slot.rotation);
            return true;
        }
    }
    return false;
}

bool CargoInstance::ReturnToStageLocation(std::int32_t stage) {
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (stage == 0 || !manager) {
        return false;
    }
    // The stage's main location is asked first and its alternate only when that yields a zero
    // position; if both do, the piece stays where it is.
    CargoSlot slot = manager->GetCargoSpawnPose(record.name, LocationManager::GetLocationNameForKind(stage));
    if (slot.position == Vector3::Zero()) {
        slot = manager->GetCargoSpawnPose(record.name, LocationManager::GetAlternateLocationNameForKind(stage));
        if (slot.position == Vector3::Zero()) {
            return false;
        }
    }
    SetPose(false, slot.position, slot.rotation);
    return true;
}

void CargoInstance::SetSecured(bool value) {
    if (IsLive()) {
        component->SetStrapsActive(value);
    }
    // Kept without a live object too, when there are no straps to switch.
    secured = value;
}

bool CargoInstance::HasLocation(const std::string& name) const {
    return std::find(locations.begin(), locations.end(), name) != locations.end();
}

void CargoInstance::AddLocation(const std::string& name) {
    if (!HasLocation(name)) {
        locations.push_back(name);
    }
}

void CargoInstance::RemoveLocation(const std::string& name) {
    // Erasing one match is enough because `AddLocation` refuses duplicates; an unknown name
    // changes nothing.
    const auto found = std::find(locations.begin(), locations.end(), name);
    if (found != locations.end()) {
        locations.erase(found);
    }
}

} // namespace sitework
