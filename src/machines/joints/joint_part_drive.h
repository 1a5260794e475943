/// The drive of a jointed part, one physics step at a time: the player's input (or the part's own target) becomes
/// the joint's target velocity, within the slow zones, the interlocks with the linked parts, the boost and the tip's
/// speed limit; when the input stops it brakes, and the hold drive takes over. Contacts block the direction they push
/// against; the machine's own body in the way of the part's own motion leaves it resting there on its soft drive.
#pragma once

#include "engine_api/math/vector3.h"

#include <functional>

namespace sitework {

struct Collision;
struct ContactPoint;
class JointedMachinePart;

class JointPartDrive {
public:
    explicit JointPartDrive(JointedMachinePart& owner) : owner(owner) {}
    JointPartDrive(const JointPartDrive&) = delete;
    JointPartDrive& operator=(const JointPartDrive&) = delete;

    /// One physics step: the chain's masses, the support group, the part's condition, the world angle limit, then
    /// the rotary or the linear drive.
    void Step();
    /// The linked parts let it move towards its maximum, or towards its minimum.
    bool MayExtend() const;
    bool MayRetract() const;
    /// Sends the part to x, calling back once when it arrives. An x outside 0..1 is refused.
    void SetNormalizedTarget(std::function<void()> onArrived, float x);
    /// Heads back to the rest position, with a notice, unless it is there.
    void ReturnToRest();
    bool IsDriving() const { return isDriving; }
    bool IsBoosting() const { return boosting; }
    /// In its last step the part was left resting on its machine's own body, on the soft drive.
    bool RestsOnOwnBody() const { return restingOnOwnBody; }
    /// A part that its machine's own body (its cab, or a load held on its bed) stopped in its own motion holds on the
    /// soft drive at rest, not on the stiff hold.
    void HoldOnOwnBody();
    /// Contacts of the part's body, while it works: the machine's own body marks the chain as pushed into it.
    void HandleStay(const Collision& collision);
    /// The contact is with the machine's own body, in the way of the part's own motion.
    bool StoppedByOwnMachine(const Collision& collision) const;
    /// Sets the blocking flags from one contact, and passes it up the chain.
    void HandleContact(bool fromTool, const Vector3& point, const Vector3& normal, const Vector3& direction,
                       float threshold);

private:
    float ReadInput() const;
    /// Calls back once when a target is reached.
    void CheckArrival();
    /// The speed factor near the end being approached.
    float SlowZoneFactor(bool forward) const;
    void ApplyChainMass();
    void ApplyWorldAngleLimit();
    void UpdateBoost(float& speedLimit, float& accelerationRate);
    /// Slows a joint that has no input by the counter acceleration, within `limit`, and holds it once it stands.
    float Brake(float velocity, float limit);
    void LimitTipSpeed(float input);
    void DriveRotary();
    /// The player's input to a rotary part: none while its condition is unmet, with a notice now and then if they try,
    /// and none while its support chain locks it.
    float RotaryInput();
    /// The master of a support chain that reaches its lock position stops there and locks the chain.
    void LockChainAtLockPosition();
    void DriveLinear();
    /// The drive's velocity of the step, and its change, to the part's sound; driven, the sound is active and the
    /// music hears that the player works.
    void FeedSound(float velocity, bool driven);
    /// The world direction in which the part moves: along a linear joint's axis, round a rotary joint's (its
    /// secondary axis, at the part's end).
    Vector3 MotionDirection() const;
    /// A part up the chain that this one hangs on is driven in this step, and carries it along.
    bool IsCarriedByItsChain() const;
    /// A notice when the player's input has pushed into the machine's own body for a moment.
    void TellWhenHeldAgainstOwnBody(float input, float threshold);
    /// The collider is the machine's own (its body, a part, or a load held on its bed).
    bool IsOwnMachine(const Collision& collision) const;
    /// The contact pushes along the part's motion, not across it.
    bool MeetsItsMotion(const ContactPoint& contact) const;

    JointedMachinePart& owner;
    bool isDriving = false;
    bool againstOwnBody = false;
    /// In the last step this part touched its machine's own body in the way of its motion.
    bool touchingOwnBody = false;
    bool restingOnOwnBody = false;
    float ownBodyBlockTime = 0;
    float ownBodyBlockStart = 0;
    float nextOwnBodyNoticeTime = 0;
    bool chainMassApplied = false;
    bool boosting = false;
    float boostTimer = 0;
    bool conditionMet = false;
    float nextConditionNoticeTime = 0;
    Vector3 lastTipVector{0, 0, 1};
};

} // namespace sitework
