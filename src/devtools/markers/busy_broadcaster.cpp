// Raises the busy-changed channel by hand, for developers, and keeps the console registry's one instance.
#include "devtools/markers/busy_broadcaster.h"

#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"

namespace sitework {

namespace {

// Points at the registry without owning it; its constructor and destructor keep it up to date.
MemberScanRegistry* registry = nullptr;

} // namespace

MemberScanRegistry::MemberScanRegistry() {
    registry = this;
}

MemberScanRegistry::~MemberScanRegistry() {
    // When a second registry was made before the first went, the pointer names the second, and the
    // first must not clear it.
    if (registry == this) {
        registry = nullptr;
    }
}

MemberScanRegistry* MemberScanRegistry::Instance() {
    return registry;
}

void BusyBroadcaster::DescribeFields(FieldTable<BusyBroadcaster>&) {}

void BusyBroadcaster::RaiseBusy() {
    // Logged before the checks, so the warning appears even when nothing is raised.
    Log::Warning("The game is being told that it is busy, by hand; its flags stay as they are.");
    if (!MemberScanRegistry::Instance() || !AppConfig::IsPresent()) {
        return;
    }
    EventChannelRegistry::BusyChanged.Raise(GameFlags::GetEventSender(), BusyChangedArgs(true));
}

SITEWORK_COMPONENT(BusyBroadcaster);

} // namespace sitework
