/// The drawbar of an implement: a trailer's tow eye, a tool's coupler frame. It does the coupling for both sides:
/// brings the host to it, ties the two bodies with a joint of its settings, and lets go again once its supports,
/// if it has any, stand on the ground.
#pragma once

#include "foundation/physics/hitch_joint_limits.h"
#include "machines/coupling/coupling_point.h"

namespace sitework {

class ConfigurableJoint;

class ImplementCouplingPoint final : public CouplingPoint {
public:
    /// The joint's settings.
    HitchJointLimits hitch;

    bool IsImplementSide() const override { return true; }
    bool CanCouple(CouplingPoint& other) override;
    bool CanDecouple() override;
    void SetCoupled(CouplingPoint& newPartner) override;
    void ClearCoupled(CouplingPoint& oldPartner) override;
    bool Couple(CouplingPoint& host) override;
    bool Decouple(bool force) override;

    Ref<ConfigurableJoint> GetJoint() const { return joint; }

    void OnInitialize() override;
    void OnMachineDestroyed() override;

    static void DescribeFields(FieldTable<ImplementCouplingPoint>& fields);

private:
    void AddJoint(CouplingPoint& host);

    Ref<ConfigurableJoint> joint;
};

} // namespace sitework
