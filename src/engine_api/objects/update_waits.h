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

} // namespace sitework
