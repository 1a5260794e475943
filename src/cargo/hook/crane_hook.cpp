// The hook on a crane's hook block.
#include "cargo/hook/crane_hook.h"

#include "audio/machine/machine_sound_link.h"
#include "camera_input/camera/game_camera_controller.h"
#include "cargo/hook/crane_hook_record.h"
#include "cargo/hook/hook_trigger.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/piece/cargo_support_probe.h"
#include "data/config/app_config.h"
#include "data/config/game_options.h"
#include "engine_api/input/key_code.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/fixed_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/manager_base.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/site_events.h"
#include "foundation/math/math_util.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/pose_blender.h"
#include "machines/tools/material_dump.h"
#include "machines/visual/rope_tube.h"
#include "texts/cargo.h"
#include "ui/popups/popup_manager.h"

#include <cmath>
#include <utility>

namespace sitework {

namespace {

constexpr KeyCode kActionKey = KeyCode::Space;
/// The pointer's style over a piece that the hook would take.
constexpr std::int32_t kOfferedPointerStyle = 3;
// RemovePauseBuffer must name the same camera event under which OnPauseChanged added the buffer,
// so both take it from here.
constexpr auto kPauseCameraEvent = CameraEvent::BeforeForwardOpaque;
/// The marker's colour while a piece is offered, and otherwise.
constexpr Color kOfferedColor{1.0f, 0.8f, 0.0f, 0.0f};
constexpr Color kIdleColor = CargoManager::kHookMarkerIdleColor;
/// The empty hook's marker: its size from its height over the ground, larger on a phone's small screen, and its fill
/// from the ground distance to the nearest piece.
constexpr float kMarkerHeightRange = 50.0f;
constexpr float kMarkerMinScale = 0.5f;
constexpr float kMarkerMaxScale = 2.5f;
constexpr float kMarkerMaxScalePhone = 5.0f;
constexpr float kMarkerFillRange = 10.0f;
constexpr float kMarkerYawStep = 45.0f;
/// The marker lies this far over what it marks, so that the surface never covers it.
constexpr Vector3 kMarkerLift{0.0f, 0.05f, 0.0f};

// Built on the first call rather than during static initialization, then shared by all hooks.
const PropertyId& MarkerFillProperty() {
    static const PropertyId property("fill");
    return property;
}

} // namespace

// The link exists from construction on, because Sound(), the fixed update and the hooking code
// dereference it without a test.
CraneHook::CraneHook() : soundLink(std::make_unique<MachineSoundLink>()) {}

// Defined here and not in the header, where MachineSoundLink is only declared: the unique_ptr
// needs the complete type to delete it.
CraneHook::~CraneHook() = default;

void CraneHook::OnInitialize() {
    // The drop marker's rays leave out the marker layer. RestsOnSomething does not use this mask;
    // it looks with the base mask as it is.
    rayMask = PhysicsLayerConfig::GetBaseMaskOrDefault().Without(PhysicsLayerConfig::kHookMarkerLayer);
    load = nullptr;
    if (claimPhysicsPose) {
        ClaimPhysics();
    }
    rotationInput = 0.0f;
    // The flag keeps the subscription single if initialization runs again, and tells OnDestroy
    // whether there is one to take back.
    if (!pauseSubscribed) {
        EventChannelRegistry::PausedChanged.Add({this, &CraneHook::OnPauseChanged});
        pauseSubscribed = true;
    }
}

void CraneHook::OnDestroy() {
    if (pauseSubscribed) {
        EventChannelRegistry::PausedChanged.Remove({this, &CraneHook::OnPauseChanged});
        pauseSubscribed = false;
    }
    // The buffer hangs on the camera, not on the hook, so without this a crane destroyed during a
    // pause would leave its ropes in the picture.
    RemovePauseBuffer();
    UnsubscribeLateUpdate();
    MachineComponent::OnDestroy();
}

void CraneHook::OnMachineDestroyed() {
    // A crane that goes (sent away, or the game left) lets its load down where it hangs: the piece stays in the
    // world and is saved there.
    DropAll();
    // A crane at work shows the markers over the loose pieces; gone, it shows them no longer.
    if (IsEnabledInMachineState()) {
        if (const Ref<CargoManager> manager = CargoManager::Instance()) {
            manager->SetMarkersVisible(false);
        }
    }
}

void CraneHook::OnTeleporting(int flags, int /*mode*/) {
    // Cleared before any return, so that a pose kept from an earlier move cannot be applied after
    // this one.
    loadMoving = false;
    if (!hasLoad || !load) {
        return;
    }
    // Left on its rope where it hung, the load would be pulled across the distance in one step and fling the crane.
    if ((flags & (Machine::kDecouple | Machine::kReset)) != 0) {
        DropAll();
        return;
    }
    const Transform& hook = GetTransform();
    const Transform& piece = load->GetTransform();
    // Position and rotation are both kept relative to the hook. With an unrotated, unscaled hook
    // at (0, 10, 0) and the load at (0, 7, 0) the stored offset is (0, -3, 0); a hook moved to
    // (100, 12, 0) then gets its load back at (100, 9, 0).
    movingLoadPosition = hook.InverseTransformPoint(piece.Position());
    movingLoadRotation = Quaternion::Inverse(hook.Rotation()) * piece.Rotation();
    loadMoving = true;
}

void CraneHook::OnTeleported(int /*flags*/, int /*mode*/) {
    // The exchange uses the stored pose up: one OnTeleporting serves one OnTeleported. A load let
    // go between the two calls is left where it is.
    if (!std::exchange(loadMoving, false) || !hasLoad || !load) {
        return;
    }
    const Transform& hook = GetTransform();
    Transform& piece = load->GetTransform();
    const Ref<Rigidbody> body = load->GetRigidbody();
    if (body) {
        // Kinematic while it is put in place, so that forces do not act on it halfway. The speeds
        // are zeroed once it is dynamic again: the load arrives at rest instead of carrying its
        // old swing into the new place.
        body->SetKinematic(true);
    }
    piece.SetRotation(hook.Rotation() * movingLoadRotation);
    piece.SetPosition(hook.TransformPoint(movingLoadPosition));
    if (body) {
        body->SetKinematic(false);
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    if (blockVisual) {
        blockVisual->SnapToTarget();
    }
}

bool CraneHook::TakesKind(const CargoComponent& piece) const {
    // A bit test: with the mask 1 a piece of kind 1 is taken and one of kind 2 refused, while the
    // mask 3 takes both. A piece without any kind bit is refused whatever the mask.
    return (acceptedKinds & piece.GetCargoKind()) != 0;
}

void CraneHook::ShowControls(bool attach, bool turn) {
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    if (!hud) {
        return;
    }
    hud->ShowAttachButton(attach, attach, kHookHudAction);
    if (attach) {
        hud->SetAttachHolding(hasLoad);
    }
    // A hook that cannot turn its load leaves the release button alone altogether, rather than
    // hiding it. ShowHolding keeps to the same rule.
    if (rotationEnabled) {
        hud->ShowReleaseButton(turn, turn);
    }
}

void CraneHook::ShowHolding(bool held) {
    if (!IsOwnerActive()) {
        return;
    }
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->SetAttachHolding(held);
        if (rotationEnabled) {
            hud->ShowReleaseButton(held, held);
        }
    }
}

void CraneHook::SetMarkerColor(const Color& color) {
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        manager->SetHookMarkerColor(color);
    }
}

