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
        int freeCount = 0;
        Node* lastFree = nullptr;
        for (int i = 0; i < branchCount; ++i) {
            if (Node* node = Traits::Branch(self, i); node && Traits::IsFree(*node)) {
                ++freeCount;
                lastFree = node;
            }
        }
        for (int i = 0; i < nextCount; ++i) {
            if (Node* node = Traits::Next(self, i); node && Traits::IsFree(*node)) {
                ++freeCount;
                lastFree = node;
            }
        }
        if (freeCount == 1) {
            return lastFree;
        }
    }
    const float r = Random::AmbientGenerator().Value();
    if (branchCount > 0 && (r <= vehicle.branchProbability || (nextCount == 0 && !preferred))) {
        if (Node* branch = Traits::RandomBranch(self)) {
            return branch;
        }
    }
    const std::int32_t laneId = Traits::LaneId(self);
    const auto sameLane = [laneId](const Node* node) { return node && Traits::LaneId(*node) == laneId; };
    if (vehicle.laneChangeAllowed && vehicle.laneChangeProbability > 0 && nextCount > 1) {
        const float r2 = Random::AmbientGenerator().Value();
        if (r2 > vehicle.laneChangeProbability) {
            for (int i = 0; i < nextCount; ++i) {
                Node* node = Traits::Next(self, i);
                if (node && Traits::IsFree(*node) && sameLane(node) && Traits::IsOrdinaryKind(*node)) {
                    return node;
                }
            }
        } else {
            int h = -1;
            for (int i = 0; i < nextCount; ++i) {
                if (sameLane(Traits::Next(self, i))) {
                    h = i;
                }
            }
            std::vector<int> untried(static_cast<std::size_t>(nextCount));
            std::iota(untried.begin(), untried.end(), 0);
            Node* remembered = nullptr;
            bool refused = false;
            while (!untried.empty() && !refused) {
                const int pick = Random::AmbientGenerator().Range(0, static_cast<int>(untried.size()));
                const int position = untried[static_cast<std::size_t>(pick)];
                untried.erase(untried.begin() + pick);
                Node* node = Traits::Next(self, position);
                if (!node || !Traits::IsFree(*node)) {
                    continue;
                }
                if (h == -1 || sameLane(node)) {
                    remembered = node;
                    continue;
                }
                const Vector3 across =
                    (Traits::Position(*node) - Traits::Position(*Traits::Next(self, h))).Normalized();
                const float side = Vector3::Dot(across, vehicle.right) > 0 ? 1.0f : -1.0f;
                (side > 0 ? vehicle.turnRight : vehicle.turnLeft) = true;
                const Vector3 back = vehicle.position - vehicle.forward * kClearanceBack + vehicle.up;
                if (!RayHits(back + vehicle.right * side * kClearanceNear, vehicle.forward, vehicle.clearanceLayers) &&
                    !RayHits(back + vehicle.right * side * kClearanceFar, vehicle.forward, vehicle.clearanceLayers)) {
                    return node;
                }
                refused = true;
            }
            if (!refused && remembered) {
                return remembered;
            }
        }
    }
    for (int i = 0; i < nextCount; ++i) {
        Node* node = Traits::Next(self, i);
        if (node && Traits::IsFree(*node) && sameLane(node)) {
            return node;
        }
    }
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

} // namespace sitework::successor_choice
