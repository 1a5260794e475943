/// The solver's side of a `Joint`: a six-axis constraint whose drives are motors on the position error, and a
/// second one for a distance limit over several axes.
#pragma once

#include "engine/physics/physics_fwd.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/physics/joint_settings.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>

namespace sitework::engine {

class JointNode {
public:
    explicit JointNode(Joint& owner);
    ~JointNode();
    JointNode(const JointNode&) = delete;
    JointNode& operator=(const JointNode&) = delete;

    void SetActive(bool value);
    /// The zero or a body changed: the constraint is made again before the next step.
    void MarkChanged() { changed = true; }
    /// Takes the constraint out of the world, as one of its bodies goes.
    void Release();

    /// Builds what is missing and turns the settings into limits and motor targets.
    void BeforeStep(float seconds);

private:
    bool Build();
    void ApplyLimits(const JointSettings& settings);
    /// True when a drive asks for motion, which wakes the bodies.
    bool ApplyDrives(const JointSettings& settings, float seconds);
    void AimRope(const JointSettings& settings);
    /// Wakes a sleeping body whose partner was moved since the last step.
    void WakeFollower();
    void WakeBodies();
    /// Keeps an angle continuous from step to step.
    double Unwrapped(int axis, double raw);
    /// The joint's coordinate along or about `axis` (0 to 5), in its own sense.
    double Measure(int axis);

    /// What a step of the joint read when it left its measures as they were: the constraint then holds what that step
    /// set, and a step that reads the same again would set the same, so it only wakes the bodies as that one did.
    struct StillStep {
        JointSettings settings;
        btTransform ownPose;
        btTransform connectedPose;
        float seconds = 0;
        float fixedSeconds = 0;
        bool wantsMotion = false;
    };
    /// Whether this step reads what the last still step read.
    bool RepeatsStillStep(const JointSettings& settings, float seconds) const;

    // What every step reads of a joint between sleeping bodies, together in front: the rest only once it works.
    Joint& owner;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyNode* own = nullptr;
    BodyNode* connected = nullptr;
    Vector3 appliedPosition;
    Quaternion appliedRotation;
    bool active = false;
    bool changed = true;
    bool hadConnectedBody = false;
    bool letGo = false;

    std::unique_ptr<btGeneric6DofSpring2Constraint> rope;
    std::optional<StillStep> stillStep;
    /// The middle of the x limits, about which the solver measures, so that they may lie up to a turn apart.
    double xCenter = 0;
    std::array<double, 3> angles{};
    std::array<double, 6> previous{};
    btVector3 ropeDirection{1, 0, 0};
    /// The bodies' poses at the last step, to tell a moved partner.
    btTransform ownPose = btTransform::getIdentity();
    btTransform connectedPose = btTransform::getIdentity();
};

} // namespace sitework::engine