// ---- Offering ----------------------------------------------------------------------------------------------------

bool CraneHook::SetCandidate(CargoComponent& piece) {
    // The kind is tested first because it is the one refusal that the player is told about; the
    // others below are silent. A piece that already has a receiverCandidate is refused, so the
    // first receiver to offer keeps it.
    if (!TakesKind(piece)) {
        PopupManager::ShowToastById(text::kCargoHookRefused, 0, true, CargoManager::kNoticeSeconds, 0.0f);
        return false;
    }
    if (hasLoad || candidate || piece.receiverCandidate) {
        return false;
    }
    // The HUD belongs to the machine in the player's hands: a crane restored from a save while the player is in
    // another machine gets its controls when it is taken over.
    const Ref<IMachineHud> hud = IsOwnerActive() ? MachineServices::Get().hud : Ref<IMachineHud>();
    if (hud) {
        hud->ShowAttachButton(true, true, kHookHudAction);
    }
    // The offer is a link in both directions: candidate here and receiverCandidate on the piece.
    // ClearCandidate undoes both together; a piece left with a stale link would be refused by
    // every later SetCandidate.
    candidate = piece;
    piece.SetTargeted(true);
    piece.receiverCandidate = this;
    SetMarkerColor(kOfferedColor);
    // Without the markers over the loose pieces, the hint shows which one the hook would take.
    if (!GameOptions::GetCargoMarkers()) {
        if (hud) {
            const CargoDefinition* definition =
                CargoManager::Instance() ? CargoManager::Instance()->FindDefinition(piece.cargoName) : nullptr;
            // A piece without a definition gets the pointer at its own origin instead of above its
            // top.
            const float height = definition ? definition->size.y : 0.0f;
            hud->ShowPointer(false, kOfferedPointerStyle, piece.GetTransform().Position() + Vector3(0, height, 0));
        }
    }
    return true;
}

bool CraneHook::ClearCandidate(CargoComponent& piece) {
    if (!candidate) {
        return false;
    }
    // Pieces are compared by id, so a call about some other piece leaves the standing offer
    // untouched.
    if (piece.GetId() != candidate->GetId()) {
        return false;
    }
    piece.SetTargeted(false);
    piece.receiverCandidate = nullptr;
    candidate = nullptr;
    if (const Ref<IMachineHud> hud = IsOwnerActive() ? MachineServices::Get().hud : Ref<IMachineHud>()) {
        hud->ShowAttachButton(false, false, kHookHudAction);
    }
    SetMarkerColor(kIdleColor);
    return true;
}

