/// For a component that waits out of the engine's updates (`Component::SuspendUpdates`) and must know where it stands
/// among the others' fixed updates.
#pragma once

#include <cstdint>

namespace sitework {

class Component;
class Rigidbody;

/// Where the fixed update being run comes among the components': a later one has a larger number, and a component
/// keeps its number while it stays listed, its updates suspended or not. Outside the fixed updates, a number past
/// every component's.
std::uint32_t FixedUpdatePlace();

/// Suspends the component's updates, as `Component::SuspendUpdates` does, and resumes them at its place in a tick
/// at which `body` is found awake or gone: the question is asked where its update would have run.
void SuspendUpdatesWhileAsleep(Component& component, const Rigidbody& body);

/// Suspends the component's updates, as `Component::SuspendUpdates` does, and takes it off the engine's lists while
/// it waits, so that it costs a frame nothing at all: for a kind of which many wait at once, as a parked machine's
/// wheels do. `ResumeWithdrawnUpdates` or its enabling bring it back at its own place; its own `ResumeUpdates` does
/// not, once a tick has passed it.
void WithdrawUpdates(Component& component);

/// Resumes the updates of a component suspended by `WithdrawUpdates` at its place, as `Component::ResumeUpdates`
/// does for one that stayed listed: in a tick that is being run, it updates when the tick reaches its place unless
/// the tick is past it.
void ResumeWithdrawnUpdates(Component& component);

} // namespace sitework
