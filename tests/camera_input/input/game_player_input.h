/// The player's input as the game scene wires it for the camera: the pointer's source, and one gesture that drags
/// and pinches the view.
#pragma once

#include "camera_input/gestures/screen_transform_gesture.h"
#include "camera_input/gestures/standard_input_source.h"
#include "camera_input/input/player_input.h"
#include "engine_api/objects/game_object.h"

namespace sitework::test {

inline PlayerInput& CreateGamePlayerInput() {
    GameObject& object = GameObject::Create("Player Input");
    object.AddComponent<StandardInputSource>();
    PlayerInput& input = object.AddComponent<PlayerInput>();
    input.dragGesture = input.pinchGesture = &object.AddComponent<ScreenTransformGesture>();
    return input;
}

} // namespace sitework::test
