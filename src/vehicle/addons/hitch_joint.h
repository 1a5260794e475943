/// Joins the body that carries this object to the body that carries a target, at a point on each side, through a
/// joint whose six axes are each locked, free, or free and sprung back to where they stood. With `restsWithTarget`,
/// the body is held still (kinematic, at rest) for as long as the target's body is.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/joint_settings.h"
#include "engine_api/resources/enum_names.h"

#include <cstdint>
#include <limits>

namespace sitework {

class ConfigurableJoint;
class Rigidbody;
class Transform;
enum class RigidbodyInterpolation;

/// When an added joint takes its settings.
enum class JointUpdateMode : std::int32_t {
    Once = 0,
    /// Every physics step, so that settings changed while it runs take hold.
    EveryStep = 1,
    /// Every physics step, in the editor only.
    EveryStepInEditor = 2,
};
SITEWORK_ENUM_NAMES(JointUpdateMode, Once, EveryStep, EveryStepInEditor);

/// Whether an added joint takes its settings again in this physics step.
bool ReconfiguresEveryStep(JointUpdateMode mode);

enum class HitchAxisMode : std::int32_t { Locked = 0, Free = 1, Sprung = 2 };
SITEWORK_ENUM_NAMES(HitchAxisMode, Locked, Free, Sprung);

struct HitchAxisSettings {
    HitchAxisMode mode = HitchAxisMode::Free;
    float spring = 0;
    float damper = 0;
    float maxForce = std::numeric_limits<float>::infinity();

    /// Its spring while sprung; otherwise no drive.
    JointDrive Drive() const;
    static void DescribeFields(FieldTable<HitchAxisSettings>& fields);
};

class HitchJoint final : public Behaviour {
public:
    static void DescribeFields(FieldTable<HitchJoint>& fields);

    /// The point on this side; unset, this object.
    Ref<Transform> anchor;
    /// The point on the other side; unset, no joint is made.
    Ref<Transform> target;
    JointUpdateMode updateMode = JointUpdateMode::Once;
    HitchAxisSettings x;
    HitchAxisSettings y;
    HitchAxisSettings z;
    HitchAxisSettings angularX;
    HitchAxisSettings angularY;
    HitchAxisSettings angularZ;
    /// For a light part of a machine that is held still while parked, such as a wheel on its axle's pin: on locked
    /// axes against a body that cannot move, the part could give way to nothing, and whatever pressed on it (the
    /// ground under a wheel, the frame resting on one) would fling it off.
    bool restsWithTarget = false;

    Ref<ConfigurableJoint> GetJoint() const { return joint; }
    Ref<Rigidbody> GetBody() const { return body; }
    Ref<Rigidbody> GetTargetBody() const { return targetBody; }
    /// Writes the axes' settings into the joint.
    void Configure();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    /// Holds the body while the target's is held, and lets it go with it.
    void RestWithTarget();

    Ref<Rigidbody> body;
    Ref<Rigidbody> targetBody;
    Ref<ConfigurableJoint> joint;
    /// Set while this hitch holds the body; its own interpolation, given back when it lets go.
    bool holding = false;
    RigidbodyInterpolation ownInterpolation{};
};

} // namespace sitework
