/// A part that may keep the player in a machine, or out of it.
#pragma once

#include <string>

namespace sitework {

class ILeaveCheckPart {
public:
    virtual ~ILeaveCheckPart() = default;

    virtual bool AllowsLeave() = 0;
    virtual bool AllowsEnter() = 0;
    virtual std::string GetBlockText() = 0;
};

} // namespace sitework
