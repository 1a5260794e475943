/// Plays single notes on an instrument.
#pragma once

#include "engine/audio/synthesis/signal.h"

namespace sitework::engine {

/// The note from its attack until it has died away.
Signal RenderNote(const Instrument& instrument, const Note& note, int sampleRate, WhiteNoise& noise);

/// `frames` samples of a steady note whose end runs into its start. The envelope plays no part.
Signal RenderDrone(const Instrument& instrument, const Note& note, int frames, int sampleRate, WhiteNoise& noise);

} // namespace sitework::engine
