/// The rim that shows which control the menus' arrows or a controller's stick went to.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/ref.h"

namespace sitework {

/// Follows the selection once a frame: drawn over the selected control while the player got there by navigating and
/// nothing covers it, hidden otherwise (a press of the mouse or a finger selects without showing it).
class FocusFrame {
public:
    void Follow();

private:
    Ref<GameObject> frame;
};

} // namespace sitework
