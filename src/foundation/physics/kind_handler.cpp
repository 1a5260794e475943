// Components that want the physics messages of an object implement a kind owner; while they want them, a small relay
// component on that object takes the messages that the owner's kind names and hands them on.
#include "foundation/physics/kind_handler.h"

#include "engine_api/resources/field_table.h"

namespace sitework {
namespace {

// Gets the relay of type `Relay` on `source`, adding one if there is none or if `alwaysNew` asks
// for it. `Relay` must derive from the family's `KindHandler`, as which it is returned.
template <class Relay, class Family>
Ref<KindHandler<Family>> Find(GameObject& source, bool alwaysNew) {
    Ref<Relay> relay = alwaysNew ? Ref<Relay>() : source.GetComponent<Relay>();
    if (!relay) {
        relay = &source.AddComponent<Relay>();
    }
    return relay;
}

// Ties owner and relay to each other. The owner is asked for its handler again instead of using
// `found`, so with an empty `found` the one it already holds is linked anew. The result is empty
// when it holds none.
template <class Family>
Ref<KindHandler<Family>> Link(IKindOwner<Family>& owner, Ref<KindHandler<Family>> found) {
    if (found) {
        owner.SetKindHandler(found);
    }
    const Ref<KindHandler<Family>> handler = owner.GetKindHandler();
    if (handler) {
        // A relay has one owner: when a second one attaches to a reused relay, it takes the first
        // one's place.
        handler->owner = &owner;
    }
    return handler;
}

} // namespace

Ref<CollisionKindHandler> KindHandlerFactory::Attach(ICollisionKindOwner& owner) {
    Ref<CollisionKindHandler> found;
    GameObject& source = owner.GetEventSource();
    // The kind is a set of bits matched as a whole, so each combination has its own relay type.
    // Exit alone has no case and leaves `found` empty.
    switch (owner.GetKind()) {
    case kPhysicsEnter: found = Find<CollisionEnterHandler, CollisionFamily>(source, false); break;
    case kPhysicsStay: found = Find<CollisionStayHandler, CollisionFamily>(source, false); break;
    case kPhysicsEnter | kPhysicsStay: found = Find<CollisionEnterStayHandler, CollisionFamily>(source, false); break;
    case kPhysicsEnter | kPhysicsExit: found = Find<CollisionEnterExitHandler, CollisionFamily>(source, false); break;
    case kPhysicsStay | kPhysicsExit: found = Find<CollisionStayExitHandler, CollisionFamily>(source, false); break;
    case kPhysicsEnter | kPhysicsStay | kPhysicsExit:
        found = Find<CollisionAllHandler, CollisionFamily>(source, false);
        break;
    default: break;
    }
    return Link(owner, found);
}

Ref<TriggerKindHandler> KindHandlerFactory::Attach(ITriggerKindOwner& owner) {
    Ref<TriggerKindHandler> found;
    GameObject& source = owner.GetEventSource();
    // Enter alone has no case here, unlike for collisions.
    switch (owner.GetKind()) {
    case kPhysicsStay: found = Find<TriggerStayHandler, TriggerFamily>(source, false); break;
    case kPhysicsEnter | kPhysicsStay: found = Find<TriggerEnterStayHandler, TriggerFamily>(source, false); break;
    case kPhysicsEnter | kPhysicsExit: found = Find<TriggerEnterExitHandler, TriggerFamily>(source, false); break;
    // The one kind that always gets a new relay, so several owners can listen on the same object
    // without displacing each other. Each further call adds another component.
    case kPhysicsStay | kPhysicsExit: found = Find<TriggerStayExitHandler, TriggerFamily>(source, true); break;
    case kPhysicsEnter | kPhysicsStay | kPhysicsExit:
        found = Find<TriggerAllHandler, TriggerFamily>(source, false);
        break;
    default: break;
    }
    return Link(owner, found);
}

// Registered, so that an object that holds a relay can be copied.
SITEWORK_COMPONENT(CollisionEnterHandler);
SITEWORK_COMPONENT(CollisionStayHandler);
SITEWORK_COMPONENT(CollisionEnterStayHandler);
SITEWORK_COMPONENT(CollisionEnterExitHandler);
SITEWORK_COMPONENT(CollisionStayExitHandler);
SITEWORK_COMPONENT(CollisionAllHandler);
// Five trigger relays against six for collisions, matching the cases of the two `Attach` methods;
// a relay type added there needs its line here.
SITEWORK_COMPONENT(TriggerStayHandler);
SITEWORK_COMPONENT(TriggerEnterStayHandler);
SITEWORK_COMPONENT(TriggerEnterExitHandler);
SITEWORK_COMPONENT(TriggerStayExitHandler);
SITEWORK_COMPONENT(TriggerAllHandler);

} // namespace sitework
