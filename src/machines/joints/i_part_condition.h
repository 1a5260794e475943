/// A condition that a jointed part waits on before it moves: a door shut, a support down. Any component may answer it
/// and be given to the part as its `conditionSource`; the machines of the game have none yet.
#pragma once

namespace sitework {

class IPartCondition {
public:
    virtual ~IPartCondition() = default;

    /// True while the part may move.
    virtual bool IsMet() const = 0;
};

} // namespace sitework
