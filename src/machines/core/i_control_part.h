/// A part that the player works through an on-screen control of its own.
#pragma once

namespace sitework {

class IControlPart {
public:
    virtual ~IControlPart() = default;
};

} // namespace sitework