void CraneHook::ToggleAction() {
    // A hanging load comes first: the key deals with it and returns, whether or not the load could
    // go. A load with no receiver waiting goes through ReleasePiece, which makes the resting test;
    // one with a receiver is handed over, or stays on the hook if that receiver refuses.
    if (hasLoad && load) {
        CargoComponent& piece = *load;
        if (!piece.receiverCandidate) {
            ReleasePiece(piece);
        } else if (ICargoReceiver& target = *piece.receiverCandidate; CanTransfer(piece, target)) {
            Transfer(piece, target);
        }
        return;
    }
    if (!candidate) {
        return;
    }
    CargoComponent& piece = *candidate;
    if (!piece.receiver) {
        Place(piece);
    } else if (ICargoReceiver& holder = *piece.receiver; holder.CanTransfer(piece, *this)) {
        // A piece held by another receiver is not simply taken: its holder is asked and carries
        // out the handover itself, so that the holder's own bookkeeping for the piece is ended by
        // the holder.
        holder.Transfer(piece, *this);
    }
}

// ---- Hooking and letting go --------------------------------------------------------------------------------------

bool CraneHook::CanAccept(CargoComponent& piece) {
    // Only the piece now offered is accepted, so a successful SetCandidate has to come before
    // Place; ReadSaveState follows that order too. Whether the hook is already loaded is not asked
    // here: Place tests that itself.
    return TakesKind(piece) && candidate == Ref<CargoComponent>(piece) && !piece.IsSecured();
}

void CraneHook::Place(CargoComponent& piece) {
    if (hasLoad || !CanAccept(piece)) {
        return;
    }
    WithdrawOffer(piece);
    // A piece on a bed is static: it swings on the rope only with a body of its own.
    if (!piece.GetRigidbody()) {
        piece.MakeDynamic();
    }
    piece.receiver = this;
    SetAttachedLoad(piece);
    hasLoad = true;
    piece.SetHooked(true);

    Rigidbody& body = *piece.GetRigidbody();
    // Only the angular drag is remembered and put back on release. The linear drag is not saved,
    // as ReleasePiece sets it to the fixed kReleasedDrag.
    savedAngularDrag = body.angularDrag;
    body.drag = kHangingDrag;
    body.angularDrag = kHangingAngularDrag;

    const Ref<BoxCollider> box = piece.GetComponent<BoxCollider>();
    // The slings meet straight above the piece's origin at the height of its box: a box 2.4 high
    // gives (0, 2.4, 0) in the piece's space. Without a box the height comes from the piece's own
    // size.
    const Vector3 connectedAnchor{0.0f, box ? box->Size().y : piece.size.y, 0.0f};
    const Transform& pieceTransform = piece.GetTransform();
    // All points are brought to world space before they are measured, since the anchor and the
    // grab point are local to the piece and jointAnchor is local to the hook.
    const Vector3 grab = pieceTransform.TransformPoint(piece.markerOffset);
    const float ropeToGrab = Vector3::Distance(pieceTransform.TransformPoint(connectedAnchor), grab);
    const float grabToHook = Vector3::Distance(grab, GetTransform().TransformPoint(jointAnchor));
    const float ropeToHook =
        Vector3::Distance(pieceTransform.TransformPoint(connectedAnchor), GetTransform().TransformPoint(jointAnchor));
    // Set before ApplyTo, which passes the settings in hitch on to the new joint; a limit written
    // later would not reach it by that call.
    hitch.linearLimit.limit = SlingLength(ropeToGrab, grabToHook, ropeToHook);

    ConfigurableJoint& made = GetGameObject().AddComponent<ConfigurableJoint>();
    // Automatic placing is switched off first, or the joint would work out its own connected
    // anchor in place of the one given next. The body is connected last, so that the joint takes
    // hold of the piece with its anchors and limits complete.
    made.SetAutoConfigureConnectedAnchor(false);
    made.SetConnectedAnchor(connectedAnchor);
    made.SetAnchor(jointAnchor);
    hitch.ApplyTo(made);
    made.enableCollision = false;
    made.SetConnectedBody(piece.GetRigidbody());
    joint = made;

    CreateRopeMesh(piece);
    ropeVisible = true;
    if (blockVisual) {
        blockVisual->SnapToTarget();
    }
    ShowHolding(true);
    // The parts join the machine before the event goes out, so that whoever hears it finds the
    // hooking finished: joint made, hasLoad set, parts attached.
    AdoptParts(piece);
    RaiseHookEvent(true, piece);
    soundLink->RaiseEvents(kHookedSound);
}

