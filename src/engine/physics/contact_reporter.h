/// Turns the touching pairs of colliders after each physics step into enter, stay and exit messages.
#pragma once

#include "engine_api/physics/collision.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace sitework::engine {

class ColliderNode;
class OrderedDispatcher;

class ContactReporter {
public:
    /// Points farther apart than this are near, not touching (metres).
    static constexpr double kTouching = 0.005;

    /// Reads the contacts of the step that has just ended and sends the messages.
    void Report(OrderedDispatcher& dispatcher);
    /// A collider went away: its pairs end without an exit.
    void Forget(int slot);
    /// Takes nothing again from the last gather from now on (see `Gathered`).
    void ReadEveryManifoldAfresh() { afresh = true; }

private:
    struct Pair {
        std::uint64_t key = 0;
        int first = -1; // the lower slot
        int second = -1;
        // Which colliders held the slots, in case a slot is taken again while messages are out.
        const ColliderNode* firstNode = nullptr;
        const ColliderNode* secondNode = nullptr;
        bool isTrigger = false;
        bool resting = false; // both sides sleep or never move
        // Where its points lie in `points`; their normals point at `first`.
        std::uint32_t pointsBegin = 0;
        std::uint32_t pointsCount = 0;
        // Nobody heard of the pair's stay while the listeners and the colliders' bodies stood at these revisions.
        bool unheard = false;
        std::uint64_t unheardListeners = 0;
        std::uint64_t unheardBodies = 0;
    };

    /// What the gather took of one manifold: whether its two sides rested and, when they did, the pair that its first
    /// touching point names, if any. Taken again while its sides rest and no test touched it since, nor any slot
    /// changed.
    struct Gathered {
        std::uint64_t manifold = 0; // its number; none is 0
        bool resting = false;
        bool found = false;
        Pair pair;
    };

    /// What every manifold of one gather reads by: the colliders by slot, which slots are triggers, and whether a
    /// resting manifold may be taken again from the last gather.
    struct GatherSources {
        std::span<ColliderNode* const> slots;
        std::span<const std::uint8_t> triggers;
        bool mayTakeAgain = false;
    };

    void Gather(OrderedDispatcher& dispatcher);
    /// Adds the pairs and the points of the manifold at `m`, or the pair it named last time when it may be taken
    /// again.
    void GatherManifold(OrderedDispatcher& dispatcher, int m, const GatherSources& sources);
    /// Puts the pairs in the order of their keys, those of one key in the order of their manifolds.
    void SortByKey();
    /// Merges the pairs of one key, which follow each other: in the order of their manifolds, as one.
    void MergeSameKeys();
    std::span<const ContactPoint> PointsOf(const Pair& pair) const {
        return std::span(points).subspan(pair.pointsBegin, pair.pointsCount);
    }
    /// Whether telling of the pair's stay would do nothing, as it did when last told and nothing it hangs on moved.
    static bool StaysUnheard(const Pair& pair);
    void Send(Pair& pair, int phase) const;
    /// Tells the collision listeners of the object that receives for `self` of `other`; `flip` turns the points'
    /// normals toward `self`.
    void TellCollision(const Pair& pair, const Ref<Collider>& self, const Ref<Collider>& other, int phase,
                       bool flip) const;

    std::vector<Pair> previous;
    std::vector<Pair> current;
    /// The points of the pairs of `current`, each pair's in a run of their own; those of `previous` are gone, as an
    /// exit tells none.
    std::vector<ContactPoint> points;
    /// The pairs of the last step that needed a sort, by key and by their place among its manifolds, and in that
    /// order: the sort of a later step that meets the same keys in the same places.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    std::vector<Pair> sorted;
    /// By the manifolds' places in the last gather, with the dispatcher's count of passes, the slots' revision and the
    /// colliders' bodies' revision as they stood then.
    std::vector<Gathered> gathered;
    std::uint32_t gatheredPass = 0;
    std::uint64_t gatheredSlots = 0;
    std::uint64_t gatheredBodies = 0;
    bool afresh = false;
    /// Colliders that went while messages were out; their pairs are dropped when the messages are done.
    std::vector<int> forgotten;
    /// The points of a pair with their normals turned toward the second collider, kept for its capacity.
    mutable std::vector<ContactPoint> flipped;
    bool reporting = false;
};

} // namespace sitework::engine
