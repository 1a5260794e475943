// Lets a machine that is loaded onto a carrier follow it by driving itself: it tracks the carrier's point, holds its
// speed to the carrier's and to the distance left, steers toward the point, backs away from a carrier that stands
// beside it, brakes for what a box cast finds ahead, and writes steering, throttle and brake into its vehicle's inputs
// as the player's driver does.
#include "machines/drive/carrier_attachment.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/math/flat_vector.h"
#include "foundation/math/speed_units.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_data_bus.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// km/h above which the carrier counts as moving.
constexpr float kMovingSpeed = 0.25f;
constexpr float kStandingSpeed = 0.5f;
constexpr float kRollingBack = 1.0f;
/// s between two obstacle casts.
constexpr float kCastInterval = 1.0f;
constexpr float kCastDistance = 2.0f;
// Share of the machine's height used both for the box's centre and for its full height, so the box
// spans 0.3 to 0.9 of it: a machine 3 m high is probed from 0.9 m to 2.7 m above its body's
// origin.
constexpr float kCastHeightShare = 0.6f;
constexpr float kCastDepth = 0.2f;
constexpr float kCastGap = 0.25f;
/// The side component of the direction to the target that gives full lock.
constexpr float kFullLockSide = 0.5f;
} // namespace

void CarrierAttachment::DescribeFields(FieldTable<CarrierAttachment>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("referencePoint", &CarrierAttachment::referencePoint);
    fields.Add("approachBand", &CarrierAttachment::approachBand);
    fields.Add("besideDebounce", &CarrierAttachment::besideDebounce);
    fields.Add("probeRadius", &CarrierAttachment::probeRadius);
    fields.Add("probeMargin", &CarrierAttachment::probeMargin);
    fields.Add("leadDistance", &CarrierAttachment::leadDistance);
}

// The speed-dependent steering settings are copied from the cruise control once, so later changes
// to it do not arrive here. Without one, the defaults of this class stay.
void CarrierAttachment::OnInitialize() {
    Machine& machine = GetMachine();
    cruiseControl = machine.GetComponentInChildren<CruiseControl>(true);
    if (const Ref<IMachineVehicle> driver = machine.GetVehicle()) {
        vehicle = dynamic_cast<VehicleController*>(&driver->VehiclePart());
    }
    reference = referencePoint ? referencePoint : Ref<Transform>(machine.GetBodyTransform());
    if (cruiseControl) {
        speedSteering = cruiseControl->speedSteering;
        minSteerFactor = cruiseControl->minSteerFactor;
        fullReductionSpeed = cruiseControl->fullReductionSpeed;
        reductionStartSpeed = cruiseControl->reductionStartSpeed;
    }
}

// Linking and unlinking both come through here, an empty handle meaning unlinked. A newly set
// handle is reset before its first `UpdatePosition`.
void CarrierAttachment::SetHandle(Ref<CarrierHandle> value) {
    handle = std::move(value);
    hasHandle = static_cast<bool>(handle);
    if (hasHandle) {
        handle->Reset();
    }
}

void CarrierAttachment::OnTeleported(int /*flags*/, int /*mode*/) {
    if (handle) {
        handle->Reset();
    }
}

Transform& CarrierAttachment::CarrierTransform() const {
    return handle->carrier ? handle->carrier->GetBodyTransform() : handle->GetTransform();
}

void CarrierAttachment::UpdateTarget() {
    if (!handle) {
        return;
    }
    const Transform& carrier = CarrierTransform();
    target = carrier.Position();
    if (mode == kLead) {
        target += carrier.TransformDirection({0.0f, 0.0f, leadDistance});
    }
}

// The ends are squared like the distance, which spares a root but bends the curve. With a radius
// of 5 m and a band of 25 m, 20 m away gives (900 - 400) / (900 - 25) = 0.57, where the plain
// distance would give 0.4.
float CarrierAttachment::Closeness(float squaredDistance) const {
    const float radius = handle ? handle->radius : CarrierHandle::kDefaultRadius;
    const float outer = approachBand + radius;
    return Mathf::InverseLerp(outer * outer, radius * radius, squaredDistance);
}

