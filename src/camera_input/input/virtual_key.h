/// One key that the game's own buttons press and release, read beside the engine's key of the same code. A virtual
/// press or release made in frame N is an edge in frame N + 1 only; a press counts as held from the moment it is made.
#pragma once

#include "engine_api/input/key_code.h"

namespace sitework {

class VirtualKey {
public:
    explicit VirtualKey(KeyCode keyCode) : keyCode(keyCode) {}

    KeyCode GetKeyCode() const { return keyCode; }

    /// Held virtually, or held on the keyboard.
    bool GetKey() const;
    bool GetKeyDown() const;
    bool GetKeyUp() const;

    void Press();
    void Release();

private:
    /// Below every frame number, so that a fresh key reports no edge.
    static constexpr int kNeverFrame = -42;

    KeyCode keyCode;
    int pressedFrame = kNeverFrame;
    int releasedFrame = kNeverFrame;
    bool isDown = false;
};

} // namespace sitework
