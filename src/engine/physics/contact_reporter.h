/// Turns the touching pairs of colliders after each physics step into enter, stay and exit messages.
#pragma once

#include "engine_api/physics/collision.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace sitework::engine {

class ColliderNode;

class ContactReporter {
public:
    /// Reads the contacts of the step that has just ended and sends the messages.
    void Report(btDispatcher& dispatcher);
    /// A collider went away: its pairs end without an exit.
    void Forget(int slot);

private:
    struct Pair {
        std::uint64_t key = 0;
        int first = -1; // the lower slot
        int second = -1;
        bool isTrigger = false;
        bool resting = false;             // both sides sleep or never move
        std::vector<ContactPoint> points; // normals point at `first`
    };

    void Gather(btDispatcher& dispatcher);
    void Send(const Pair& pair, int phase) const;

    std::vector<Pair> previous;
    std::vector<Pair> current;
};

} // namespace sitework::engine
