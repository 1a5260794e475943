// The winch of a crane: it sits on the hook block and, every physics step, keeps the block hanging straight under the
// boom tip and moves it up or down by its axis between the shortest and the longest rope, faster the longer the input
// is held.
#include "cargo/hook/hook_winch.h"

#include "audio/core/audio_manager.h"
#include "audio/machine/machine_sound_link.h"
#include "cargo/hook/crane_hook.h"
#include "cargo/hook/hook_winch_record.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_support_probe.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/machine_input.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/parts/position_follower.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sitework {

HookWinch::HookWinch() : soundLink(std::make_unique<MachineSoundLink>()) {}

HookWinch::~HookWinch() = default;

void HookWinch::OnInitialize() {
    const Transform& block = GetTransform();
    initialPosition = block.LocalPosition();
    initialRotation = block.LocalRotation();
    hasPartA = static_cast<bool>(linkedPartA);
    hasPartB = static_cast<bool>(linkedPartB);
    hasPartC = static_cast<bool>(linkedPartC);
    // The winch moves the block's body itself; the machine must not make it a falling body in play.
    if (HasPartBody()) {
        ClaimPhysics();
    }
}

float HookWinch::RopeLength() const {
    return topAnchor ? Vector3::Distance(topAnchor->Position(), GetTransform().Position()) : 0.0f;
}

void HookWinch::Align() {
    const float pitch = boomReference ? boomReference->LocalEulerAngles().x : 0.0f;
    topAnchor->SetLocalEulerAngles({-pitch, 0.0f, 0.0f});
    Transform& block = GetTransform();
    const Vector3 euler = block.LocalEulerAngles();
    block.SetLocalEulerAngles({0.0f, euler.y, euler.z});
    block.SetLocalPosition({0.0f, block.LocalPosition().y, 0.0f});
}

bool HookWinch::IsLoweringHeldBack() const {
    const bool partCDriving = hasPartC && linkedPartC && linkedPartC->IsAutoMoving();
    if (hasPartB && linkedPartB) {
        if (!linkedPartB->MayRetract() || partCDriving || !linkedPartB->MayExtend()) {
            return true;
        }
    } else if (partCDriving) {
        return true;
    }
    return hasPartA && linkedPartA && (partCDriving || !linkedPartA->MayRetract());
}

bool HookWinch::IsOnGround(float step) const {
    // The block has no body that the ground would stop: it halts where the hook, or the load hanging from it, would
    // go into what lies below. A load that rests lets the rope go no slacker than a step.
    const LayerMask support = PhysicsLayerConfig::GetBaseMaskOrDefault();
    const Ref<CargoComponent> load = hook ? hook->GetAttachedLoad() : Ref<CargoComponent>();
    if (load) {
        const Vector3 base = load->GetTransform().Position() + Vector3(0.0f, kProbeLift, 0.0f);
        return CargoSupportProbe::FindBelow(base, kProbeLift + step, support, load.Get(), nullptr).has_value();
    }
    const Vector3 bottom = hook ? hook->GetTransform().TransformPoint(hook->ropeTopPoint) : GetTransform().Position();
    return CargoSupportProbe::FindBelow(bottom + Vector3(0.0f, kProbeLift, 0.0f), kProbeLift + step + kHookClearance,
                                        support, nullptr, nullptr)
        .has_value();
}

float HookWinch::DepthInGround() const {
    if (!hook || hook->GetAttachedLoad()) {
        return 0.0f;
    }
    // Down the rope from the boom head, which stands clear of what the hook may have been lowered into.
    const Vector3 bottom = hook->GetTransform().TransformPoint(hook->ropeTopPoint);
    const float top = topAnchor->Position().y;
    if (top <= bottom.y) {
        return 0.0f;
    }
    const LayerMask support = PhysicsLayerConfig::GetBaseMaskOrDefault();
    const std::optional<RaycastHit> below = CargoSupportProbe::FindBelow(
        {bottom.x, top, bottom.z}, top - bottom.y + kHookClearance, support, nullptr, nullptr);
    return below ? std::max(0.0f, below->point.y + kHookClearance - bottom.y) : 0.0f;
}

