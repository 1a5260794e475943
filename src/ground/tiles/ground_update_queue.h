/// The layers whose deferred update runs in the next frame. A layer waits at most once; layers queued while the
/// frame's updates run wait for the frame after. Kept in the order they were queued, so that a replay repeats.
#pragma once

#include <cstddef>
#include <vector>

namespace sitework {

class GroundTile;

class GroundUpdateQueue {
public:
    /// Queued again while waiting, it still waits once.
    void Queue(GroundTile& layer);
    /// It no longer runs, not even when its turn has already come in the running frame.
    void Cancel(GroundTile& layer);
    /// Runs the layers queued before this call, unless `paused`: then they wait for a later frame.
    void Run(float frameSeconds, bool paused);

    bool IsQueued(const GroundTile& layer) const;
    /// Layers waiting or still to run in the frame under way.
    std::size_t Count() const;

private:
    std::vector<GroundTile*> waiting;
    std::vector<GroundTile*> running;
};

} // namespace sitework
