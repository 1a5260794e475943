// A machine part that carries exactly one cargo piece at a fixed pose, as forks carry a pallet: its trigger offers free
// pieces within reach, and the attach action (the HUD's attach button or the space bar) takes the offered piece, lets
// the attached one go, or hands it to the receiver it is over.
#include "cargo/receivers/cargo_attach_point.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/piece/cargo_support_probe.h"
#include "cargo/receivers/cargo_attach_point_record.h"
#include "cargo/receivers/cargo_clearance_trigger.h"
#include "data/localization/localization.h"
#include "engine_api/input/key_code.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_services.h"
#include "texts/cargo.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

// Runs a two-stage hold on one piece. SetCandidate records an offer and marks the piece with this
// point as its receiverCandidate; Attach accepts only that offered piece, parents it and becomes
// its receiver; Release undoes both stages at once. ToggleAttach chooses between taking, letting
// go and handing over from `attached`, `slot`, `candidate` and the piece's own back-references, so
// these must change together. The per-frame update reads the key, draws the preview and then
// refreshes the HUD button. Restoring a save goes through the same offer-then-attach path.
constexpr KeyCode kAttachKey = KeyCode::Space;

} // namespace

void CargoAttachPoint::OnInitialize() {
    slot = nullptr;
}

void CargoAttachPoint::ShowButton(bool visible) {
    // The HUD belongs to the machine in the player's hands: forks restored from a save while the player is in
    // another machine get their button when they are taken over.
    if (!IsOwnerActive()) {
        return;
    }
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowAttachButton(visible, visible, kAttachHudAction);
        if (visible) {
            hud->SetAttachHolding(attached);
        }
    }
}

// One offer at a time on both sides: the point must be empty, and the piece must not carry an
// offer from any receiver, this one included. A second call for the same piece therefore returns
// false and changes nothing.
bool CargoAttachPoint::SetCandidate(CargoComponent& piece) {
    if (attached || candidate || piece.receiverCandidate) {
        return false;
    }
    ShowButton(true);
    candidate = piece;
    piece.SetTargeted(true);
    piece.receiverCandidate = this;
    return true;
}

// Matches by id and leaves a different piece's offer untouched. The piece's marks are cleared
// through `candidate`, so that reference is dropped last.
bool CargoAttachPoint::ClearCandidate(CargoComponent& piece) {
    if (!candidate || piece.GetId() != candidate->GetId()) {
        return false;
    }
    candidate->SetTargeted(false);
    candidate->receiverCandidate = nullptr;
    candidate = nullptr;
    ShowButton(false);
    return true;
}

void CargoAttachPoint::ToggleAttach() {
    if (attached && slot) {
        CargoComponent& piece = *slot;
        // With no offer, or only this point's own, the piece is simply let go. If another receiver
        // has offered itself, the piece is handed over or, when that is refused, stays attached;
        // it is not dropped instead.
        if (!piece.receiverCandidate || IsOfferedHere(piece)) {
            Release(piece);
        } else if (ICargoReceiver& target = *piece.receiverCandidate; CanTransfer(piece, target)) {
            TransferPiece(piece, target);
        }
        return;
    }
    if (!candidate) {
        return;
    }
    CargoComponent& piece = *candidate;
    // A piece that already has a receiver must be given up by it, so the exchange runs through
    // that holder's Transfer, which ends in Place and so in Attach here.
    if (!piece.receiver) {
        Attach(piece);
    } else if (ICargoReceiver& holder = *piece.receiver; holder.CanTransfer(piece, *this)) {
        holder.Transfer(piece, *this);
    }
}

bool CargoAttachPoint::CanAccept(CargoComponent& piece) {
    return !attached && candidate == Ref<CargoComponent>(piece) && piece.IsFree();
}

// Does nothing unless SetCandidate has accepted this very piece first, because CanAccept compares
// it with `candidate`.
void CargoAttachPoint::Attach(CargoComponent& piece) {
    if (attached || !CanAccept(piece)) {
        return;
    }
    WithdrawOffer(piece);
    attached = true;
    piece.receiver = this;
    piece.AttachToTransform(GetTransform());
    // The offsets are relative to the point, so the piece has to be parented before they are
    // applied.
    piece.GetTransform().SetLocalPositionAndRotation(piece.attachOffsetPosition, piece.attachOffsetRotation);
    piece.SetAttached(true);
    slot = piece;
}

void CargoAttachPoint::Release(CargoComponent& piece) {
    const bool forced = forceRelease;
    // Used up before any early return, so that a forced release that stops here cannot lift the
    // checks from a later ordinary one.
    forceRelease = false;
    if (!attached || !slot || slot != Ref<CargoComponent>(piece)) {
        return;
    }
    if (!forced && !CanRelease(piece)) {
        return;
    }
    // The candidate is still this piece while it is attached: the release withdraws it.
    if (!candidate) {
        // ClearCandidate returns early without a candidate, which would leave the piece's target
        // mark and receiverCandidate set.
        candidate = piece;
    }
    ClearCandidate(piece);
    attached = false;
    piece.receiver = nullptr;
    piece.SetAttached(false);
    piece.DetachFromTransform();
    slot = nullptr;
    if (releaseCollider) {
        // A clearance trigger is preferred because it switches its blocking collider on again once
        // the piece it tracks has left.
        if (const Ref<CargoClearanceTrigger> clearance = releaseCollider->GetComponent<CargoClearanceTrigger>()) {
            clearance->DisableBlockingCollider();
        } else if (const Ref<Collider> collider = releaseCollider->GetComponent<Collider>()) {
            collider->SetEnabled(false);
        }
    }
}

void CargoAttachPoint::ForceRelease() {
    if (!slot) {
        return;
    }
    forceRelease = true;
    Release(*slot);
}

