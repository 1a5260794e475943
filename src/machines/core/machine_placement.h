/// Where a machine stands and how it is moved there: its bounds with or without its implement, the teleport that
/// carries its implement along, the searches for a free spot near a point or in a place (a long move is paid and goes
/// behind the loading screen), and the recoveries that put a stuck machine back on a carrier, a tagged place or a road.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

#include <string>

namespace sitework {

class Location;
class Machine;
struct ProbeBox;

class MachinePlacement {
public:
    explicit MachinePlacement(Machine& owner) : machine(owner) {}
    MachinePlacement(const MachinePlacement&) = delete;
    MachinePlacement& operator=(const MachinePlacement&) = delete;

    /// Size and centre of the bounds box, with the implement when `withCoupling`; with `rearDistance` the centre's z
    /// is the distance from the pivot to the rear face.
    void GetLocalBounds(bool withCoupling, bool rearDistance, Vector3& size, Vector3& centre) const;
    Vector3 FootprintCentre() const;
    Vector3 RearOffset() const;
    /// Readies a probe of a spot for this machine: the machine in the player's hands is in the way (unless it is this
    /// one), and this machine is not, nor, when `withCoupling`, the implement that it takes along.
    void PrepareSpotProbe(ProbeBox& box, bool withCoupling) const;

    void Teleport(int flags, int reason, Vector3 position, Quaternion rotation);
    bool MoveNear(int flags, const Vector3& position);
    bool PlaceAt(bool searchNear, int flags, const Vector3& position, const Quaternion& rotation);
    bool TryPlace(const Ref<Location>& location, int mode, bool chargeFee, int flags, bool immediate);
    bool PlaceAtFreeSpot();
    void Recover();
    bool RecoverOnCarrier();
    bool RecoverAtTaggedLocation();
    bool RecoverAtLocation(const std::string& name);
    /// False, with a notice, while the machine is parked.
    bool CanMove();
    /// When the moved machine is the one in the player's hands: the camera stands behind it, looking its new way.
    void TurnCameraBehind();
    /// After a move of this machine: on a far one, the machine that it carries is set down near it.
    void BringCarriedMachine(bool farMove);

private:
    Routine TeleportBehindLoadingScreen(int flags, PoseValue spot);
    /// Before a move that decouples: the implement is let go of (or sent to a free spot, when that is the reason), the
    /// host lets go, or the parked machine leaves its zone.
    void LetGo(int reason);
    /// After a move that keeps the coupling: the implement follows to the coupling point, turned as the machine is.
    void BringImplement(int reason, const Quaternion& rotation);

    Machine& machine;
};

} // namespace sitework
