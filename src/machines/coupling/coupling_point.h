/// One half of a hitch: the point on a host (truck, tractor, loader) or on an implement (trailer, tool) at which the
/// two machines hang together. Two points within reach become each other's candidates; the implement side couples,
/// moving the host so that the points meet and tying the two bodies with a joint. A coupled pair is saved with both
/// machines and coupled again, once, when the game loads.
#pragma once

#include "machines/core/i_coupling_point.h"
#include "machines/core/machine_component.h"

namespace sitework {

class ConfigurableJoint;

class CouplingPoint : public MachineComponent, public ICouplingPoint {
public:
    /// Which end of the machine the point sits at.
    enum End : std::int32_t { kFront = 0, kRear = 1 };

    std::int32_t end = kFront;
    /// The body the joint is added to (implement) or connected to (host).
    Ref<Rigidbody> body;

    // The two sides answer these differently.

    virtual bool IsImplementSide() const = 0;
    virtual bool CanCouple(CouplingPoint& other) = 0;
    virtual bool CanDecouple() = 0;
    virtual void SetCoupled(CouplingPoint& newPartner) = 0;
    virtual void ClearCoupled(CouplingPoint& oldPartner) = 0;
    virtual bool Couple(CouplingPoint& other) = 0;

    /// Both become each other's candidate, when they may couple.
    void Link(CouplingPoint& other);
    /// Both forget each other, when other is the candidate.
    void Unlink(CouplingPoint& other);

    float GetInset() const;
    bool IsCoupled() const { return isCoupled; }
    bool HasCandidate() const { return hasCandidate; }
    Ref<CouplingPoint> GetPartner() const { return partner; }
    Ref<CouplingPoint> GetCandidate() const { return candidate; }
    Vector3 GetLocalPosition() const { return localPosition; }

    void OnInitialize() override;
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    // The machine's view.
    Ref<Machine> OwnerMachine() const override { return GetMachineRef(); }
    Transform& PointTransform() const override { return GetTransform(); }
    float Inset() const override { return GetInset(); }
    void OnImplementSupportsDeployed() override {}

    static void DescribeFields(FieldTable<CouplingPoint>& fields);

protected:
    void StorePartner(CouplingPoint* newPartner);

    /// The point's local position at set-up: the joint's anchor.
    Vector3 localPosition;
    Ref<CouplingPoint> partner;
    Ref<CouplingPoint> candidate;
    bool hasCandidate = false;
    bool isCoupled = false;
};

} // namespace sitework
