/// Writes an input event as one short line, so that tests can compare whole sequences of them.
#pragma once

#include "engine/input/input_event.h"

#include <string>

namespace sitework::test {

/// "key 97 down", "mouse 10 700", "finger 0 phase 3 at 640 360", "axis 1 -1", "named Throttle 1".
std::string Describe(const engine::InputEvent& event);

} // namespace sitework::test