void CargoAttachPoint::RemovePiece(CargoComponent& piece) {
    if (slot == Ref<CargoComponent>(piece)) {
        ForceRelease();
    }
}

// More than a plain query: the other receiver's CanAccept may show its own refusal toast, as a
// load bed does, and a missing support shows one here. Without another receiver's offer it returns
// true before either check.
bool CargoAttachPoint::CanRelease(CargoComponent& piece) {
    if (!slot || slot != Ref<CargoComponent>(piece)) {
        return false;
    }
    if (!piece.receiverCandidate || IsOfferedHere(piece)) {
        return true;
    }
    if (!piece.receiverCandidate->CanAccept(piece)) {
        return false;
    }
    const LayerMask support = PhysicsLayerConfig::GetBaseMaskOrDefault();
    // The ray starts at the point, not at the piece. With a reach of 0.6 m, a deck 0.4 m below
    // counts as support and one 0.7 m below does not.
    if (!CargoSupportProbe::FindBelow(GetTransform().Position(), kSupportDistance, support, &piece,
                                      GetMachineRef().Get())) {
        PopupManager::ShowToastById(text::kCargoNothingBelow, 0, true, CargoManager::kNoticeSeconds, 0.0f);
        return false;
    }
    return true;
}

bool CargoAttachPoint::CanTransfer(CargoComponent& piece, ICargoReceiver& target) {
    return CanRelease(piece) && target.CanAccept(piece);
}

void CargoAttachPoint::TransferPiece(CargoComponent& piece, ICargoReceiver& target) {
    if (slot != Ref<CargoComponent>(piece) || !CanTransfer(piece, target)) {
        return;
    }
    // Release clears the piece's receiver, so it must come before Place, which sets the new one;
    // the other way round, the target's claim would be wiped.
    Release(piece);
    target.Place(piece);
}

void CargoAttachPoint::OnMachineUpdate() {
    UpdatePreview();
    UpdateAttachButton();
}

void CargoAttachPoint::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    // Out of use the forks offer nothing: their reach stops watching, and a kept offer would hold the piece back
    // from every other machine.
    if (!IsEnabledInMachineState() && !attached && candidate) {
        ClearCandidate(*candidate);
    }
    UpdateAttachButton();
}

void CargoAttachPoint::OnMachineDestroyed() {
    // Parented to the forks, the piece would go with the machine and leave its entry behind in the world's cargo.
    if (attached && slot) {
        ForceRelease();
    }
    // ForceRelease has already withdrawn the offer of an attached piece; this covers one that was
    // offered but not taken.
    if (candidate) {
        ClearCandidate(*candidate);
    }
}

// Enabled but with nothing offered or attached, it sends nothing to the HUD. Repeated each update,
// it also brings the button's holding state up to date after Attach, which does not touch the HUD
// itself.
void CargoAttachPoint::UpdateAttachButton() {
    if (!IsEnabledInMachineState()) {
        ShowButton(false);
    } else if (candidate || attached) {
        ShowButton(true);
    }
}

void CargoAttachPoint::UpdatePreview() {
    IMachineInput* mapper = MachineInput::Get().axes;
    if (mapper && mapper->GetKeyDown(kAttachKey)) {
        // Handled before the preview test, so a piece taken in this frame is no longer drawn as a
        // preview.
        ToggleAttach();
    }
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (attached || !candidate || !candidate->previewMesh || !manager || !manager->previewMaterial) {
        return;
    }
    const Transform& point = GetTransform();
    // Point rotation first, then the piece's offset: the same pose that Attach gives as a local
    // one.
    const Quaternion rotation = (point.Rotation() * candidate->attachOffsetRotation).Normalized();
    Graphics::DrawMesh(candidate->previewMesh->SharedMesh(),
                       Matrix4x4::TRS(point.TransformPoint(candidate->attachOffsetPosition), rotation, Vector3::One()),
                       manager->previewMaterial);
}

std::string CargoAttachPoint::GetBlockText() {
    return Localization::GetText(text::kCargoStillAttached);
}

void CargoAttachPoint::WriteSaveState() {
    auto state = std::make_shared<CargoAttachPointRecord>();
    saveState = state;
    MachineComponent::WriteSaveState();
    // Both are needed, since the lines below read through `slot`.
    state->attached = attached && slot;
    if (state->attached) {
        state->cargoName = slot->cargoName;
        state->cargoId = slot->GetId();
        state->record = slot->Snapshot(false);
        state->hasRecord = true;
    }
}

void CargoAttachPoint::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const CargoAttachPointRecord*>(saveState.get());
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!state || !state->attached || !manager || attached) {
        return;
    }
    // A save of version 2.3 or earlier has only name and id, so the rest starts from an empty
    // record. Position and rotation are provisional, as Attach sets the final pose.
    CargoRecord record = state->hasRecord ? state->record : CargoRecord{};
    record.name = state->cargoName;
    record.id = state->cargoId;
    record.position = GetTransform().Position();
    record.rotation = Quaternion::Identity();
    record.live = true;
    const Ref<CargoComponent> piece = manager->RestoreInstance(record, manager->GetCargoRoot(), false);
    if (!piece) {
        Log::Warning(*this, "The attached piece {} could not be made again and is left out", record.id);
        return;
    }
    piece->MakeDynamic();
    // Attach refuses a piece that is not the candidate, so the offer is made here by hand instead
    // of by the trigger.
    if (SetCandidate(*piece)) {
        Attach(*piece);
    }
}

void CargoAttachPoint::DescribeFields(FieldTable<CargoAttachPoint>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("releaseCollider", &CargoAttachPoint::releaseCollider);
}

SITEWORK_MACHINE_PART(CargoAttachPoint);

} // namespace sitework