void CraneHook::AdoptParts(CargoComponent& piece) {
    adoptedParts.clear();
    if (piece.HasMaterial()) {
        const Ref<FillContainer> tank = piece.GetMaterialContainer();
        tank->GetGameObject().SetActive(true);
        if (const Ref<Rigidbody> tankBody = tank->GetComponent<Rigidbody>()) {
            FixedJoint& pin = tank->GetGameObject().AddComponent<FixedJoint>();
            pin.SetConnectedBody(piece.GetRigidbody());
            tankJoint = pin;
            // The tank's body is freed only after the joint pins it to the piece; let go earlier,
            // it could fall away from it. ReleaseParts goes the other way round. A tank without a
            // body of its own needs no pin.
            tankBody->SetKinematic(false);
        }
        adoptedParts.emplace_back(tank.Get());
    }
    if (piece.HasAttachmentPart()) {
        const Ref<MaterialDump> outlet = piece.GetAttachmentPart();
        outlet->GetGameObject().SetActive(true);
        adoptedParts.emplace_back(outlet.Get());
    }
    if (!adoptedParts.empty()) {
        GetMachine().AttachParts(adoptedParts, 0, Vector3::Zero(), Quaternion::Identity());
    }
}

void CraneHook::ReleaseParts(CargoComponent& piece) {
    // An empty list means that Place found neither tank nor outlet to attach, so there is nothing
    // to undo.
    if (adoptedParts.empty()) {
        return;
    }
    if (piece.HasMaterial()) {
        if (const Ref<Rigidbody> tankBody = piece.GetMaterialContainer()->GetComponent<Rigidbody>()) {
            // Made kinematic before the joint goes, so that the tank has no moment in which it is
            // both dynamic and unpinned.
            tankBody->SetKinematic(true);
        }
        if (tankJoint) {
            DestroyImmediate(tankJoint);
        }
        tankJoint = nullptr;
    }
    if (piece.HasAttachmentPart()) {
        piece.GetAttachmentPart()->GetGameObject().SetActive(false);
    }
    // The list is the one given to AttachParts, so exactly the parts that were attached are
    // detached; it is cleared only afterwards.
    GetMachine().DetachParts(adoptedParts);
    adoptedParts.clear();
}

float CraneHook::SlingLength(float topToGrab, float grabToHook, float topToHook) {
    // As long as the way from the hook to the grab point and on to the load's top, but no longer than from a hook
    // right over the top: taken from beside, a load would hang on slings too long for the winch to lift it. Never
    // shorter than they reach now, so that taking a load never jerks it.
    return std::max(topToHook, std::min(topToGrab + grabToHook, 2.0f * topToGrab + kSlingSlack));
}

bool CraneHook::RestsOnSomething(CargoComponent& piece) {
    // Under the middle of its base or under one of its corners: a load that lies on the edge of another rests too.
    const Transform& transform = piece.GetTransform();
    const Ref<BoxCollider> box = piece.GetComponent<BoxCollider>();
    const Vector3 size = box ? box->Size() : piece.size;
    // The box's height offset is dropped: the points lie in the plane of the piece's origin, which
    // is taken as its base, while its sideways offset is kept.
    const Vector3 centre = box ? Vector3(box->Center().x, 0.0f, box->Center().z) : Vector3::Zero();
    const float x = size.x * 0.5f;
    const float z = size.z * 0.5f;
    for (const Vector3& corner :
         {Vector3(0, 0, 0), Vector3(-x, 0, -z), Vector3(x, 0, -z), Vector3(-x, 0, z), Vector3(x, 0, z)}) {
        // The lift is added in world space, after the transform, so it points up even for a tilted
        // load. Starting 0.2 above the base and looking 0.9 down reaches 0.7 below it; the start
        // above keeps a surface that the base touches or has sunk into slightly within the ray.
        const Vector3 from = transform.TransformPoint(centre + corner) + Vector3(0.0f, kRestLift, 0.0f);
        if (CargoSupportProbe::FindBelow(from, kRestDistance, PhysicsLayerConfig::GetBaseMaskOrDefault(), &piece,
                                         nullptr)) {
            return true;
        }
    }
    return false;
}

bool CraneHook::CanRelease(CargoComponent& piece) {
    if (!load || load != Ref<CargoComponent>(piece)) {
        return false;
    }
    // With a receiver waiting, that receiver alone decides and the ground is not looked at.
    // Without one the load must rest on something, and a failed test shows the notice: asking this
    // question can put a message on the screen.
    if (piece.receiverCandidate) {
        return piece.receiverCandidate->CanAccept(piece);
    }
    if (RestsOnSomething(piece)) {
        return true;
    }
    PopupManager::ShowToastById(text::kCargoNothingBelow, 0, true, CargoManager::kNoticeSeconds, 0.0f);
    return false;
}