void HookWinch::OnMachineFixedUpdate() {
    soundLink->input1 = 0.0f;
    soundLink->isActive = false;
    if (topAnchor) {
        Align();
        // The boom let down or swung over higher ground carries the block down with it: the empty hook comes to lie
        // on what is under it, its rope slack, rather than go into it.
        if (const float depth = DepthInGround(); depth > 0.0f) {
            Transform& block = GetTransform();
            const float highest = topAnchor->Position().y - minLength;
            block.SetPosition(block.Position() +
                              Vector3(0.0f, std::min(depth, std::max(0.0f, highest - block.Position().y)), 0.0f));
        }
        IMachineInput* mapper = MachineInput::Get().axes;
        float t = mapper ? mapper->GetAxis(axisName) : 0.0f;
        if (loweringDisabled && t < 0.0f) {
            t = 0.0f;
        }
        const float dt = Time::FixedDeltaTime();
        Transform& block = GetTransform();
        bool moved = false;
        const auto move = [&](float direction) {
            block.SetPosition(block.Position() +
                              Vector3(0.0f, direction * std::abs(t) * speed * speedMultiplier * dt, 0.0f));
            soundLink->input1 = std::abs(t * speed);
            soundLink->isActive = true;
            moved = true;
        };
        if (t > kDeadZone) {
            if (RopeLength() > minLength && block.Position().y < topAnchor->Position().y) {
                move(1.0f);
            }
        } else if (t < -kDeadZone) {
            const float step = std::abs(t) * speed * speedMultiplier * dt;
            if (!IsLoweringHeldBack() && RopeLength() < maxLength && !IsOnGround(step)) {
                move(-1.0f);
            }
        }
        if (std::abs(t) <= kDeadZone) {
            holdTime = 0.0f;
            speedMultiplier = 1.0f;
        } else {
            AudioManager::MarkActivity();
            if (moved) {
                holdTime += dt;
                if (holdTime > kFirstBoostTime && holdTime < kSecondBoostTime) {
                    speedMultiplier = Mathf::Lerp(speedMultiplier, kFirstBoost, dt);
                } else if (holdTime > kSecondBoostTime) {
                    speedMultiplier = Mathf::Lerp(speedMultiplier, kSecondBoost, dt);
                }
            } else {
                holdTime = 0.0f;
                speedMultiplier = 1.0f;
            }
        }
    }
    soundLink->Update();
}

void HookWinch::OnPoseRestored(int /*mode*/) {
    GetTransform().SetLocalPositionAndRotation(initialPosition, initialRotation);
}

void HookWinch::WriteSaveState() {
    auto state = std::make_shared<HookWinchRecord>();
    saveState = state;
    MachineComponent::WriteSaveState();
    state->hadLoad = hook && hook->GetAttachedLoad();
    state->localPosition = GetTransform().LocalPosition();
}

void HookWinch::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const HookWinchRecord*>(saveState.get());
    // Without a load the block keeps where the prefab puts it.
    if (!state || !state->hadLoad) {
        return;
    }
    GetTransform().SetLocalPosition(state->localPosition);
    if (topAnchor) {
        Align();
    }
    if (follower) {
        follower->Snap();
    }
}

void HookWinch::DescribeFields(FieldTable<HookWinch>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &HookWinch::soundLink);
    fields.Add("axisName", &HookWinch::axisName);
    fields.Add("linkedPartA", &HookWinch::linkedPartA);
    fields.Add("linkedPartB", &HookWinch::linkedPartB);
    fields.Add("linkedPartC", &HookWinch::linkedPartC);
    fields.Add("follower", &HookWinch::follower);
    fields.Add("hook", &HookWinch::hook);
    fields.Require("topAnchor", &HookWinch::topAnchor);
    fields.Add("boomReference", &HookWinch::boomReference);
    fields.Add("minLength", &HookWinch::minLength);
    fields.Add("maxLength", &HookWinch::maxLength);
    fields.Add("speed", &HookWinch::speed);
    fields.Add("loweringDisabled", &HookWinch::loweringDisabled);
}

SITEWORK_MACHINE_PART(HookWinch);

} // namespace sitework
