/// A support leg (an outrigger) heads a support group: it lowers until it and the legs it watches stand on the
/// ground, locks there and tells the machine that it is supported. Every jointed part has one; only a master's
/// settings are read, and the parts it hangs from join its group.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class JointedMachinePart;

class JointSupportGroup {
public:
    explicit JointSupportGroup(JointedMachinePart& owner) : owner(owner) {}
    JointSupportGroup(const JointSupportGroup&) = delete;
    JointSupportGroup& operator=(const JointSupportGroup&) = delete;

    // Content: what the group's master reads.
    bool isSupportMaster = false;
    /// The other legs whose reference points it watches.
    std::vector<Ref<JointedMachinePart>> supportedParts;
    /// Per watched leg: not watched. Sized to `supportedParts` at set-up.
    std::vector<bool> ignoreSupport;
    /// This part's reference point, in the machine's space.
    Vector3 supportPoint;
    /// Metres a watched leg's reference point may sink below where it stood at set-up.
    float supportTolerance = 0.1f;
    /// From this position on the leg locks, and with `lockChainAtLockPosition` the whole chain at once.
    float lockPosition = 0.92f;
    bool lockChainAtLockPosition = true;
    /// Driving forward lets the lock go; otherwise driving backward does.
    bool releaseForward = false;
    /// Its own lock leaves its body dynamic; only the chain lock makes it kinematic.
    bool staysDynamicWhenLocked = false;
    /// A contact from above counts as ground too.
    bool countContactsFromAbove = false;
    /// Ground counts only above this position.
    bool useGroundContactPosition = false;
    float groundContactPosition = 0;

    static void DescribeFields(FieldTable<JointSupportGroup>& fields);

    /// At the master's set-up: the heights of the watched legs' points against its own.
    void MeasureHeights();
    /// The master and every part it hangs from form its group.
    void Join();
    bool IsAnyPartMoving() const;
    /// A standing leg, or a part of a standing group, takes no input.
    bool IsInputLocked() const;
    /// The first part of a master's step: waiting, the preview and the machine's toggle, and the heights.
    void Update();
    /// A group part stops and holds when the machine has reported a moved joint this frame.
    void ApplyReaction();
    void StartMovingToRelease(bool forward);
    /// After arrival, or driving forward past `lockPosition`.
    void RunPendingChainLock();
    /// True when the contact was recognised; a master in ground contact stops there.
    bool HandleContact(bool front, const Vector3& normal);
    void SetLocked(bool lock);
    /// Holds the leg and every part above it still, and the machine is told that it is supported.
    void LockChain();
    /// The lock follows the position: locked at or beyond `lockPosition`, free below it.
    void LockByPosition(bool keepWhenWatchedLegLocked);
    /// After a restore: a leg locked again counts as standing on the ground when its group stood locked when it was
    /// saved (`storedLocked` is the leg's own stored lock); legs saved while still hanging in the air do not.
    void RestoreGroundContact(bool storedLocked);
    /// Back to where set-up left it: no contact, no preview, no waiting.
    void Reset();

    bool IsLocked() const { return locked; }
    bool IsChainLocked() const { return chainLocked; }
    bool HasGroundContact() const { return groundContact; }
    bool IsInSupportGroup() const { return inSupportGroup; }
    bool IsPendingChainLock() const { return pendingChainLock; }
    /// A leg of the group still in the air pushed into something this step.
    void MarkBlocked() { groupBlocked = true; }
    void ClearBlocked() { groupBlocked = false; }
    /// The drive stopped, so it no longer moves to let the lock go.
    void StopMovingToRelease() { movingToRelease = false; }
    Ref<JointedMachinePart> GetSupportMaster() const { return supportMaster; }
    const std::vector<float>& GetSupportHeights() const { return supportHeights; }

private:
    JointedMachinePart& owner;
    std::vector<float> supportHeights;
    bool locked = false;
    bool chainLocked = false;
    bool groundContact = false;
    bool movingToRelease = false;
    bool groupBlocked = false;
    bool pendingChainLock = false;
    float groupTimer = 0;
    bool previewShown = false;
    bool autoToggled = false;
    bool inSupportGroup = false;
    Ref<JointedMachinePart> supportMaster;
    std::vector<Ref<JointedMachinePart>> supportGroupParts;
};

} // namespace sitework
