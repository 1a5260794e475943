/// A condition that a jointed part waits on before it moves: a door shut, a support down.
#pragma once

namespace sitework {

class IPartCondition {
public:
    virtual ~IPartCondition() = default;

    /// True while the part may move.
    virtual bool IsMet() const = 0;
};

} // namespace sitework
