/// What a machine asks of a player-operated jointed part: its two positions, its input and its blocking.
#pragma once

#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {

class IJointedPart {
public:
    virtual ~IJointedPart() = default;

    virtual void ToggleBetweenPositions() = 0;
    /// The player's control layout changed: read the input axis again.
    virtual void ReloadInputAxis() = 0;
    /// Input moves the part now.
    virtual bool HasActiveInput() const = 0;
    /// The drive is not blocked while this part moves.
    virtual bool IsSkippedForDriveBlock() const = 0;
    /// Every joint linked to this one that blocks the move, this one included when it does.
    virtual void CollectBlockingJoints(std::vector<Ref<IJointedPart>>& joints) = 0;
    /// Shows where the part would stand.
    virtual void ShowBlockedPreview() = 0;
    /// Degrees from the joint's zero within its travel.
    virtual float GetCurrentAngle() const = 0;
};

} // namespace sitework