void CraneHook::ReleasePiece(CargoComponent& piece) {
    // The force flag counts for one call. It is read and cleared before the first return, so that
    // a forced call that finds nothing to release does not let the next ordinary one skip the
    // resting test.
    const bool forced = forceRelease;
    forceRelease = false;
    if (!hasLoad || !load || load != Ref<CargoComponent>(piece)) {
        return;
    }
    if (!forced && !CanRelease(piece)) {
        return;
    }
    ShowHolding(false);
    if (const Ref<Rigidbody> body = piece.GetRigidbody()) {
        body->angularDrag = savedAngularDrag;
        body->drag = kReleasedDrag;
    }
    savedAngularDrag = 0.0f;
    piece.receiver = nullptr;
    ropeVisible = false;
    hasLoad = false;
    if (joint) {
        // Removed at once and not at the end of the frame: in a transfer the target's Place runs
        // straight after this method, and the piece must no longer be tied to the hook by then.
        DestroyImmediate(joint);
        joint = nullptr;
    }
    ReleaseParts(piece);
    // Raised with hasLoad already false, so a listener that asks HasAttachedLoad gets the new
    // state, although load itself is cleared only below.
    RaiseHookEvent(false, piece);
    piece.SetHooked(false);
    SetAttachedLoad(nullptr);
    // The candidate is still the piece that was hooked: the offer ends with the hooking.
    if (!candidate) {
        candidate = piece;
    }
    ClearCandidate(piece);
    soundLink->RaiseEvents(kReleasedSound);
    // A load let go during a pause would otherwise leave its ropes drawn by the camera.
    RemovePauseBuffer();
}

void CraneHook::Remove(CargoComponent& piece) {
    if (!hasLoad || load != Ref<CargoComponent>(piece)) {
        return;
    }
    // Taking the piece off skips both the resting test and its notice.
    forceRelease = true;
    ReleasePiece(piece);
}

bool CraneHook::HasAttachedLoad() const {
    // Both are asked because they are set apart from each other: SetAttachedLoad changes load and
    // leaves hasLoad as it was.
    return hasLoad && load;
}

std::string CraneHook::GetAttachedLoadName() const {
    return HasAttachedLoad() ? load->cargoName : std::string();
}

void CraneHook::DropAll() {
    if (hasLoad && load) {
        forceRelease = true;
        ReleasePiece(*load);
    }
    // ReleasePiece has already ended the offer of the piece that hung; this covers an offer
    // standing while the hook was empty.
    if (candidate) {
        ClearCandidate(*candidate);
    }
}

bool CraneHook::CanTransfer(CargoComponent& piece, ICargoReceiver& target) {
    // The target is asked only if the load may go at all. CanRelease asks the piece's own
    // receiverCandidate, which need not be the target given here, hence the second question.
    return CanRelease(piece) && target.CanAccept(piece);
}

void CraneHook::Transfer(CargoComponent& piece, ICargoReceiver& target) {
    if (load != Ref<CargoComponent>(piece) || !CanTransfer(piece, target)) {
        return;
    }
    // ReleasePiece also ends the offer, which sets the piece's receiverCandidate to null. The
    // target is therefore held by its own reference and not read from the piece again.
    ReleasePiece(piece);
    target.Place(piece);
}

void CraneHook::RaiseHookEvent(bool hooked, const CargoComponent& piece) {
    const Ref<Machine> machine = GetMachineRef();
    // A hook without a machine, or on a machine without a record, reports the id 0.
    const int machineId = machine && machine->GetRecord() ? machine->GetRecord()->id : 0;
    EventChannelRegistry::HookLoadChanged.Raise(CargoManager::Instance(),
                                                HookLoadChangedArgs(hooked, piece.GetId(), piece.cargoName, machineId));
}

// ---- Per frame ---------------------------------------------------------------------------------------------------

void CraneHook::OnMachineUpdate() {
    if (offerPending) {
        offerPending = false;
        RenewOffer();
    }
    // Tested before the key is read: a piece secured while it was on offer loses its highlight and
    // button, and a key press in the same frame finds no offer.
    if (candidate && candidate->IsSecured()) {
        ClearCandidate(*candidate);
    }
    IMachineInput* mapper = MachineInput::Get().axes;
    if (mapper && mapper->GetKeyDown(kActionKey)) {
        ToggleAction();
    }
    if (!hasLoad || !rotationEnabled) {
        return;
    }
    const float turn = mapper ? mapper->GetAxis(kLoadTurnAxis) : 0.0f;
    if (turn != 0.0f) {
        rotationInput = turn;
    } else if (rotationInput != 0.0f) {
        // Each frame takes off a share of what is left: from 1, with frames of 0.02 s and a
        // damping of 1, the turn goes to 0.98 and then 0.9604. This alone would only creep towards
        // zero, so a tiny rest is cut to exactly 0, the value at which the fixed update stops
        // adding torque.
        rotationInput = Mathf::Lerp(rotationInput, 0.0f, Time::DeltaTime() * rotationDamping);
        if (std::abs(rotationInput) < Mathf::kEpsilon) {
            rotationInput = 0.0f;
        }
    }
}

