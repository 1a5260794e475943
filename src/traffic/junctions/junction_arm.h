/// One approach to a crossing without lights: a trigger zone on the lane in front of the crossing that queues the
/// vehicles inside it in the order they came, and once a frame tells the first of them whether it must wait, from
/// the way it turns and what the first vehicles of the other approaches do. Each approach has a priority: the larger
/// goes first, and between equals traffic gives way to the right. A machine in a queue is never held, and traffic
/// yields to it.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/collision.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class TrafficVehicle;

/// How the first vehicle of an approach goes on through the crossing.
enum class JunctionTurn : std::int32_t {
    Straight = 1,
    Left = 2,
    Right = 3,
};

class JunctionArm : public ManagedBehaviour, public ITriggerListener {
public:
    Ref<JunctionArm> oppositeArm;
    /// On the left and on the right of a vehicle that comes through this approach.
    Ref<JunctionArm> leftArm;
    Ref<JunctionArm> rightArm;
    bool hasRightArm = false;
    bool hasLeftArm = false;
    bool hasOppositeArm = false;
    /// The vehicles inside the zone, in the order they came.
    std::vector<Ref<TrafficVehicle>> queue;
    /// The first vehicle last looked at, or the last one seen coming or going.
    Ref<TrafficVehicle> head;
    bool yielding = false;
    /// The way vehicles cross the zone (against its forward), and their right-hand side (against its right).
    Vector3 travelAxis;
    Vector3 sideAxis;
    std::int32_t priority = 0;

    void Init() override;
    void OnEnter(Collider& other);
    void OnExit(Collider& other);
    /// Once a frame: whether the first vehicle must wait.
    void Regulate();
    /// Forgets every vehicle in the queue.
    void Clear();
    bool HasVehicles() const { return !queue.empty(); }
    bool FirstIsObstacleVehicle() const;
    /// How the first vehicle last looked at goes on; `TurnOf(vehicle)` for any vehicle.
    JunctionTurn TurnOf() const;
    JunctionTurn TurnOf(const TrafficVehicle& vehicle) const;
    /// Whether traffic coming through this approach gives way: it slows down as it comes.
    bool MustGiveWay() const;
    bool RemoveVehicle(const TrafficVehicle& vehicle);
    std::int32_t GetPriority() const { return priority; }
    void SetPriority(std::int32_t value) { priority = value; }

    static void DescribeFields(FieldTable<JunctionArm>& fields);

protected:
    void OnTriggerEnter(Collider& other) override { OnEnter(other); }
    void OnTriggerExit(Collider& other) override { OnExit(other); }

private:
    void Enqueue(const Ref<TrafficVehicle>& vehicle);
    Routine ReleaseAfter(Ref<TrafficVehicle> vehicle, float delay);
    /// A first vehicle within 2 m of leaving through the zone's far side is let go.
    bool HeadHasCleared();
    /// Whether the first vehicle's nose is out over the zone's far side, in the lanes of the crossing.
    bool HeadIsInTheCrossing() const;
    /// Whether the first vehicle of `arm` holds this one up: `arm` is there, `outranks` holds, it has a queue, and
    /// its first is a machine or, when `turn` is given, turns so (or, with `unlessTurn`, any way but so).
    static bool Conflicts(const JunctionArm* arm, bool outranks, JunctionTurn turn, bool unlessTurn);

    Ref<Transform> zoneTransform;
    Ref<Collider> zoneCollider;
};

} // namespace sitework
