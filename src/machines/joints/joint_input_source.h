/// Where the jointed parts read the player's input: the input manager puts its axis mapper and the control layout in
/// here while it lives. With no mapper every part reads no input and holds still.
#pragma once

namespace sitework {

class InputAxisMapper;

struct JointInputSource {
    /// Not owned: the input manager's, cleared by it when it goes.
    InputAxisMapper* mapper = nullptr;
    /// The player's control layout option: 0 and 2 read each part's main axis, 1 its alternate axis.
    int controlLayout = 0;

    /// Reset with the engine.
    static JointInputSource& Get();
};

} // namespace sitework