void CraneHook::OnMachineLateUpdate() {
    // Drawn once everything of the frame has moved: the ropes end where the hook and the load are shown.
    DrawRope();
    if (showDropMarker) {
        DrawDropMarker();
    }
}

void CraneHook::OnMachineFixedUpdate() {
    if (hasLoad && load && rotationInput != 0.0f) {
        if (const Ref<Rigidbody> body = load->GetRigidbody()) {
            // Full input with a scale of 250 and a step of 0.02 s gives 1 * 250 * 2 * 0.02 = 10,
            // times the load's turn factor. Applied as an acceleration, it does not depend on the
            // load's mass. The axis is the world's vertical, so a tilted load still turns level.
            const float torque = rotationInput * rotationTorque * 2.0f * Time::FixedDeltaTime() * load->GetTurnFactor();
            body->AddTorque(Vector3(0.0f, -1.0f, 0.0f) * torque, ForceMode::Acceleration);
        }
    }
    soundLink->Update();
}

float CraneHook::SnapMarkerYaw(float degrees) {
    // Examples: 100 / 45 is 2.22, rounded to 2, giving 90; 350 gives 360. On a tie, under the
    // default rounding mode, 22.5 goes to 0 and 67.5 to 90.
    return std::nearbyint(degrees / kMarkerYawStep) * kMarkerYawStep;
}

void CraneHook::DrawDropMarker() {
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager || !manager->hookMarkerMaterial || !manager->slotMarkerMesh) {
        return;
    }
    Material& material = *manager->hookMarkerMaterial;
    // With a load the ray starts at the load and the marker keeps the size it last had with the
    // hook empty, as markerScale is not touched on this path. If nothing is found below, no marker
    // is drawn.
    if (hasLoad && load) {
        const auto hit = CargoSupportProbe::FindBelow(load->GetTransform().Position(), kLoadMarkerDistance, rayMask,
                                                      load.Get(), nullptr);
        if (hit) {
            material.SetFloat(MarkerFillProperty(), 0.0f);
            Graphics::DrawMesh(
                manager->slotMarkerMesh,
                Matrix4x4::TRS(hit->point + kMarkerLift, Quaternion::Identity(), Vector3::One() * markerScale),
                manager->hookMarkerMaterial);
        }
        return;
    }
    const Vector3 origin = GetTransform().TransformPoint(ropeTopPoint);
    const auto hit = CargoSupportProbe::FindBelow(origin, kEmptyMarkerDistance, rayMask, nullptr, nullptr);
    if (!hit) {
        return;
    }
    const Ref<CargoInstance> nearest = manager->FindNearestFreePiece(origin);
    Quaternion rotation = Quaternion::Identity();
    Vector3 grab;
    if (nearest) {
        grab = nearest->GetGrabPoint();
        const Vector3 along{grab.x - hit->point.x, 0.0f, grab.z - hit->point.z};
        // Straight over the grab point there is no direction to turn to, so the marker keeps its
        // unrotated pose.
        if (along.SqrMagnitude() > 0.0f) {
            rotation = Quaternion::LookRotation(along, Vector3::Up());
        }
    }
    const float maxScale = AppConfig::IsSmallScreen() ? kMarkerMaxScalePhone : kMarkerMaxScale;
    // At the ground the scale is 0.5; at 25 m it is 1.5, or 2.75 on a small screen; from 50 m up
    // it stays at 2.5 or 5.
    markerScale = MathUtil::RemapClamped(Vector3::Distance(origin, hit->point), 0.0f, kMarkerHeightRange,
                                         kMarkerMinScale, maxScale);
    if (nearest && manager->hookTargetMarkerMesh) {
        const Vector3 euler = rotation.EulerAngles();
        rotation = Quaternion::Euler(euler.x, SnapMarkerYaw(euler.y), euler.z);
        // The height difference is left out, so the fill depends on sideways distance alone: 0
        // right over the grab point, 0.4 at 4 m, and 1 from 10 m on.
        const Vector3 flat{grab.x - origin.x, 0.0f, grab.z - origin.z};
        material.SetFloat(MarkerFillProperty(),
                          MathUtil::RemapClamped(flat.Magnitude(), 0.0f, kMarkerFillRange, 0.0f, 1.0f));
        Graphics::DrawMesh(manager->hookTargetMarkerMesh,
                           Matrix4x4::TRS(hit->point + kMarkerLift, rotation, Vector3::One() * markerScale),
                           manager->hookMarkerMaterial);
        return;
    }
    // The plain marker stands in when no free piece is found or the pointing mesh is missing. The
    // fill is reset because the material is shared and keeps the value from the last draw.
    material.SetFloat(MarkerFillProperty(), 0.0f);
    Graphics::DrawMesh(manager->slotMarkerMesh,
                       Matrix4x4::TRS(hit->point + kMarkerLift, Quaternion::Identity(), Vector3::One() * markerScale),
                       manager->hookMarkerMaterial);
}

