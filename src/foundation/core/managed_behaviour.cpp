// The base of the game's components: their per-frame work is called by a manager they subscribe to, not by the engine,
// and their set-up runs from wake-up, from start or from their owner, as each one is configured.
#include "foundation/core/managed_behaviour.h"

#include "engine_api/resources/field_table.h"
#include "foundation/core/fixed_update_channel.h"
#include "foundation/core/late_update_channel.h"
#include "foundation/core/update_channel.h"

namespace sitework {

void ManagedBehaviour::DescribeFields(FieldTable<ManagedBehaviour>& fields) {
    fields.Add("initMode", &ManagedBehaviour::initMode);
}

void ManagedBehaviour::Awake() {
    if (initMode == InitMode::OnAwake) {
        Init();
    }
}

void ManagedBehaviour::Start() {
    if (initMode == InitMode::OnStart) {
        Init();
    }
}

// The callbacks are bound to the virtual hooks, so a derived component's override is what runs, and one built again
// equals the one that was added.

void ManagedBehaviour::SubscribeUpdate(Ref<IUpdateChannel> channel) {
    if (!channel || IsSubscribed(kUpdateSubscribed)) {
        return;
    }
    updateChannel = channel;
    subscriptionFlags |= kUpdateSubscribed;
    channel->AddUpdate({this, &ManagedBehaviour::OnManagedUpdate});
}

void ManagedBehaviour::SubscribeLateUpdate(Ref<ILateUpdateChannel> channel) {
    if (!channel || IsSubscribed(kLateUpdateSubscribed)) {
        return;
    }
    lateUpdateChannel = channel;
    subscriptionFlags |= kLateUpdateSubscribed;
    channel->AddLateUpdate({this, &ManagedBehaviour::OnManagedLateUpdate});
}

void ManagedBehaviour::SubscribeFixedUpdate(Ref<IFixedUpdateChannel> channel) {
    if (!channel || IsSubscribed(kFixedUpdateSubscribed)) {
        return;
    }
    fixedUpdateChannel = channel;
    subscriptionFlags |= kFixedUpdateSubscribed;
    channel->AddFixedUpdate({this, &ManagedBehaviour::OnManagedFixedUpdate});
}

// A channel that has been destroyed holds nothing any more, so the component counts as unsubscribed and may
// subscribe to the channel's successor.

void ManagedBehaviour::UnsubscribeUpdate() {
    if (!IsSubscribed(kUpdateSubscribed)) {
        return;
    }
    subscriptionFlags &= ~kUpdateSubscribed;
    if (updateChannel) {
        updateChannel->RemoveUpdate({this, &ManagedBehaviour::OnManagedUpdate});
    }
}

void ManagedBehaviour::UnsubscribeLateUpdate() {
    if (!IsSubscribed(kLateUpdateSubscribed)) {
        return;
    }
    subscriptionFlags &= ~kLateUpdateSubscribed;
    if (lateUpdateChannel) {
        lateUpdateChannel->RemoveLateUpdate({this, &ManagedBehaviour::OnManagedLateUpdate});
    }
}

void ManagedBehaviour::UnsubscribeFixedUpdate() {
    if (!IsSubscribed(kFixedUpdateSubscribed)) {
        return;
    }
    subscriptionFlags &= ~kFixedUpdateSubscribed;
    if (fixedUpdateChannel) {
        fixedUpdateChannel->RemoveFixedUpdate({this, &ManagedBehaviour::OnManagedFixedUpdate});
    }
}

void ManagedBehaviour::UnsubscribeAll() {
    UnsubscribeUpdate();
    UnsubscribeFixedUpdate();
    UnsubscribeLateUpdate();
}

} // namespace sitework
