// Where a component that waits out of the updates stands among the others.
#include "engine_api/objects/update_waits.h"

#include "engine/input/input_system.h"
#include "engine/objects/life_cycle.h"

namespace sitework {

std::uint32_t FixedUpdatePlace() {
    return engine::LifeCycle::Get().FixedUpdateReached();
}

void SuspendUpdatesWhileAsleep(Component& component, const Rigidbody& body) {
    engine::LifeCycle::Get().SuspendWhileAsleep(component, body);
}

void WithdrawUpdates(Component& component) {
    engine::LifeCycle::Get().Withdraw(component);
}

void WithdrawUpdatesUntilKeyDown(Component& component, KeyCode key) {
    engine::LifeCycle::Get().Withdraw(component);
    if (engine::InputSystem* input = engine::InputSystem::TryGet()) {
        input->ResumeOnKeyDown(component, key);
    } // with no input, no key goes down
}

void ResumeWithdrawnUpdates(Component& component) {
    engine::LifeCycle::Get().ResumeWithdrawn(component);
}

} // namespace sitework