// ---- The rope ----------------------------------------------------------------------------------------------------

void CraneHook::CreateRopeMesh(const CargoComponent& piece) {
    ropeMesh = std::make_shared<Mesh>();
    const std::size_t sides = static_cast<std::size_t>(std::max(ropeSides, 1));
    // Six vertices for each side of each rope, and as many indices: 5 sides and 4 rope points give
    // 120. UpdateRopeMesh has to raise the side count to at least 1 in the same way, or its
    // offsets would not fit these buffers.
    const std::size_t n = sides * piece.ropePoints.size() * 6;
    ropeVertices.assign(n, Vector3::Zero());
    ropeNormals.assign(n, Vector3::Zero());
    ropeUvs.assign(n, Vector2());
    // With every index 0 the triangles have no area, so nothing shows until UpdateRopeMesh fills
    // in the tubes. The colours are written only here, since they do not change while the load
    // hangs.
    ropeTriangles.assign(n, 0);
    const std::vector<Color32> colors(n, ropeColor);
    ropeMesh->SetVertices(ropeVertices);
    ropeMesh->SetNormals(ropeNormals);
    ropeMesh->SetUvs(0, ropeUvs);
    ropeMesh->SetTriangles(ropeTriangles);
    ropeMesh->SetColors32(colors);
}

void CraneHook::UpdateRopeMesh() {
    if (!ropeMesh || !load) {
        return;
    }
    const int sides = std::max(ropeSides, 1);
    // Both ends of each rope are world points, so the vertices are in world space and the mesh is
    // drawn with the identity matrix; another matrix would shift the ropes twice.
    const Vector3 top = GetTransform().TransformPoint(ropeTopPoint);
    const Transform& piece = load->GetTransform();
    // Limited to the ropes that the buffers made at hooking have room for, so that Fill stays
    // within them even if the number of rope points has grown since.
    const std::size_t ropes = std::min(load->ropePoints.size(), ropeVertices.size() / RopeTube::VertexCount(sides));
    for (std::size_t i = 0; i < ropes; ++i) {
        RopeTube::Fill(ropeVertices, ropeUvs, ropeTriangles, static_cast<int>(i) * RopeTube::VertexCount(sides), sides,
                       ropeRadius, top, piece.TransformPoint(load->ropePoints[i]));
    }
    ropeMesh->SetVertices(ropeVertices);
    ropeMesh->SetNormals(ropeNormals);
    ropeMesh->SetUvs(0, ropeUvs);
    ropeMesh->SetTriangles(ropeTriangles);
    ropeMesh->RecalculateNormals();
    // The vertices move through the world with the crane; with old bounds the ropes could be
    // culled while in view.
    ropeMesh->RecalculateBounds();
}

void CraneHook::DrawRope() {
    if (!ropeVisible) {
        return;
    }
    UpdateRopeMesh();
    if (ropeMesh && ropeMaterial) {
        Graphics::DrawMesh(ropeMesh, Matrix4x4::Identity(), ropeMaterial);
    }
}

void CraneHook::OnPauseChanged(const PausedChangedArgs& args) {
    if (args.paused) {
        const Ref<Camera> camera = GameCameraController::GetCamera();
        if (!hasLoad || !ropeMesh || !ropeMaterial || !camera) {
            return;
        }
        // An earlier buffer is taken off first, so that a second pause message does not leave two
        // on the camera. The new one draws the mesh in its last shape without needing DrawRope
        // each frame.
        RemovePauseBuffer();
        pauseCommandBuffer = std::make_shared<CommandBuffer>();
        pauseCommandBuffer->DrawMesh(ropeMesh, Matrix4x4::Identity(), ropeMaterial);
        camera->AddCommandBuffer(kPauseCameraEvent, pauseCommandBuffer);
    } else {
        RemovePauseBuffer();
    }
}

void CraneHook::RemovePauseBuffer() {
    if (!pauseCommandBuffer) {
        return;
    }
    if (const Ref<Camera> camera = GameCameraController::GetCamera()) {
        camera->RemoveCommandBuffer(kPauseCameraEvent, pauseCommandBuffer);
    }
    // Dropped even when there is no camera to take it from, so the next pause starts afresh.
    pauseCommandBuffer = nullptr;
}

// ---- Machine state and saves -------------------------------------------------------------------------------------

void CraneHook::RenewOffer() {
    // The offer was withdrawn when the hook went out of use: a piece that stayed under it all the while is offered
    // again, as it would be had it just come within reach.
    if (!hasLoad && !candidate) {
        for (const Ref<HookTrigger>& reach : GetComponentsInChildren<HookTrigger>()) {
            // Triggers among the children that serve another hook are passed over. With several of
            // this hook's own, the first piece offered stands, as SetCandidate refuses any further
            // one.
            if (reach && reach->crane.Get() == this) {
                reach->OfferPieceWithin();
            }
        }
    }
    if (candidate || hasLoad) {
        ShowControls(true, hasLoad);
    }
}

