/// Where the parts of machines read the player's input: the player's input puts its store of named axes and keys in
/// here while it lives, with the control layout. With none, every part reads no input and holds still.
#pragma once

#include "engine_api/input/key_code.h"

#include <string_view>

namespace sitework {

/// The player's named axes, each from -1 to 1, and the keys pressed, released or held this frame.
class IMachineInput {
public:
    /// An axis that no part registered reads 0.
    virtual float GetAxis(std::string_view name, bool inverted = false) = 0;
    /// A part names the axes that it reads while it is set up; naming one twice keeps one.
    virtual void RegisterAxis(std::string_view name) = 0;
    virtual void UnregisterAxis(std::string_view name) = 0;
    virtual bool GetKeyDown(KeyCode key) = 0;
    virtual bool GetKeyUp(KeyCode key) = 0;

protected:
    ~IMachineInput() = default;
};

struct MachineInput {
    /// Not owned: the player input's, cleared by it when it goes.
    IMachineInput* axes = nullptr;
    /// The player's control layout option: 0 and 2 read each part's main axis, 1 its alternate axis.
    int controlLayout = 0;

    /// Reset with the engine.
    static MachineInput& Get();
};

} // namespace sitework
