/// Something that calls physics-step callbacks for those that subscribe to it: a manager, as a rule.
#pragma once

#include "engine_api/objects/delegate.h"

namespace sitework {

/// A callback is held once: one built again from the same object and method is the same callback.
class IFixedUpdateChannel {
public:
    virtual void AddFixedUpdate(Action callback) = 0;
    virtual void RemoveFixedUpdate(const Action& callback) = 0;

protected:
    ~IFixedUpdateChannel() = default;
};

} // namespace sitework
