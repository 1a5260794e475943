/// What a crane goal asks of a hook on a machine: the cargo that hangs on it. Hook parts implement it, so that a goal
/// that starts while a load already hangs counts it.
#pragma once

#include <string>

namespace sitework {

class ILoadHook {
public:
    virtual ~ILoadHook() = default;
    /// Whether a load hangs on the hook, and the name of its cargo definition.
    virtual bool HasAttachedLoad() const = 0;
    virtual std::string GetAttachedLoadName() const = 0;
};

} // namespace sitework
