/// Sends an interface event to an object, as the event system does:
/// `ExecuteEvents::Execute(GetGameObject(), &IPointerDownHandler::OnPointerDown, event)`.
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/log.h"

namespace sitework::ExecuteEvents {

/// The component as a `Handler`, if it is one and is able to take events.
template <class Handler>
Handler* AsHandler(Component& component) {
    return component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
}

/// The nearest object from `object` upwards that has a `Handler`.
template <class Handler>
Ref<GameObject> FindHandler(Ref<GameObject> object) {
    for (Ref<Transform> node = object ? &object->GetTransform() : nullptr; node; node = node->Parent()) {
        for (const auto& component : node->GetGameObject().Components()) {
            if (AsHandler<Handler>(*component)) {
                return node->GetGameObject();
            }
        }
    }
    return {};
}

/// Calls every handler on the object, which may be unset. One that throws is logged and the rest still run.
template <class Handler, class... Parameters, class... Arguments>
void Execute(Ref<GameObject> object, void (Handler::*method)(Parameters...), Arguments&&... arguments) {
    // A handler may add components or destroy the object, so both are looked at afresh for each.
    for (std::size_t i = 0; object && i < object->Components().size(); ++i) {
        if (Handler* handler = AsHandler<Handler>(*object->Components()[i])) {
            RunGuarded([&] { (handler->*method)(arguments...); });
        }
    }
}

/// Calls the handlers of the nearest object upwards that has any, and returns that object.
template <class Handler, class... Parameters, class... Arguments>
Ref<GameObject> ExecuteHierarchy(Ref<GameObject> object, void (Handler::*method)(Parameters...),
                                 Arguments&&... arguments) {
    const Ref<GameObject> target = FindHandler<Handler>(object);
    Execute(target, method, arguments...);
    return target;
}

} // namespace sitework::ExecuteEvents