void CarrierAttachment::OnMachineFixedUpdate() {
    Machine& machine = GetMachine();
    // Without a vehicle there is nothing to drive.
    if (!machine.CanDrive() || !vehicle) {
        return;
    }
    if (handle) {
        target = handle->UpdatePosition(mode, Time::FixedDeltaTime());
        carrierSpeed = handle->GetSpeed();
    }
    VehicleDataBus& bus = vehicle->dataBus;
    float s = steer;
    float t = Mathf::Clamp01(pedal);
    // One pedal value gives both: pedal 1 with offset 0 is full throttle, pedal -1 with offset 0
    // is full brake, and pedal 0 with offset 1 is full brake too. The sign of the pedal later
    // tells the last two apart.
    float b = Mathf::Clamp01(brakeOffset - pedal);
    float v = VehicleDataBus::ToPhysical(bus.Get(StateSlot::Speed));
    // Zero speed and pedals also lead to the last branch of the selection below, so a machine that
    // may not drive is put into neutral.
    if (!machine.IsStarted() || machine.IsDriveBlocked() || (machine.hasSupportParts && machine.IsSupportDeployed())) {
        s = 0.0f;
        t = 0.0f;
        b = 0.0f;
        v = 0.0f;
    }
    if (speedSteering) {
        const float k = v * kKmhPerMetrePerSecond;
        // At 69 km/h with the default settings the inverse lerp gives 0.2 and the factor is 0.76.
        // Backward speeds lie below the start of the reduction and keep full steering.
        s *= Mathf::Lerp(minSteerFactor, 1.0f, Mathf::InverseLerp(fullReductionSpeed, reductionStartSpeed, k));
    }
    if (t > 0.0f && v < -kStandingSpeed) {
        b = std::max(t, b);
        t = 0.0f;
    } else if (v >= kStandingSpeed) {
        // Rolling: the direction stays.
    } else if (b > 0.0f) {
        // Only a negative pedal asks for reverse, and its brake value becomes the throttle. A
        // pedal of 0 with an offset of 1 keeps its brake and the gear, which is how the machine
        // holds still.
        if (pedal < 0.0f) {
            bus.Set(InputSlot::Gear, CruiseControl::kBackward);
            bus.Set(InputSlot::TransmissionMode, CruiseControl::kReverse);
            t = std::max(t, b);
            b = 0.0f;
        }
    } else if (t > 0.0f) {
        bus.Set(InputSlot::Gear, CruiseControl::kOnward);
        bus.Set(InputSlot::TransmissionMode, CruiseControl::kForward);
    } else if (v > -kRollingBack) {
        bus.Set(InputSlot::Gear, CruiseControl::kStill);
        bus.Set(InputSlot::TransmissionMode, CruiseControl::kNeutral);
    }
    bus.Set(InputSlot::Steering, VehicleDataBus::FromAnalogue(s));
    bus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(t));
    bus.Set(InputSlot::Brake, VehicleDataBus::FromAnalogue(b));
    bus.Set(InputSlot::Handbrake, 0);
    bus.Set(InputSlot::Clutch, 0);
}

