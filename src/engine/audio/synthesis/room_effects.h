/// Echo and reverb. Each adds what it makes of `input` to `output`, which is as long.
#pragma once

#include "engine/audio/synthesis/signal.h"

namespace sitework::engine {

void AddEcho(Signal& output, const Signal& input, const EchoSettings& echo, int sampleRate);

/// Each `channel` gets a slightly different room, which is what makes the sound wide.
void AddReverb(Signal& output, const Signal& input, const ReverbSettings& reverb, int sampleRate, int channel);

/// Seconds until the echoes have died away.
float EchoTail(const EchoSettings& echo);

} // namespace sitework::engine