void CraneHook::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    SetMarkerColor(kIdleColor);
    if (IsEnabledInMachineState()) {
        // In use, OnMachineLateUpdate draws the ropes; the managed update for the parked crane has
        // to end, or they would be drawn twice a frame.
        UnsubscribeLateUpdate();
        if (const Ref<CargoManager> manager = CargoManager::Instance()) {
            manager->SetMarkersVisible(true);
        }
        // A crane taken over by the player comes into use before it is in the player's hands, and the HUD lays
        // out the machine's controls anew once it is: the offer and the controls wait for its first frame in hand.
        offerPending = !IsOwnerActive();
        if (!offerPending) {
            RenewOffer();
        }
        return;
    }
    // Out of use the hook offers nothing: its reach stops watching, so a kept offer would hold the piece back from
    // every other machine, and the action key could later hook it wherever it had gone meanwhile.
    offerPending = false;
    if (!hasLoad && candidate) {
        ClearCandidate(*candidate);
    }
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        // Subscribed whether or not a load hangs, since DrawRope returns at once without one. The
        // test keeps a change between two states out of use from subscribing twice.
        if (const Ref<ManagerBase> host = fleet->GetUpdateHost(); host && !IsSubscribed(kLateUpdateSubscribed)) {
            SubscribeLateUpdate(host);
        }
    }
    ShowControls(false, false);
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        manager->SetMarkersVisible(false);
    }
}

void CraneHook::WriteSaveState() {
    auto state = std::make_shared<CraneHookRecord>();
    // The derived record is put in place before the base method runs, and ReadSaveState later
    // casts saveState back to this type.
    saveState = state;
    MachineComponent::WriteSaveState();
    state->hasLoad = hasLoad && load;
    if (!state->hasLoad) {
        return;
    }
    const CargoComponent& piece = *load;
    state->cargoName = piece.cargoName;
    state->cargoId = piece.GetId();
    state->position = piece.GetTransform().Position();
    state->rotation = piece.GetTransform().Rotation();
    state->materialAmount = piece.GetMaterialAmount();
    state->record = piece.Snapshot(false);
    state->hasRecord = true;
    state->missionBound = state->record.missionBound;
    if (state->missionBound) {
        state->missionTag = state->record.missionTag;
        state->stepId = state->record.stepId;
    }
}

void CraneHook::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const CraneHookRecord*>(saveState.get());
    const Ref<CargoManager> manager = CargoManager::Instance();
    // A hook that already holds a load keeps it: reading the state again does not make a second
    // piece.
    if (!state || !state->hasLoad || !manager || hasLoad) {
        return;
    }
    // The fields kept beside the record are written over it, so they win where both exist, and a
    // state without a full record still yields a usable piece from them.
    CargoRecord record = state->hasRecord ? state->record : CargoRecord{};
    record.name = state->cargoName;
    record.id = state->cargoId;
    record.position = state->position;
    record.rotation = state->rotation;
    record.materialAmount = state->materialAmount;
    record.missionBound = state->missionBound;
    record.missionTag = state->missionTag;
    record.stepId = state->stepId;
    record.live = true;
    const Ref<CargoComponent> piece = manager->RestoreInstance(record, manager->GetCargoRoot(), false);
    if (!piece) {
        Log::Warning(*this, "The hooked piece {} could not be made again and is left out", record.id);
        return;
    }
    piece->MakeDynamic();
    // Place accepts only an offered piece, so the offer is made first. If it is refused, for
    // instance because the hook does not take that kind, the restored piece stays in the world
    // unhooked.
    if (SetCandidate(*piece)) {
        Place(*piece);
    }
}

void CraneHook::DescribeFields(FieldTable<CraneHook>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &CraneHook::soundLink);
    fields.Add("acceptedKinds", &CraneHook::acceptedKinds);
    fields.Add("showDropMarker", &CraneHook::showDropMarker);
    fields.Add("ropeTopPoint", &CraneHook::ropeTopPoint);
    fields.Add("ropeMaterial", &CraneHook::ropeMaterial);
    fields.Add("ropeColor", &CraneHook::ropeColor);
    fields.Add("ropeRadius", &CraneHook::ropeRadius);
    fields.Add("markerScale", &CraneHook::markerScale);
    fields.Add("jointAnchor", &CraneHook::jointAnchor);
    fields.Flatten(&CraneHook::hitch);
    fields.Add("ropeSides", &CraneHook::ropeSides);
    fields.Add("claimPhysicsPose", &CraneHook::claimPhysicsPose);
    fields.Add("rotationTorque", &CraneHook::rotationTorque);
    fields.Add("rotationEnabled", &CraneHook::rotationEnabled);
    fields.Add("rotationDamping", &CraneHook::rotationDamping);
    fields.Add("blockVisual", &CraneHook::blockVisual);
}

SITEWORK_MACHINE_PART(CraneHook);

} // namespace sitework
