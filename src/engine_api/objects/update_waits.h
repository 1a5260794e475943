/// For a component that waits out of the engine's updates (`Component::SuspendUpdates`) and must know where it stands
/// among the others' fixed updates.
#pragma once

#include "engine_api/input/key_code.h"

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
/// While it waits it stands aside, as `WithdrawUpdates` has it.
void SuspendUpdatesWhileAsleep(Component& component, const Rigidbody& body);

/// Suspends the component's updates, as `Component::SuspendUpdates` does, and sets it aside while it waits, so that
/// it costs a frame next to nothing: for a kind of which many wait at once, as the wheels of parked machines do. It
/// must be resumed by `ResumeWithdrawnUpdates` (or its enabling, or the wake of the body it waits on), after which it
/// updates at its place as if it had stayed listed: in the same tick when the tick has not yet reached it.
void WithdrawUpdates(Component& component);

/// Withdraws the component's updates as `WithdrawUpdates` does until `key` goes down: it is resumed as that frame
/// begins, before any update, and so updates in it at its place. For a component whose updates do nothing but wait
/// for the key.
void WithdrawUpdatesUntilKeyDown(Component& component, KeyCode key);

/// Resumes the component's updates as `Component::ResumeUpdates` does, whether or not it was withdrawn.
void ResumeWithdrawnUpdates(Component& component);

} // namespace sitework
