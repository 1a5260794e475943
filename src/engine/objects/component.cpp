// One ability of a game object, and the messages by which the engine drives it.
#include "engine_api/objects/component.h"

#include "engine/objects/life_cycle.h"
#include "engine/resources/type_registry.h"

namespace sitework {

const std::string& Component::Name() const {
    return gameObject->Name();
}

void Component::SetEnabled(bool value) {
    if (enabled != value) {
        enabled = value;
        // Before Awake the switch is merely recorded; LifeCycle::Refresh reads it once the object
        // becomes active. Afterwards Refresh sends OnEnable or OnDisable at once.
        if (awake) {
            engine::LifeCycle::Get().Refresh(*this);
        }
    }
}

const ComponentType* Component::Type() const {
    // The lookup goes by the most derived class and is kept once found. An unregistered class
    // stays null, which callers must expect.
    if (!type) {
        type = engine::ComponentTypes().Find(typeid(*this));
    }
    return type;
}

std::string Component::Describe() const {
    return (gameObject ? gameObject->Describe() : "") + ":" + engine::ReadableName(typeid(*this));
}

void Component::WatchTransform() {
    engine::LifeCycle::WatchTransform(*this);
}

void Component::IgnoreTick(Tick tick) {
    // One bit for each tick. A component already listed for that tick is dropped when the walk
    // next meets it.
    ignoredTicks |= 1 << static_cast<int>(tick);
}

} // namespace sitework
