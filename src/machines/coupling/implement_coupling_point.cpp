// The drawbar of an implement: a trailer's tow eye, a tool's coupler frame.
#include "machines/coupling/implement_coupling_point.h"

#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "texts/coupling.h"

namespace sitework {
namespace {

constexpr int kNoticeKind = 0;
constexpr float kSupportsNoticeSeconds = 2.0f;

/// The host moves to the implement, to the exact pose.
constexpr int kMoveHostFlags = Machine::kExactPosition;

} // namespace

void ImplementCouplingPoint::OnInitialize() {
    CouplingPoint::OnInitialize();
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        fleet->AddCouplingMarker(this);
    }
}

void ImplementCouplingPoint::OnMachineDestroyed() {
    CouplingPoint::OnMachineDestroyed();
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        fleet->RemoveCouplingMarker(this);
    }
}

bool ImplementCouplingPoint::CanCouple(CouplingPoint& other) {
    return !isCoupled && !other.IsCoupled() && !GetMachine().IsAttachedToHost() && !other.GetMachine().HasImplement();
}

bool ImplementCouplingPoint::CanDecouple() {
    if (!isCoupled || !partner) {
        return false;
    }
    Machine& machine = GetMachine();
    if (machine.hasSupportParts && !machine.IsSupportDeployed()) {
        // It would fall on its nose: the supports go down first, and the player lets go once they stand.
        if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
            hud->ShowToast(Localization::GetText(text::kLowerSupportsFirst), kNoticeKind, IMachineHud::kSoundStyle,
                           kSupportsNoticeSeconds);
        }
        machine.ToggleSupportParts();
        return false;
    }
    return true;
}

void ImplementCouplingPoint::SetCoupled(CouplingPoint& newPartner) {
    StorePartner(&newPartner);
    Machine& machine = GetMachine();
    machine.OnAttachedToHost(Ref<ICouplingPoint>(&newPartner), true);
    if (GameFlags::IsInGame() && machine.hasSupportParts && machine.IsSupportDeployed()) {
        machine.ToggleSupportParts(); // it hangs on the host now: the supports come up
    }
}

void ImplementCouplingPoint::ClearCoupled(CouplingPoint& oldPartner) {
    StorePartner(nullptr);
    GetMachine().OnAttachedToHost(Ref<ICouplingPoint>(&oldPartner), false);
}

bool ImplementCouplingPoint::Couple(CouplingPoint& host) {
    if (!CanCouple(host)) {
        return false;
    }
    if (!body || !host.body) {
        return false; // a point without its body has nothing to hold a joint
    }
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        fleet->SetCouplingMarkersActive(false);
    }
    // The host moves, not the implement: by the offset of this point from the host's, in the host point's frame.
    Machine& hostMachine = host.GetMachine();
    const Vector3 offset = host.GetTransform().InverseTransformPoint(GetTransform().Position());
    Transform& hostBody = hostMachine.GetBodyTransform();
    hostMachine.Teleport(kMoveHostFlags, Machine::kMove, hostBody.TransformPoint(offset), hostBody.Rotation());

    SetCoupled(host);
    host.SetCoupled(*this);
    AddJoint(host);
    return true;
}

void ImplementCouplingPoint::AddJoint(CouplingPoint& host) {
    joint = body->GetGameObject().AddComponent<ConfigurableJoint>();
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAnchor(localPosition);
    joint->SetConnectedAnchor(host.GetLocalPosition());
    hitch.ApplyTo(*joint);
    joint->enableCollision = true;
    joint->SetConnectedBody(host.body);
}

bool ImplementCouplingPoint::Decouple(bool force) {
    if (!force && !CanDecouple()) {
        return false;
    }
    if (!partner) {
        return false;
    }
    if (GetMachine().IsActive()) {
        if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
            fleet->SetCouplingMarkersActive(true);
        }
    }
    const Ref<CouplingPoint> host = partner;
    host->ClearCoupled(*this);
    ClearCoupled(*host);
    if (joint) {
        DestroyImmediate(joint.Get());
        joint = nullptr;
    }
    return true;
}

void ImplementCouplingPoint::DescribeFields(FieldTable<ImplementCouplingPoint>& fields) {
    fields.Inherit<CouplingPoint>();
    fields.Flatten(&ImplementCouplingPoint::hitch);
}

SITEWORK_MACHINE_PART(ImplementCouplingPoint);

} // namespace sitework
