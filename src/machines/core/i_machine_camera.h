/// What a machine asks of the game camera.
#pragma once

#include "engine_api/objects/ref.h"

#include <map>
#include <vector>

namespace sitework {

class ICameraPointPart;
class Machine;

class IMachineCamera {
public:
    using CameraPoints = std::map<int, std::vector<Ref<ICameraPointPart>>>;

    virtual ~IMachineCamera() = default;

    /// The points of an active machine, by state mask; the camera shows those of its default state.
    virtual void SetCameraPoints(Machine& machine, const CameraPoints& points) = 0;
    virtual void ShowParkedView(Machine& machine) = 0;
    /// After a teleport: the follow camera catches up at once.
    virtual void CompleteFollowStep() = 0;
    /// After the machine in the player's hands was set down somewhere else, facing that spot's way: the camera stands
    /// behind it at once, as when it is taken over, rather than looking on from the heading it had before.
    virtual void TurnBehindMachine() = 0;
    /// The developer's free camera flies, and the machine in the player's hands rests under it, in hand still.
    virtual bool FliesFree() const { return false; }
};

} // namespace sitework
