/// The choice of the node a vehicle drives to next, written once for both forms of the road network: the baked records
/// that traffic drives (`WaypointNode`) and the authoring lane nodes of the scene (`TrafficLaneNode`). A form describes
/// itself through a traits type:
///
///     struct Traits {
///         using Node = ...;
///         static constexpr bool kTakesOnlyFreeSuccessor;   // return the one free successor before the draws
///         static int NextCount(const Node&);  static Node* Next(const Node&, int);
///         static int BranchCount(const Node&);  static Node* Branch(const Node&, int);
///         static Node* Preferred(const Node&);
///         static bool TakesPreferred(const Node& preferred, bool preferredFirst);
///         static bool IsFree(const Node&);       // may be entered: for the draws and the same lane
///         static bool IsFreeNear(const Node&);   // may be entered: for the last fallback
///         static bool IsOpenBranch(const Node& from, const Node* branch);
///         static Node* RandomBranch(const Node&);
///         static std::int32_t LaneId(const Node&);  static bool IsOrdinaryKind(const Node&);
///         static Vector3 Position(const Node&);
///     };
///
/// A missing link is a null node; every test below skips it, and `IsOpenBranch` decides for itself.
#pragma once

#include "engine_api/math/random.h"
#include "engine_api/math/ray.h"
#include "engine_api/physics/physics.h"
#include "traffic/network/waypoint_node.h"

#include <numeric>
#include <vector>

