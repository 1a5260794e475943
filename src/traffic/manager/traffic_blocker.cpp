// On scenery that closes a stretch of road: the town's traffic keeps off the lanes inside its box.
#include "traffic/manager/traffic_blocker.h"

#include "engine_api/resources/field_table.h"
#include "traffic/manager/traffic_manager.h"

namespace sitework {

void TrafficBlocker::OnEnable() {
    ManagedBehaviour::OnEnable();
    Block();
}

void TrafficBlocker::OnDisable() {
    Unblock();
    ManagedBehaviour::OnDisable();
}

void TrafficBlocker::Block() {
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    if (!box || !traffic) {
        return;
    }
    traffic->SetAreaBlocked(*box, true);
    blocking = true;
}

void TrafficBlocker::Unblock() {
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    if (!blocking || !box || !traffic) {
        return;
    }
    traffic->SetAreaBlocked(*box, false);
    blocking = false;
}

void TrafficBlocker::DescribeFields(FieldTable<TrafficBlocker>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("box", &TrafficBlocker::box);
}
SITEWORK_COMPONENT(TrafficBlocker);

} // namespace sitework
