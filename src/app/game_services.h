// The services that the game's own program runs with.
#pragma once

#include "app/app_services.h"

namespace sitework::app {

/// The engine's input, interface and pictures, and what a replay reads of the world: the camera, the traffic, the
/// weather and the machine in the player's hands. A benchmark that plays the game takes them and adds its own.
AppServices GameServices();

} // namespace sitework::app
