/// Lets a machine that is loaded onto a carrier follow it by driving itself: it tracks the carrier's point, holds its
/// speed to the carrier's and to the distance left, steers toward the point, backs away from a carrier that stands
/// beside it, brakes for what a box cast finds ahead, and writes steering, throttle and brake into its vehicle's
/// inputs as the player's driver does.
#pragma once

#include "engine_api/math/vector3.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/machine_component.h"

namespace sitework {

class CruiseControl;
class VehicleController;

class CarrierAttachment final : public MachineComponent, public ICarrierAttachment {
public:
    /// Follow the carrier's point, or a point ahead of it.
    enum Mode : int { kFollow = 0, kLead = 2 };

    /// Point of this machine measured against the target; the body's when unset.
    Ref<Transform> referencePoint;
    /// m beyond the following distance over which the speed limit shrinks.
    float approachBand = 25.0f;
    /// s a change of the side test must last.
    float besideDebounce = 0.5f;
    /// m: the side probes sit this far plus `probeMargin` to each side.
    float probeRadius = 7.0f;
    float probeMargin = 1.4f;
    /// m ahead of the carrier of the lead mode's target.
    float leadDistance = 1.0f;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineFixedUpdate() override;
    void OnTeleported(int flags, int mode) override;

    void LinkTo(Ref<CarrierHandle> handle) override { SetHandle(std::move(handle)); }
    void Unlink() override { SetHandle({}); }
    Ref<CarrierHandle> LinkedHandle() const override { return handle; }

    Ref<CarrierHandle> GetHandle() const { return handle; }
    void SetHandle(Ref<CarrierHandle> value);
    void SetLeadMode() { mode = kLead; }
    void ClearMode() { mode = kFollow; }
    int GetMode() const { return mode; }
    /// The target: the carrier's point, in lead mode `leadDistance` ahead of it.
    void UpdateTarget();

    Vector3 GetTarget() const { return target; }
    float GetCarrierSpeed() const { return carrierSpeed; }
    float GetPedal() const { return pedal; }
    float GetSteer() const { return steer; }
    float GetBrakeOffset() const { return brakeOffset; }
    bool IsTargetBeside() const { return targetBesideStable; }
    bool IsBlocked() const { return blocked; }
    /// 0 at the handle's radius + `approachBand` and farther, 1 at the radius and nearer; linear in the squared
    /// distance.
    float Closeness(float squaredDistance) const;

    static void DescribeFields(FieldTable<CarrierAttachment>& fields);

private:
    Transform& CarrierTransform() const;
    void CastForObstacles(Transform& reference, float frame);

    Ref<CarrierHandle> handle;
    bool hasHandle = false;
    Ref<Transform> reference;
    Ref<CruiseControl> cruiseControl;
    Ref<VehicleController> vehicle;
    bool speedSteering = true;
    float minSteerFactor = 0.7f;
    float fullReductionSpeed = 80.0f;
    float reductionStartSpeed = 25.0f;
    int mode = kFollow;

    /// km/h: the handle's smoothed speed.
    float carrierSpeed = 0.0f;

    Vector3 target;
    Vector3 toTarget;
    float distanceSq = 0.0f;
    bool forwards = false;
    float steer = 0.0f;
    float pedal = 0.0f;
    float brakeOffset = 0.0f;
    bool targetBeside = false;
    bool targetBesideStable = false;
    float besideTimer = 0.0f;
    float castTimer = 0.0f;
    bool blocked = false;
};

} // namespace sitework
