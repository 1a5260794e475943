// One of the town's people: walks a walk area by steering at a random point near its next waypoint, with a limited
// speed and force, turns smoothly toward where it goes, moves into a linked walk area at a transfer waypoint and leaves
// the world at an exit.
#include "locations/ambient/ambient_character.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/random.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer.h"
#include "locations/ambient/location_area.h"
#include "locations/ambient/walk_area.h"

#include <fmt/format.h>

#include <cmath>

namespace sitework {
namespace {

/// The town's moving life stands on the traffic's layer, which the traffic's casts see.
constexpr int kAmbientLayer = PhysicsLayer::kTrafficLayer;
/// In front of the camera people within this (m) are kept; beyond the far one they go, between they need a line of
/// sight. Behind it they go beyond the behind distance.
constexpr float kNearSqr = 60 * 60;
// Squared, so that distances are compared without a root: 200 m is 40000.
constexpr float kFarSqr = 200 * 200;
constexpr float kBehindSqr = 70 * 70;

} // namespace

// Call it once per character: the renderers are appended, so a second call would list each of them
// twice.
void AmbientCharacter::Setup(std::int32_t id) {
    characterId = id;
    GetGameObject().SetName(fmt::format("Pedestrian {}", id));
    visibilityCredit = kVisibilityCredit;
    for (const Ref<Renderer>& renderer : GetGameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->GetGameObject().SetLayer(kAmbientLayer);
        renderers.push_back(renderer);
    }
    RandomizeAnimation();
}

// Draws this character's top speed around baseSpeed. With a base of 1.5 and a fraction of 0.2 it
// lies between 1.2 and 1.8. A negative base is passed on unvaried, since it would turn the bounds
// round.
void AmbientCharacter::RandomizeAnimation() {
    float s = baseSpeed;
    if (s >= 0) {
        s += Random::AmbientGenerator().Range(-s * speedVariationFraction, s * speedVariationFraction);
    }
    SetMaxSpeed(s);
}

// The area and owner are set before the first AdvanceWaypoint, which reads the area's waypoints
// and may need the owner to find a linked area. Both indices start at the same waypoint, which
// marks that there is no leg behind yet.
void AmbientCharacter::Spawn(WalkArea& walkArea, LocationArea& by, std::int32_t waypoint) {
    visibilityCredit = kVisibilityCredit;
    SetArea(&walkArea);
    owner = &by;
    currentIndex = previousIndex = waypoint;
    AdvanceWaypoint();
    walkArea.PlaceCharacter(*this, false);
    RandomizeAnimation();
    ClampSpeed(); // to this life's speed
    seeking = avoiding = pathFollowing = false;
    SetTarget();
}

// Keeps the area's list of characters in step with `area`: the character leaves the old list
// before it joins the new one. An empty Ref just takes it out.
void AmbientCharacter::SetArea(Ref<WalkArea> walkArea) {
    if (area) {
        area->RemoveCharacter(*this);
    }
    area = std::move(walkArea);
    if (area) {
        area->AddCharacter(*this);
    }
}

// The square and the force are derived here, so the speed must be changed through this method. A
// force of four times the speed brings a person from rest to full speed in a quarter of a second:
// at 1.5 the force is 6.
void AmbientCharacter::SetMaxSpeed(float s) {
    maxSpeed = s;
    maxSpeedSq = s * s;
    maxForce = 4 * s;
}

// speedSq is a cache of the squared length, which ClampSpeed and the cruise test rely on.
void AmbientCharacter::SetVelocity(const Vector3& value) {
    velocity = value;
    speedSq = value.SqrMagnitude();
}

void AmbientCharacter::SetPosition(const Vector3& value) {
    position = value;
    GetTransform().SetPosition(value);
}

// Keeps only the turn about the vertical axis, so that a velocity with some climb in it does not
// tilt the person. What is left is scaled back to unit length: y 0.3 and w 0.4 become 0.6 and 0.8.
// If almost nothing is left, the identity avoids a division by zero.
void AmbientCharacter::SetHeading(const Quaternion& value) {
    Quaternion flat = value;
    flat.x = 0;
    flat.z = 0;
    const float length = std::sqrt(flat.y * flat.y + flat.w * flat.w);
    heading = length > 1e-6f ? Quaternion(0, flat.y / length, 0, flat.w / length) : Quaternion::Identity();
    GetTransform().SetRotation(heading);
}

Vector3 AmbientCharacter::Seek(const Vector3& point) const {
    return (point - position).Normalized() * maxForce;
}

// `away` points toward the place to flee; the negative force turns it round. Height is dropped,
// unlike in Seek.
Vector3 AmbientCharacter::Flee(const Vector3& point) const {
    Vector3 away = point - position;
    away.y = 0;
    return away.Normalized() * -maxForce;
}

// Only ever slows down. At speed 3 with a limit of 1.5, q is 2.25 / 9 = 0.25 and its root halves
// the velocity. A standing character returns early, as q would divide by zero.
void AmbientCharacter::ClampSpeed() {
    if (speedSq <= 0) {
        return;
    }
    const float q = maxSpeedSq / speedSq;
    if (q < 1) {
        velocity *= std::sqrt(q);
        speedSq = maxSpeedSq;
    }
}

// The arrival check comes last because it may hand the character back to its owner.
void AmbientCharacter::Step(float dt) {
    Integrate(dt);
    MoveAndTurn(dt);
    if (area) {
        CheckArrival(area->arrivalFactor);
    }
}

// Gathers the forces of this step and turns them into velocity. Avoidance and path correction come
// first, so that seeking knows whether it must share. Without seeking the velocity stays as it is,
// which is how a settled character cruises.
void AmbientCharacter::Integrate(float dt) {
    if (avoiding) {
        acceleration += avoidance;
        seeking = true;
        // The obstacle no longer pushes: the character counts as arrived if it is within the
        // waypoint's full radius, otherwise it picks a fresh point there.
        if (IsZeroXZ(avoidance.x, avoidance.z)) {
            avoiding = false;
            if (!CheckArrival(1.0f)) {
                SetTarget();
            }
        }
    }
    if (pathFollowing) {
        pathForce = PathCorrection();
        if (!IsZeroXZ(pathForce.x, pathForce.z)) {
            acceleration += pathForce;
        } else {
            pathFollowing = false;
            seeking = seeking || !avoiding;
        }
    }
    if (seeking) {
        steering = Seek(target);
        // Another force is at work, so the pull toward the target counts half.
        if (!IsZeroXZ(acceleration.x, acceleration.z)) {
            steering *= 0.5f;
        }
        acceleration += steering;
        velocity += acceleration * dt;
        speedSq = velocity.SqrMagnitude();
        ClampSpeed();
        // Forces last one step; left in place they would add up.
        pathForce = avoidance = acceleration = Vector3::Zero();
    }
}

void AmbientCharacter::MoveAndTurn(float dt) {
    SetPosition(position + velocity * dt);
    if (!seeking) {
        return;
    }
    const Quaternion look =
        velocity.SqrMagnitude() > 1e-10f ? Quaternion::LookRotation(velocity, Vector3::Up()) : Quaternion::Identity();
    // At full speed with no other force, steering divided by maxForce is the unit direction to the
    // target. Once the velocity points closely enough along it, the velocity is snapped onto that
    // line and seeking ends, so later steps only move the character until something sets seeking
    // again.
    if (!avoiding && !pathFollowing && speedSq >= maxSpeedSq - kCruiseThreshold && maxForce > 0) {
        steering = steering / maxForce;
        headingError = std::acos(std::clamp(Vector3::Dot(velocity.Normalized(), steering), -1.0f, 1.0f));
        if (headingError < kCruiseThreshold) {
            SetVelocity(steering * maxSpeed);
            SetHeading(look);
            seeking = false;
            return;
        }
    }
    SetHeading(Quaternion::Lerp(heading, look, kHeadingBlend));
}

// Looks personalRadius ahead and measures how far that point lies from the line between the two
// waypoints. The limit is the geometric mean of their radii: with radii 2 and 8 the squared limit
// is 16, so a person may stray 4 before being pulled back. Inside it the result is zero, which
// ends path following in Integrate.
Vector3 AmbientCharacter::PathCorrection() const {
    if (!area || !area->IsValidIndex(previousIndex) || !area->IsValidIndex(currentIndex)) {
        return Vector3::Zero();
    }
    const WalkWaypoint& a = area->waypoints[static_cast<std::size_t>(previousIndex)];
    const WalkWaypoint& b = area->waypoints[static_cast<std::size_t>(currentIndex)];
    const Vector3 predicted = position + velocity.Normalized() * personalRadius;
    const Vector3 u = (b.position - a.position).Normalized();
    const Vector3 closest = a.position + u * Vector3::Dot(predicted - a.position, u);
    if ((predicted - closest).SqrMagnitude() > b.radius * a.radius) {
        // The closest point keeps its own height: people walk on the ground they are on.
        return Seek(closest);
    }
    return Vector3::Zero();
}

// Measures on the ground from the random target point, not from the waypoint's centre. With a
// radius of 2 and a factor of 0.5 the character must come within 1.
bool AmbientCharacter::CheckArrival(float factor) {
    if (!area || !area->IsValidIndex(currentIndex)) {
        Log::Warning(GetGameObject(), "A pedestrian heads for waypoint {}, which its walk area does not have",
                     currentIndex);
        return false;
    }
    const float r = area->waypoints[static_cast<std::size_t>(currentIndex)].radius;
    const float dx = position.x - target.x;
    const float dz = position.z - target.z;
    if (dx * dx + dz * dz < r * r * factor * factor) {
        OnWaypointReached();
        return true;
    }
    return false;
}

void AmbientCharacter::OnWaypointReached() {
    // During a transfer previousIndex still counts in the area left behind. It means nothing in
    // the new one, so it is replaced before it is used there.
    if (transferring) {
        previousIndex = currentIndex;
    }
    transferring = false;
    previousArea = {};
    const WalkWaypoint& here = area->waypoints[static_cast<std::size_t>(currentIndex)];
    // Equal indices mean the character has just spawned or transferred here, so an exit does not
    // take it away at once.
    if (here.exit && currentIndex != previousIndex) {
        if (owner) {
            owner->ReleaseCharacter(*this);
        }
        return;
    }
    AdvanceWaypoint();
    SetTarget();
}

// Moves the pair of indices one leg on. With no next waypoint they stay, unless a transfer
// succeeds, and the following SetTarget picks another point at the same waypoint. When the only
// choice offered is to walk back, a transfer is tried first.
void AmbientCharacter::AdvanceWaypoint() {
    if (!area || !area->IsValidIndex(currentIndex)) {
        return;
    }
    const std::int32_t next = area->ChooseNext(previousIndex, currentIndex);
    const bool transferPoint = area->waypoints[static_cast<std::size_t>(currentIndex)].transferPoint;
    if (next == -1) {
        if (transferPoint) {
            TryTransfer();
        }
        return;
    }
    if (next == previousIndex && transferPoint && TryTransfer()) {
        return;
    }
    previousIndex = currentIndex;
    currentIndex = next;
}

bool AmbientCharacter::TryTransfer() {
    if (!owner || !area || !area->IsValidIndex(currentIndex)) {
        return false;
    }
    const WalkTransfer& transfer = area->waypoints[static_cast<std::size_t>(currentIndex)].transfer;
    const Ref<WalkArea> into = owner->GetWalkArea(transfer.area);
    if (!into || transfer.waypoints.empty()) {
        return false;
    }
    const auto n = static_cast<std::int32_t>(transfer.waypoints.size());
    // Starts at a random entry and wraps round, so each is tried once: with three entries and a
    // start of 2 the order is 2, 0, 1. Closed or invalid waypoints are passed over.
    const std::int32_t start = Random::AmbientGenerator().Range(0, n);
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t index = transfer.waypoints[static_cast<std::size_t>((start + k) % n)];
        if (into->IsValidIndex(index) && !into->waypoints[static_cast<std::size_t>(index)].closed) {
            BeginTransfer(*into, index);
            return true;
        }
    }
    return false;
}

