// One key that the game's own buttons press and release, read beside the engine's key of the same code.
#include "camera_input/input/virtual_key.h"

#include "engine_api/input/input.h"
#include "engine_api/time/time.h"

namespace sitework {

bool VirtualKey::GetKey() const {
    return isDown || Input::GetKey(keyCode);
}

bool VirtualKey::GetKeyDown() const {
    return Time::FrameCount() == pressedFrame + 1 || Input::GetKeyDown(keyCode);
}

bool VirtualKey::GetKeyUp() const {
    return Time::FrameCount() == releasedFrame + 1 || Input::GetKeyUp(keyCode);
}

void VirtualKey::Press() {
    if (!isDown) {
        isDown = true;
        pressedFrame = Time::FrameCount();
    }
}

void VirtualKey::Release() {
    if (isDown) {
        isDown = false;
        releasedFrame = Time::FrameCount();
    }
}

} // namespace sitework
