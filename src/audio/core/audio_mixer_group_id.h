/// The small ids by which every sound names the mixer group it plays through.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class AudioMixerGroupId : std::uint8_t {
    /// Every released pooled source, and what an id without a group falls back to.
    Default = 1,
    /// The sound components of the machines.
    Machines = 2,
    /// One-shots of the world: cargo impacts, weather.
    World = 3,
    /// Traffic and the placed sound emitters of the world.
    Surroundings = 4,
    Interface = 5,
    Music = 6,
};
SITEWORK_ENUM_NAMES(AudioMixerGroupId, Default, Machines, World, Surroundings, Interface, Music);

} // namespace sitework
