/// The base of every payload that an event channel carries: who raised it.
#pragma once

#include "engine_api/objects/ref.h"

#include <tuple>

namespace sitework {

/// A payload lists its fields, in the order in which `EventChannel::RaiseWithValues` takes them, as `kParameters`:
///
///     struct LevelChangedArgs : GameEventArgs {
///         int level = 0;
///         static constexpr std::tuple kParameters{&LevelChangedArgs::level};
///     };
struct GameEventArgs {
    /// Set by the channel on every raise; none when a static service raised it.
    Ref<Trackable> sender;

    static constexpr std::tuple<> kParameters{};
};

} // namespace sitework
