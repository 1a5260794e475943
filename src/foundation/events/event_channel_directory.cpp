// The list of every event channel, which clears them all when the engine starts and stops, so that no handler of one
// run of the game reaches into the next.
#include "foundation/events/event_channel_directory.h"

#include "engine_api/system/engine_static.h"
#include "foundation/events/event_channel_base.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sitework {
namespace {

// Channels are built by static initialisation, in any order of the program's files, so the list must stand before
// any of that runs, and outlast the directory at the program's end.
constinit std::vector<EventChannelBase*> channels;

std::vector<EventChannelBase*>& AllChannels() {
    return channels;
}

struct DirectoryHolder {
    std::unique_ptr<EventChannelDirectory> directory = std::make_unique<EventChannelDirectory>();
};
EngineStatic<DirectoryHolder> holder;
bool exists = false;

} // namespace

EventChannelDirectory::EventChannelDirectory() {
    exists = true;
    ClearAll();
}

EventChannelDirectory::~EventChannelDirectory() {
    ClearAll();
    exists = false;
}

EventChannelDirectory& EventChannelDirectory::Instance() {
    return *holder->directory;
}

bool EventChannelDirectory::Exists() {
    return exists;
}

void EventChannelDirectory::Register(EventChannelBase& channel) {
    AllChannels().push_back(&channel);
}

void EventChannelDirectory::Unregister(EventChannelBase& channel) {
    std::erase(AllChannels(), &channel);
}

std::span<EventChannelBase* const> EventChannelDirectory::Channels() {
    return AllChannels();
}

void EventChannelDirectory::ClearAll() {
    for (EventChannelBase* channel : AllChannels()) {
        channel->Clear();
    }
}

} // namespace sitework