namespace sitework::successor_choice {

/// The lane-change clearance rays: from this far behind the vehicle, this long, at these two offsets to the side.
inline constexpr float kClearanceBack = 10;
inline constexpr float kClearanceLength = 20;
inline constexpr float kClearanceNear = 4;
inline constexpr float kClearanceFar = 6;

inline bool RayHits(const Vector3& origin, const Vector3& direction, LayerMask layers) {
    return Physics::Raycast(Ray(origin, direction), kClearanceLength, QueryFilter::Solid(layers)).has_value();
}

/// Each branch tried once, in a random order, until one is open.
template <class Traits>
typename Traits::Node* PickRandomBranch(const typename Traits::Node& self) {
    std::vector<int> untried(static_cast<std::size_t>(Traits::BranchCount(self)));
    std::iota(untried.begin(), untried.end(), 0);
    while (!untried.empty()) {
        const int pick = Random::AmbientGenerator().Range(0, static_cast<int>(untried.size()));
        typename Traits::Node* node = Traits::Branch(self, untried[static_cast<std::size_t>(pick)]);
        if (Traits::IsOpenBranch(self, node)) {
            return node;
        }
        untried.erase(untried.begin() + pick);
    }
    return nullptr;
}

/// With this form, where exactly one successor is free, that one; null otherwise.
template <class Traits>
typename Traits::Node* OnlyFreeSuccessor(const typename Traits::Node& self) {
    using Node = typename Traits::Node;
    int freeCount = 0;
    Node* lastFree = nullptr;
    for (int i = 0; i < Traits::BranchCount(self); ++i) {
        if (Node* node = Traits::Branch(self, i); node && Traits::IsFree(*node)) {
            ++freeCount;
            lastFree = node;
        }
    }
    for (int i = 0; i < Traits::NextCount(self); ++i) {
        if (Node* node = Traits::Next(self, i); node && Traits::IsFree(*node)) {
            ++freeCount;
            lastFree = node;
        }
    }
    return freeCount == 1 ? lastFree : nullptr;
}

template <class Traits>
bool OnSameLane(const typename Traits::Node& self, const typename Traits::Node* node) {
    return node && Traits::LaneId(*node) == Traits::LaneId(self);
}

/// The next nodes tried in a random order: a free one on another lane is taken when the rays beside the vehicle find
/// that side clear, and the turn towards it is signalled even when refused; refused, null. Where no other lane is free,
/// the last free node tried on the same lane (any, when no next node is on it); otherwise null.
template <class Traits>
typename Traits::Node* TryLaneChange(const typename Traits::Node& self, SuccessorChoice& vehicle) {
    using Node = typename Traits::Node;
    const int nextCount = Traits::NextCount(self);
    int h = -1;
    for (int i = 0; i < nextCount; ++i) {
        if (OnSameLane<Traits>(self, Traits::Next(self, i))) {
            h = i;
        }
    }
    std::vector<int> untried(static_cast<std::size_t>(nextCount));
    std::iota(untried.begin(), untried.end(), 0);
    Node* remembered = nullptr;
    while (!untried.empty()) {
        const int pick = Random::AmbientGenerator().Range(0, static_cast<int>(untried.size()));
        const int position = untried[static_cast<std::size_t>(pick)];
        untried.erase(untried.begin() + pick);
        Node* node = Traits::Next(self, position);
        if (!node || !Traits::IsFree(*node)) {
            continue;
        }
        if (h == -1 || OnSameLane<Traits>(self, node)) {
            remembered = node;
            continue;
        }
        const Vector3 across = (Traits::Position(*node) - Traits::Position(*Traits::Next(self, h))).Normalized();
        const float side = Vector3::Dot(across, vehicle.right) > 0 ? 1.0f : -1.0f;
        (side > 0 ? vehicle.turnRight : vehicle.turnLeft) = true;
        const Vector3 back = vehicle.position - vehicle.forward * kClearanceBack + vehicle.up;
        if (!RayHits(back + vehicle.right * side * kClearanceNear, vehicle.forward, vehicle.clearanceLayers) &&
            !RayHits(back + vehicle.right * side * kClearanceFar, vehicle.forward, vehicle.clearanceLayers)) {
            return node;
        }
        return nullptr;
    }
    return remembered;
}

/// When nothing on the lane is free: the one open branch or one of them at random, then whatever may be entered
/// nearby, the preferred node first; null when nothing may.
template <class Traits>
typename Traits::Node* Fallback(const typename Traits::Node& self, typename Traits::Node* preferred) {
    using Node = typename Traits::Node;
    const int nextCount = Traits::NextCount(self);
    const int branchCount = Traits::BranchCount(self);
    std::vector<int> open;
    for (int i = 0; i < branchCount; ++i) {
        if (Traits::IsOpenBranch(self, Traits::Branch(self, i))) {
            open.push_back(i);
        }
    }
    if (open.size() == 1) {
        return Traits::Branch(self, open.front());
    }
    if (open.size() > 1) {
        return Traits::Branch(
            self, open[static_cast<std::size_t>(Random::AmbientGenerator().Range(0, static_cast<int>(open.size())))]);
    }
    if (preferred && Traits::IsFreeNear(*preferred)) {
        return preferred;
    }
    for (int i = 0; i < nextCount; ++i) {
        if (Node* node = Traits::Next(self, i); node && Traits::IsFreeNear(*node)) {
            return node;
        }
    }
    for (int i = 0; i < branchCount; ++i) {
        if (Node* node = Traits::Branch(self, i); node && Traits::IsFreeNear(*node)) {
            return node;
        }
    }
    return nullptr;
}

template <class Traits>
typename Traits::Node* Choose(const typename Traits::Node& self, SuccessorChoice& vehicle, bool preferredFirst) {
    using Node = typename Traits::Node;
    vehicle.turnLeft = false;
    vehicle.turnRight = false;
    const int nextCount = Traits::NextCount(self);
    const int branchCount = Traits::BranchCount(self);
    Node* const preferred = Traits::Preferred(self);
    if (nextCount == 0 && branchCount == 0 && !preferred) {
        return nullptr;
    }
    if (preferred && Traits::TakesPreferred(*preferred, preferredFirst)) {
        return preferred;
    }
    if constexpr (Traits::kTakesOnlyFreeSuccessor) {
        if (Node* onlyFree = OnlyFreeSuccessor<Traits>(self)) {
            return onlyFree;
        }
    }
    const float r = Random::AmbientGenerator().Value();
    if (branchCount > 0 && (r <= vehicle.branchProbability || (nextCount == 0 && !preferred))) {
        if (Node* branch = Traits::RandomBranch(self)) {
            return branch;
        }
    }
    if (vehicle.laneChangeAllowed && vehicle.laneChangeProbability > 0 && nextCount > 1) {
        const float r2 = Random::AmbientGenerator().Value();
        if (r2 > vehicle.laneChangeProbability) {
            for (int i = 0; i < nextCount; ++i) {
                Node* node = Traits::Next(self, i);
                if (node && Traits::IsFree(*node) && OnSameLane<Traits>(self, node) && Traits::IsOrdinaryKind(*node)) {
                    return node;
                }
            }
        } else if (Node* changed = TryLaneChange<Traits>(self, vehicle)) {
            return changed;
        }
    }
    for (int i = 0; i < nextCount; ++i) {
        Node* node = Traits::Next(self, i);
        if (node && Traits::IsFree(*node) && OnSameLane<Traits>(self, node)) {
            return node;
        }
    }
    return Fallback<Traits>(self, preferred);
}

} // namespace sitework::successor_choice
