/// Reads a `.sound.yaml` file.
#pragma once

#include "engine/audio/synthesis/sound_recipe.h"

namespace sitework {
class ContentNode;
}

namespace sitework::engine {

/// Throws `ContentError` on an unknown key, a bad note or a value out of range.
SoundRecipe ReadSoundRecipe(const ContentNode& document);

} // namespace sitework::engine
