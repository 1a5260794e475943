/// Something that calls per-frame callbacks for those that subscribe to it: a manager, as a rule.
#pragma once

#include "engine_api/objects/delegate.h"

namespace sitework {

/// A callback is held once: one built again from the same object and method is the same callback.
class IUpdateChannel {
public:
    virtual void AddUpdate(Action callback) = 0;
    virtual void RemoveUpdate(const Action& callback) = 0;

protected:
    ~IUpdateChannel() = default;
};

} // namespace sitework