// The order matters: the side test settles `targetBeside` before the pedal and the steering use
// it, and the obstacle cast comes last so that it can override the pedal.
void CarrierAttachment::OnMachineUpdate() {
    if (!handle || !reference) {
        return;
    }
    Machine& machine = GetMachine();
    Transform& r = *reference;
    const Vector3 position = r.Position();
    toTarget = (target - position).Normalized();
    distanceSq = FlatVector::SqrDistanceXZ(position, target);
    const float c = Closeness(distanceSq);
    targetBeside = false;
    machine.SetSpeedLimit(0.0f);
    const bool carrierMoving = carrierSpeed > kMovingSpeed;

    if (c >= 1.0f) {
        // Once the lead point is reached the mode falls back to follow; pedal and brake keep their
        // values for this frame.
        if (mode == kLead) {
            mode = kFollow;
        } else if (carrierMoving) {
            machine.SetSpeedLimit(carrierSpeed);
            forwards = Vector3::Dot(r.Forward(), toTarget) >= 0.0f;
            brakeOffset = 0.0f;
            pedal = forwards ? 1.0f : -1.0f;
        } else {
            pedal = 0.0f;
            brakeOffset = 1.0f;
        }
    } else {
        if (carrierMoving) {
            targetBesideStable = targetBeside;
        } else {
            // With the defaults the probes sit 8.4 m to each side and reach 7 m. A target level
            // with the machine and 3 m to its right is 5.4 m from a probe and counts as beside;
            // one straight ahead is at least 8.4 m from both and does not.
            const float side = probeRadius + probeMargin;
            for (const float x : {-side, side}) {
                distanceSq = FlatVector::SqrDistanceXZ(r.TransformPoint({x, 0.0f, 0.0f}), target);
                if (distanceSq < probeRadius * probeRadius) {
                    targetBeside = true;
                    break;
                }
            }
            // A change counts only after it has lasted `besideDebounce`; until then the settled
            // answer is used, and a frame that agrees with it starts the wait again.
            if (targetBeside != targetBesideStable) {
                besideTimer += Time::DeltaTime();
                if (besideTimer >= besideDebounce) {
                    targetBesideStable = targetBeside;
                    besideTimer = 0.0f;
                } else {
                    targetBeside = targetBesideStable;
                }
            } else {
                besideTimer = 0.0f;
            }
        }
        // For a standing carrier the limit falls from 20 to 5 km/h as the machine closes in; for
        // one at 10 km/h it falls from 40 to 20, which leaves speed to catch up.
        machine.SetSpeedLimit(
            Mathf::Lerp(std::max(20.0f, 4.0f * carrierSpeed), std::max(5.0f, 2.0f * carrierSpeed), c));
        // While the target is beside, the last direction is kept and the pedal goes against it, so
        // the machine does not switch to and fro as the target's bearing swings.
        if (!targetBeside) {
            forwards = Vector3::Dot(r.Forward(), toTarget) >= 0.0f;
        }
        brakeOffset = 0.0f;
        pedal = forwards != targetBeside ? 1.0f : -1.0f;
    }

    // On level ground this is the sine of the bearing: 0.25, about 14 degrees, gives half lock,
    // and 30 degrees full lock. With the target beside, the steering goes to full lock away from
    // it.
    const float k = Vector3::Dot(r.Right(), toTarget);
    if (k > 0.0f) {
        steer = targetBeside ? -1.0f : Mathf::InverseLerp(0.0f, kFullLockSide, k);
    } else if (k < 0.0f) {
        steer = targetBeside ? 1.0f : -Mathf::InverseLerp(0.0f, -kFullLockSide, k);
    }
    CastForObstacles(r, Time::DeltaTime());
}

void CarrierAttachment::CastForObstacles(Transform& r, float frame) {
    castTimer += frame;
    if (castTimer < kCastInterval) {
        // The frame update sets the pedal anew, so a found obstacle has to be braked for again in
        // each frame until the next cast.
        if (blocked) {
            pedal = 0.0f;
            brakeOffset = 1.0f;
        }
        return;
    }
    castTimer = 0.0f;
    Machine& machine = GetMachine();
    Vector3 size;
    Vector3 centre;
    machine.GetLocalBounds(false, false, size, centre);
    const Transform& body = machine.GetBodyTransform();
    const float face = forwards ? 1.0f : -1.0f;
    OrientedBox box;
    box.center = body.TransformPoint({0.0f, kCastHeightShare * size.y, centre.z + face * (size.z / 2.0f + kCastGap)});
    box.halfExtents = Vector3{size.x, kCastHeightShare * size.y, kCastDepth} / 2.0f;
    box.rotation = body.Rotation();
    float reach = kCastDistance;
    if (distanceSq <= 1.0f) {
        reach = 1.0f;
    } else if (distanceSq <= 4.0f) {
        reach = std::sqrt(2.0f);
    }
    const LayerMask mask = PhysicsLayerConfig::Instance() ? PhysicsLayerConfig::GetMachineColliderMask() |
                                                                PhysicsLayerConfig::GetWorldCollisionMask()
                                                          : PhysicsLayerConfig::kQueryDefault;
    const Vector3 direction = forwards ? r.Forward() : -r.Forward();
    if (!Physics::BoxCast(box, direction, reach, QueryFilter::Solid(mask))) {
        blocked = false;
        return;
    }
    // The sound marks only the change from free to blocked, not a further cast that still hits.
    if (!blocked) {
        machine.PlayEventSound();
    }
    blocked = true;
    pedal = 0.0f;
    brakeOffset = 1.0f;
}

SITEWORK_MACHINE_PART(CarrierAttachment);

} // namespace sitework
