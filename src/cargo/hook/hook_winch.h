/// The winch of a crane: it sits on the hook block and, every physics step, keeps the block hanging straight under the
/// boom tip and moves it up or down by its axis between the shortest and the longest rope, faster the longer the input
/// is held. Linked arm parts can hold lowering back. With a load on the hook it saves the block's height, so that the
/// restored load hangs where it hung.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/core/i_control_part.h"
#include "machines/core/machine_component.h"

#include <memory>
#include <string>

namespace sitework {

class CraneHook;
class JointedMachinePart;
class MachineSoundLink;
class PositionFollower;
class Transform;

class HookWinch final : public MachineComponent, public IControlPart {
public:
    /// Inputs within this of 0 leave the winch still.
    static constexpr float kDeadZone = 0.1f;
    /// Seconds of holding after which the winch speeds up, and then again.
    static constexpr float kFirstBoostTime = 2.0f;
    static constexpr float kSecondBoostTime = 5.0f;
    static constexpr float kFirstBoost = 1.7f;
    static constexpr float kSecondBoost = 2.3f;

    // Content.

    /// Positive raises the hook.
    std::string axisName = "Extend";
    /// Arm parts that can hold lowering back; each may be unset.
    Ref<JointedMachinePart> linkedPartA;
    Ref<JointedMachinePart> linkedPartB;
    Ref<JointedMachinePart> linkedPartC;
    /// Put on its target again after a restore.
    Ref<PositionFollower> follower;
    Ref<CraneHook> hook;
    /// The rope's upper end at the boom tip: kept level, and the block's parent.
    Ref<Transform> topAnchor;
    /// The boom part whose pitch the top anchor cancels.
    Ref<Transform> boomReference;
    /// Metres of rope.
    float minLength = 1.0f;
    float maxLength = 40.0f;
    /// Metres a second at full input.
    float speed = 1.0f;
    /// While set, the hook is not lowered.
    bool loweringDisabled = false;

    HookWinch();
    ~HookWinch() override;

    static void DescribeFields(FieldTable<HookWinch>& fields);

    void OnInitialize() override;
    void OnMachineFixedUpdate() override;
    void OnPoseRestored(int mode) override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    // IControlPart: the winch is worked on the HUD's third stick.
    std::string_view GetControlName() const override { return axisName; }
    std::int32_t GetControlStates() const override { return stateMask; }

    float GetHoldTime() const { return holdTime; }
    float GetSpeedMultiplier() const { return speedMultiplier; }
    MachineSoundLink& Sound() { return *soundLink; }
    /// The rope's length now: from the top anchor to the block.
    float RopeLength() const;

private:
    /// Levels the top anchor and puts the block straight under it.
    void Align();
    bool IsLoweringHeldBack() const;
    /// The hook, or its load, would go into the ground with a step of this many metres down.
    bool IsOnGround(float step) const;
    /// Metres that the empty hook lies too low: how far the ground, or whatever stands under the rope, reaches above
    /// where it lets the hook rest. None when it hangs clear.
    float DepthInGround() const;

    /// Metres: the probes start this far up, so that they begin clear of what they look for.
    static constexpr float kProbeLift = 0.2f;
    /// Metres the empty hook's bow stays over the ground: the hook's body hangs a little below it.
    static constexpr float kHookClearance = 0.25f;

    bool hasPartA = false;
    bool hasPartB = false;
    bool hasPartC = false;
    Vector3 initialPosition;
    Quaternion initialRotation = Quaternion::Identity();
    float holdTime = 0.0f;
    float speedMultiplier = 1.0f;
    std::unique_ptr<MachineSoundLink> soundLink;
};

} // namespace sitework
