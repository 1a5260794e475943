// The layers whose deferred update runs in the next frame.
#include "ground/tiles/ground_update_queue.h"

#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"

#include <algorithm>

namespace sitework {

void GroundUpdateQueue::Queue(GroundTile& layer) {
    if (!layer.queued) {
        layer.queued = true;
        waiting.push_back(&layer);
    }
}

void GroundUpdateQueue::Cancel(GroundTile& layer) {
    if (!layer.queued) {
        return;
    }
    layer.queued = false;
    std::erase(waiting, &layer);
    // Cleared in place: a run that is under way passes over the empty entry.
    std::replace(running.begin(), running.end(), &layer, static_cast<GroundTile*>(nullptr));
}

std::size_t GroundUpdateQueue::Count() const {
    return waiting.size() +
           static_cast<std::size_t>(
               std::count_if(running.begin(), running.end(), [](const GroundTile* layer) { return layer != nullptr; }));
}

bool GroundUpdateQueue::IsQueued(const GroundTile& layer) const {
    return layer.queued;
}

void GroundUpdateQueue::Run(float frameSeconds, bool paused) {
    if (paused) {
        return;
    }
    running.swap(waiting);
    waiting.clear();
    // A layer that queues itself again while it runs waits in `waiting` for the next frame.
    for (std::size_t i = 0; i < running.size(); ++i) {
        GroundTile* const layer = running[i];
        if (layer == nullptr) {
            continue;
        }
        running[i] = nullptr;
        layer->queued = false;
        try {
            layer->ProcessUpdate(frameSeconds);
        } catch (...) {
            // One broken layer must not hold back the others' updates.
            Log::CurrentException();
        }
    }
    running.clear();
}

} // namespace sitework
