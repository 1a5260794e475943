/// The base of the game's components: their per-frame work is called by a manager they subscribe to, not by the
/// engine, and their set-up runs from wake-up, from start or from their owner, as each one is configured.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/init_mode.h"

#include <cstdint>

namespace sitework {

class IUpdateChannel;
class IFixedUpdateChannel;
class ILateUpdateChannel;

class ManagedBehaviour : public Behaviour {
public:
    /// Bits of `SubscriptionFlags`.
    enum SubscriptionBit : std::int32_t {
        kConstructed = 1, // set from the start, read by nobody here
        kUpdateSubscribed = 2,
        kLateUpdateSubscribed = 4,
        kFixedUpdateSubscribed = 8,
    };

    /// Set-up. Overrides call the base first, then find their components and subscribe.
    virtual void Init() {}

    /// A component is subscribed to at most one channel of each kind: while it is, another subscription is ignored.
    /// No channel, or a dead one, subscribes nothing.
    void SubscribeUpdate(Ref<IUpdateChannel> channel);
    void SubscribeLateUpdate(Ref<ILateUpdateChannel> channel);
    void SubscribeFixedUpdate(Ref<IFixedUpdateChannel> channel);

    /// Nothing happens when not subscribed.
    void UnsubscribeUpdate();
    void UnsubscribeLateUpdate();
    void UnsubscribeFixedUpdate();

    /// Takes the component off all three channels. Overrides that tear down more call the base first.
    virtual void UnsubscribeAll();

    std::int32_t SubscriptionFlags() const { return subscriptionFlags; }
    bool IsSubscribed(SubscriptionBit bit) const { return (subscriptionFlags & bit) != 0; }

    /// The channels last subscribed to; unsubscribing keeps them.
    const Ref<IUpdateChannel>& UpdateChannel() const { return updateChannel; }
    const Ref<ILateUpdateChannel>& LateUpdateChannel() const { return lateUpdateChannel; }
    const Ref<IFixedUpdateChannel>& FixedUpdateChannel() const { return fixedUpdateChannel; }

    InitMode initMode = InitMode::None;

    static void DescribeFields(FieldTable<ManagedBehaviour>& fields);

protected:
    /// Derived components that wake or start call these bases, so that `Init` runs as `initMode` says.
    void Awake() override;
    void Start() override;

    virtual void OnManagedUpdate() {}
    virtual void OnManagedLateUpdate() {}
    virtual void OnManagedFixedUpdate() {}

private:
    std::int32_t subscriptionFlags = kConstructed;
    Ref<IUpdateChannel> updateChannel;
    Ref<ILateUpdateChannel> lateUpdateChannel;
    Ref<IFixedUpdateChannel> fixedUpdateChannel;
};

} // namespace sitework
