/// Components that want the physics messages of an object implement a kind owner; while they want them, a small
/// relay component on that object takes the messages that the owner's kind names and hands them on. Switched off,
/// the owner costs nothing per physics step. The collision and the trigger family share this one shape.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collision.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/physics_event_kind.h"

namespace sitework {

/// What a message of the collision family carries.
struct CollisionFamily {
    using Argument = const Collision&;
    using Listener = ICollisionListener;
};

/// What a message of the trigger family carries: the other collider.
struct TriggerFamily {
    using Argument = Collider&;
    using Listener = ITriggerListener;
};

template <class Family>
class KindHandler;

/// The owner of a relay. Its kind is a constant of its class.
template <class Family>
class IKindOwner {
public:
    using Argument = typename Family::Argument;

    virtual int GetKind() const = 0;
    virtual Ref<KindHandler<Family>> GetKindHandler() const = 0;
    virtual void SetKindHandler(Ref<KindHandler<Family>> handler) = 0;
    /// The object whose messages are wanted, and on which the relay lives: the owner's own, as a rule.
    virtual GameObject& GetEventSource() = 0;

    /// Asks for a relay, or gives it up. Asking twice adds one relay; giving up without one does nothing.
    virtual void SetKindHandlerActive(bool active);

    virtual void HandleStay(Argument message) = 0;
    virtual void HandleEnter(Argument message) = 0;
    virtual void HandleExit(Argument message) = 0;

protected:
    ~IKindOwner() = default;
};

/// The base of the relays of a family.
template <class Family>
class KindHandler : public ManagedBehaviour, public Family::Listener {
public:
    /// Where the messages go; set by `KindHandlerFactory::Attach`.
    Ref<IKindOwner<Family>> owner;

    /// Unlinks the owner and destroys this relay at the end of the frame.
    void Detach() {
        if (owner) {
            owner->SetKindHandler(nullptr);
        }
        Destroy(this);
    }

protected:
    IKindOwner<Family>& Owner() const { return *owner; }
};

using ICollisionKindOwner = IKindOwner<CollisionFamily>;
using ITriggerKindOwner = IKindOwner<TriggerFamily>;
using CollisionKindHandler = KindHandler<CollisionFamily>;
using TriggerKindHandler = KindHandler<TriggerFamily>;

/// The collision relay of one kind: it declares the messages of the kind's bits alone.
template <int Kind>
class CollisionRelay final : public CollisionKindHandler {
    void OnCollisionEnter(const Collision& collision) override {
        if constexpr ((Kind & kPhysicsEnter) != 0) {
            Owner().HandleEnter(collision);
        }
    }
    void OnCollisionStay(const Collision& collision) override {
        if constexpr ((Kind & kPhysicsStay) != 0) {
            Owner().HandleStay(collision);
        }
    }
    void OnCollisionExit(const Collision& collision) override {
        if constexpr ((Kind & kPhysicsExit) != 0) {
            Owner().HandleExit(collision);
        }
    }
};

template <int Kind>
class TriggerRelay final : public TriggerKindHandler {
    void OnTriggerEnter(Collider& other) override {
        if constexpr ((Kind & kPhysicsEnter) != 0) {
            Owner().HandleEnter(other);
        }
    }
    void OnTriggerStay(Collider& other) override {
        if constexpr ((Kind & kPhysicsStay) != 0) {
            Owner().HandleStay(other);
        }
    }
    void OnTriggerExit(Collider& other) override {
        if constexpr ((Kind & kPhysicsExit) != 0) {
            Owner().HandleExit(other);
        }
    }
};

// The kinds that owners use. Exit alone has no relay, nor has trigger Enter alone.
using CollisionEnterHandler = CollisionRelay<kPhysicsEnter>;
using CollisionStayHandler = CollisionRelay<kPhysicsStay>;
using CollisionEnterStayHandler = CollisionRelay<kPhysicsEnter | kPhysicsStay>;
using CollisionEnterExitHandler = CollisionRelay<kPhysicsEnter | kPhysicsExit>;
using CollisionStayExitHandler = CollisionRelay<kPhysicsStay | kPhysicsExit>;
using CollisionAllHandler = CollisionRelay<kPhysicsEnter | kPhysicsStay | kPhysicsExit>;
using TriggerStayHandler = TriggerRelay<kPhysicsStay>;
using TriggerEnterStayHandler = TriggerRelay<kPhysicsEnter | kPhysicsStay>;
using TriggerEnterExitHandler = TriggerRelay<kPhysicsEnter | kPhysicsExit>;
using TriggerStayExitHandler = TriggerRelay<kPhysicsStay | kPhysicsExit>;
using TriggerAllHandler = TriggerRelay<kPhysicsEnter | kPhysicsStay | kPhysicsExit>;

class KindHandlerFactory {
public:
    /// Puts the relay of the owner's kind on its event source, taking one that is there already (a trigger relay
    /// of Stay and Exit is always added anew), links the two and returns it. A kind without a relay re-links the
    /// relay that the owner holds.
    static Ref<CollisionKindHandler> Attach(ICollisionKindOwner& owner);
    static Ref<TriggerKindHandler> Attach(ITriggerKindOwner& owner);
};

template <class Family>
void IKindOwner<Family>::SetKindHandlerActive(bool active) {
    const Ref<KindHandler<Family>> handler = GetKindHandler();
    if (active && !handler) {
        KindHandlerFactory::Attach(*this);
    } else if (!active && handler) {
        handler->Detach();
    }
}

} // namespace sitework
