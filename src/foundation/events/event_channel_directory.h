/// The list of every event channel, which clears them all when the engine starts and stops, so that no handler of
/// one run of the game reaches into the next.
#pragma once

#include <span>

namespace sitework {

class EventChannelBase;

class EventChannelDirectory {
public:
    /// Made on the first subscription of an engine's run; made, it clears every channel, and it does so again when
    /// the engine drops it.
    EventChannelDirectory();
    ~EventChannelDirectory();
    EventChannelDirectory(const EventChannelDirectory&) = delete;
    EventChannelDirectory& operator=(const EventChannelDirectory&) = delete;

    /// The directory of the running engine, made if there is none.
    static EventChannelDirectory& Instance();
    static bool Exists();

    /// Channels in the order in which they were built.
    static void Register(EventChannelBase& channel);
    static void Unregister(EventChannelBase& channel);
    static std::span<EventChannelBase* const> Channels();

    static void ClearAll();
};

} // namespace sitework
