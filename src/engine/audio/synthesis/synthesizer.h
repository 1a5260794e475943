/// Makes the samples of a sound from its recipe.
#pragma once

#include "engine/audio/pcm_data.h"
#include "engine/audio/synthesis/sound_recipe.h"

namespace sitework::engine {

/// The same recipe always gives the same samples.
PcmData Synthesize(const SoundRecipe& recipe);

} // namespace sitework::engine