// `index` is taken by value because TurnAround passes previousIndex, which is overwritten before
// `index` is used.
void AmbientCharacter::BeginTransfer(WalkArea& into, std::int32_t index) {
    if (area.Get() == &into) {
        Log::Info("{} would move into its own walk area at waypoint {}", GetGameObject().Name(), index);
        return;
    }
    previousArea = area;
    transferring = true;
    SetArea(&into);
    previousIndex = currentIndex;
    currentIndex = index;
    SetTarget();
}

void AmbientCharacter::SetTarget() {
    if (!area || !area->IsValidIndex(currentIndex)) {
        Log::Info("{} has no waypoint {} to head for", GetGameObject().Name(), currentIndex);
        return;
    }
    target = area->RandomPointAt(currentIndex);
    seeking = true;
}

void AmbientCharacter::TurnAround() {
    // Turning back in mid-transfer is a transfer the other way. Going from waypoint 4 of one area
    // to 7 of another, the character then heads for 4 in the first area with 7 as its previous
    // index. Integrate steers it there at once.
    if (transferring && previousArea) {
        BeginTransfer(*previousArea, previousIndex);
        Integrate(Time::DeltaTime());
        return;
    }
    if (currentIndex == previousIndex) {
        if (area && area->IsValidIndex(currentIndex) &&
            area->waypoints[static_cast<std::size_t>(currentIndex)].transferPoint) {
            TryTransfer();
        }
    } else {
        std::swap(currentIndex, previousIndex);
    }
}

