// Where a component that waits out of the updates stands among the others.
#include "engine_api/objects/update_waits.h"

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

void ResumeWithdrawnUpdates(Component& component) {
    engine::LifeCycle::Get().ResumeWithdrawn(component);
}

} // namespace sitework
