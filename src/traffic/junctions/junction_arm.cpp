// One approach to a crossing without lights: its queue, and who of its first vehicles must wait.
#include "traffic/junctions/junction_arm.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/physics/physics_layer.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <algorithm>
#include <optional>

namespace sitework {
namespace {

/// Seconds that a vehicle which has left the zone stays queued.
constexpr float kLeaveDelay = 1.0f;
/// A first vehicle this near to the zone's far side is through.
constexpr float kClearedOverlap = 2.0f;
/// A first vehicle whose nose is this far out over the zone's far side stands in the crossing's lanes: it goes on.
constexpr float kCommittedDepth = 2.0f;
/// Within this angle of the way through, a vehicle goes straight on.
constexpr float kStraightDegrees = 10.0f;

Ref<TrafficVehicle> Parent(const Collider& collider) {
    const Ref<Transform> parent = collider.GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<TrafficVehicle>() : Ref<TrafficVehicle>();
}

/// A box's two ends along the way the zone faces, measured in that direction. Vehicles drive against it, so a
/// vehicle's `low` end is its nose and the zone's `low` end its far side.
struct Span {
    float low = 0;
    float high = 0;
};

/// The span of a box along the last world axis that the zone faces along (z before x), or none when it faces along
/// neither.
std::optional<Span> SpanAlong(const Bounds& box, const Vector3& forward) {
    if (forward.z > 0) {
        return Span{box.Min().z, box.Max().z};
    }
    if (forward.z < 0) {
        return Span{-box.Max().z, -box.Min().z};
    }
    if (forward.x > 0) {
        return Span{box.Min().x, box.Max().x};
    }
    if (forward.x < 0) {
        return Span{-box.Max().x, -box.Min().x};
    }
    return std::nullopt;
}

/// A first vehicle and its approach's zone, each measured along the way the zone faces.
struct HeadAndZone {
    Span vehicle;
    Span zone;
};

/// The spans of the first vehicle's collider and of the zone, or none while either is missing or the zone faces along
/// neither world axis.
std::optional<HeadAndZone> MeasureHead(const Ref<TrafficVehicle>& head, const Ref<Collider>& zoneCollider,
                                       const Transform& arm) {
    const Ref<Collider> headCollider = head ? head->GetComponent<Collider>() : Ref<Collider>();
    if (!headCollider || !zoneCollider) {
        return std::nullopt;
    }
    const Vector3 forward = arm.Forward().Normalized();
    const std::optional<Span> vehicle = SpanAlong(headCollider->GetBounds(), forward);
    const std::optional<Span> zone = SpanAlong(zoneCollider->GetBounds(), forward);
    if (!vehicle || !zone) {
        return std::nullopt;
    }
    return HeadAndZone{*vehicle, *zone};
}

} // namespace

void JunctionArm::Init() {
    const Transform& transform = GetTransform();
    travelAxis = transform.Forward() * -1.0f;
    sideAxis = transform.Right() * -1.0f;
    hasRightArm = static_cast<bool>(rightArm);
    hasLeftArm = static_cast<bool>(leftArm);
    hasOppositeArm = static_cast<bool>(oppositeArm);
    queue.clear();
    zoneTransform = &GetTransform();
    zoneCollider = GetComponent<Collider>();
}

void JunctionArm::OnEnter(Collider& other) {
    if (other.GetGameObject().Layer() == PhysicsLayer::kTrafficLayer) {
        head = other.GetComponent<TrafficVehicle>();
        if (!head) {
            Log::Warning(*this, "{} came into a junction on the traffic layer, and it is no traffic vehicle",
                         other.GetGameObject().Name());
            return;
        }
        head->SetJunction(this);
        Enqueue(head);
        return;
    }
    // A machine: its parts' colliders lie below the object that carries its obstacle vehicle. It is queued once for
    // each of them that is inside, and leaves with the last.
    if (const Ref<TrafficVehicle> vehicle = Parent(other)) {
        head = vehicle;
        queue.push_back(head);
    }
}

void JunctionArm::OnExit(Collider& other) {
    if (other.GetGameObject().Layer() == PhysicsLayer::kTrafficLayer) {
        if (const Ref<TrafficVehicle> vehicle = other.GetComponent<TrafficVehicle>()) {
            StartCoroutine(ReleaseAfter(vehicle, kLeaveDelay));
        } else {
            Log::Warning(*this, "{} left a junction on the traffic layer, and it is no traffic vehicle",
                         other.GetGameObject().Name());
        }
        return;
    }
    if (const Ref<TrafficVehicle> vehicle = Parent(other)) {
        head = vehicle;
        RemoveVehicle(*vehicle);
    }
}

Routine JunctionArm::ReleaseAfter(Ref<TrafficVehicle> vehicle, float delay) {
    if (delay > 0) {
        co_await Seconds(delay);
    }
    if (queue.empty() || !vehicle) {
        co_return;
    }
    vehicle->SetJunction(nullptr);
    vehicle->junctionValue = 0;
    vehicle->mustWait = false;
    RemoveVehicle(*vehicle);
}

bool JunctionArm::HeadHasCleared() {
    const std::optional<HeadAndZone> measured = MeasureHead(head, zoneCollider, GetTransform());
    if (!measured) {
        return false;
    }
    // How much of the vehicle is still short of the zone's far side.
    if (measured->vehicle.high - measured->zone.low >= kClearedOverlap) {
        return false;
    }
    StartCoroutine(ReleaseAfter(head, 0));
    return true;
}

bool JunctionArm::HeadIsInTheCrossing() const {
    const std::optional<HeadAndZone> measured = MeasureHead(head, zoneCollider, GetTransform());
    // How far the vehicle's nose is out past the zone's far side.
    return measured && measured->zone.low - measured->vehicle.low > kCommittedDepth;
}

JunctionTurn JunctionArm::TurnOf() const {
    return head ? TurnOf(*head) : JunctionTurn::Straight;
}

JunctionTurn JunctionArm::TurnOf(const TrafficVehicle& vehicle) const {
    const WaypointNode* node = vehicle.GetCurrentNode();
    const Vector3 toNode = (node ? node->position : vehicle.Position()) - GetTransform().Position();
    if (Vector3::Angle(travelAxis, toNode) < kStraightDegrees) {
        return JunctionTurn::Straight;
    }
    return Vector3::Dot(toNode.Normalized(), sideAxis.Normalized()) < 0 ? JunctionTurn::Left : JunctionTurn::Right;
}

bool JunctionArm::FirstIsObstacleVehicle() const {
    return !queue.empty() && queue.front() && queue.front()->IsObstacleVehicle();
}

bool JunctionArm::Conflicts(const JunctionArm* arm, bool outranks, JunctionTurn turn, bool unlessTurn) {
    if (!arm || !outranks || arm->queue.empty() || !arm->queue.front()) {
        return false;
    }
    if (arm->FirstIsObstacleVehicle()) {
        return true;
    }
    const JunctionTurn first = arm->TurnOf(*arm->queue.front());
    return unlessTurn ? first != turn : first == turn;
}

void JunctionArm::Regulate() {
    // A vehicle destroyed while it was queued holds up no one.
    std::erase_if(queue, [](const Ref<TrafficVehicle>& vehicle) { return !vehicle; });
    if (queue.empty()) {
        return;
    }
    head = queue.front();
    if (head->IsObstacleVehicle() || HeadHasCleared()) {
        return;
    }
    const JunctionTurn turn = TurnOf();
    head->mustWait = false;
    yielding = false;
    const auto above = [this](const Ref<JunctionArm>& arm) { return arm && arm->priority > priority; };
    const auto atLeast = [this](const Ref<JunctionArm>& arm) { return arm && arm->priority >= priority; };
    const auto occupied = [](const Ref<JunctionArm>& arm, bool outranks) {
        return arm && outranks && !arm->queue.empty();
    };
    // Traffic from the left that does not turn off to its right, into this approach's own side.
    const bool fromLeft = Conflicts(leftArm.Get(), above(leftArm), JunctionTurn::Right, true);
    bool waits = false;
    switch (turn) {
    case JunctionTurn::Straight: waits = fromLeft || occupied(rightArm, atLeast(rightArm)); break;
    case JunctionTurn::Left:
        waits = Conflicts(oppositeArm.Get(), atLeast(oppositeArm), JunctionTurn::Straight, false) || fromLeft ||
                occupied(rightArm, atLeast(rightArm));
        break;
    case JunctionTurn::Right:
        waits = Conflicts(oppositeArm.Get(), above(oppositeArm), JunctionTurn::Left, false) || fromLeft;
        break;
    }
    // One that was held only as it had come out into the crossing would stand across the lanes of those it waits for,
    // and they for it: it goes on.
    if (waits && !HeadIsInTheCrossing()) {
        yielding = true;
        head->mustWait = true;
    }
}

bool JunctionArm::MustGiveWay() const {
    if (rightArm && rightArm->priority < priority) {
        return false;
    }
    return !leftArm || leftArm->priority >= priority;
}

void JunctionArm::Clear() {
    for (const Ref<TrafficVehicle>& vehicle : queue) {
        if (vehicle) {
            vehicle->SetJunction(nullptr);
        }
    }
    queue.clear();
    head = {};
}

void JunctionArm::Enqueue(const Ref<TrafficVehicle>& vehicle) {
    // A car has its place once, whichever of its colliders came in: a crashed one changes its body collider for its
    // crash collider inside the zone, and the collider switched off never leaves it.
    if (std::ranges::find(queue, vehicle) == queue.end()) {
        queue.push_back(vehicle);
    }
}

bool JunctionArm::RemoveVehicle(const TrafficVehicle& vehicle) {
    const auto found = std::ranges::find_if(queue, [&](const Ref<TrafficVehicle>& v) { return v.Get() == &vehicle; });
    if (found == queue.end()) {
        return false;
    }
    queue.erase(found);
    return true;
}

void JunctionArm::DescribeFields(FieldTable<JunctionArm>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("oppositeArm", &JunctionArm::oppositeArm);
    fields.Add("leftArm", &JunctionArm::leftArm);
    fields.Add("rightArm", &JunctionArm::rightArm);
    fields.Add("priority", &JunctionArm::priority);
}
SITEWORK_COMPONENT(JunctionArm);

} // namespace sitework