// Decides whether the character may be given back to its owner unnoticed. Behind the camera only
// the ground distance counts; in front, the far limit, the near limit and then the line of sight
// are tried in turn, the raycast last.
void AmbientCharacter::CheckOcclusion() {
    if (!GameCameraController::Instance() || !owner) {
        return;
    }
    const Vector3 eye = position + kEyeOffset;
    const Vector3 camera = GameCameraController::GetCameraPosition();
    const Vector3 toEye = eye - camera;
    const Vector3 flat = eye - Vector3(camera.x, eye.y, camera.z);
    const float flatSqr = flat.SqrMagnitude();
    if (Vector3::Dot(toEye, GameCameraController::GetCameraForward()) <= 0) {
        if (flatSqr > kBehindSqr) {
            owner->ReleaseCharacter(*this);
        }
        return;
    }
    if (flatSqr > kFarSqr) {
        owner->ReleaseCharacter(*this);
        return;
    }
    if (flatSqr <= kNearSqr) {
        return;
    }
    const auto isExit = [](const Ref<WalkArea>& in, std::int32_t index) {
        return in && in->IsValidIndex(index) && in->waypoints[static_cast<std::size_t>(index)].exit;
    };
    // People on a leg from or to an exit are spared. In a transfer the previous index belongs to
    // the previous area, so it is looked up there.
    if (isExit(transferring ? previousArea : area, previousIndex) || isExit(area, currentIndex)) {
        return;
    }
    const bool blocked = Physics::Raycast(Ray(eye, -toEye), toEye.Magnitude(),
                                          QueryFilter::Solid(LayerMask::Of(0, PhysicsLayer::Building)))
                             .has_value();
    if (blocked) {
        // One blocked check is not enough: from a credit of 3, the third in a row releases the
        // character.
        if (visibilityCredit-- <= 1) {
            owner->ReleaseCharacter(*this);
        }
    } else {
        // Clear checks win credit back one at a time up to 3; from there the next restores it in
        // full.
        visibilityCredit = visibilityCredit >= 3 ? kVisibilityCredit : visibilityCredit + 1;
    }
}

// SetArea with an empty Ref also takes the character off its area's list, so the area no longer
// counts it.
void AmbientCharacter::Deactivate() {
    transferring = false;
    previousArea = {};
    SetArea({});
    GetGameObject().SetActive(false);
}

// Switches only the renderers; the character's movement and its place in the area are untouched.
void AmbientCharacter::SetShown(bool value) {
    if (value == shown) {
        return;
    }
    shown = value;
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            renderer->SetEnabled(value);
        }
    }
}

void AmbientCharacter::DescribeFields(FieldTable<AmbientCharacter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("personalRadius", &AmbientCharacter::personalRadius);
    fields.Add("baseSpeed", &AmbientCharacter::baseSpeed);
    fields.Add("speedVariationFraction", &AmbientCharacter::speedVariationFraction);
}
SITEWORK_COMPONENT(AmbientCharacter);

} // namespace sitework
