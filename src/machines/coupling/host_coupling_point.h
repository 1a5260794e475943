/// The hitch of a host machine: a truck's tow coupling, a loader's tool carrier. The implement side does the
/// coupling; this side answers for the host, tells it of its implement, marks where it can couple and plays the
/// hitch's sounds.
#pragma once

#include "machines/coupling/coupling_point.h"

#include <memory>

namespace sitework {

class MachineSoundLink;

class HostCouplingPoint final : public CouplingPoint {
public:
    /// Sound events of the hitch.
    enum SoundEvent : std::uint8_t { kCoupledSound = 1, kDecoupledSound = 2 };

    /// Where the fleet draws the coupling marker.
    Ref<Transform> markerAnchor;

    HostCouplingPoint();
    ~HostCouplingPoint() override;

    bool IsImplementSide() const override { return false; }
    bool CanCouple(CouplingPoint& other) override;
    bool CanDecouple() override;
    void SetCoupled(CouplingPoint& newPartner) override;
    void ClearCoupled(CouplingPoint& oldPartner) override;
    /// The implement side couples.
    bool Couple(CouplingPoint& /*other*/) override { return true; }
    bool Decouple(bool force) override;

    /// The player's coupling action: lets the implement go, or couples the one in reach.
    void ToggleCoupling();
    Vector3 GetMarkerPosition() const;
    MachineSoundLink& GetSoundLink() const { return *soundLink; }

    void OnMachineUpdate() override;
    void OnMachineLateUpdate() override;

    static void DescribeFields(FieldTable<HostCouplingPoint>& fields);

private:
    std::unique_ptr<MachineSoundLink> soundLink;
};

} // namespace sitework
