// A rack on a cargo piece that carries further pieces in fixed slots: a free piece that touches its trigger is offered
// and, when loaded, takes the first free slot.
#include "cargo/receivers/cargo_slot_rack.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "texts/cargo.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>

namespace sitework {

namespace {

/// The slot marker stands half a metre over the slot, a thin upright plate.
constexpr Vector3 kMarkerLift{0.0f, 0.5f, 0.0f};
constexpr Vector3 kMarkerScale{0.2f, 1.0f, 1.2f};

void Toast(TextId text) {
    PopupManager::ShowToastById(text, 0, true, CargoManager::kNoticeSeconds, 0.0f);
}

} // namespace

// Builds the working slots from slotPositions, all free, in the same order; pieceSlots later
// stores indices into that list. A rack without an owner piece logs an error but is still set up,
// though ToggleActive then does nothing.
void CargoSlotRack::Awake() {
    ManagedBehaviour::Awake();
    ownerPiece = GetComponentInParent<CargoComponent>();
    if (!ownerPiece) {
        Log::Error(*this, "The rack {} is on no cargo piece", GetGameObject().Name());
    }
    pieces.clear();
    pieceSlots.clear();
    slots.clear();
    for (const Vector3& position : slotPositions) {
        slots.push_back({position, true});
    }
}

void CargoSlotRack::OnDestroy() {
    UnsubscribeAll();
    ManagedBehaviour::OnDestroy();
}

bool CargoSlotRack::HasFreeSlot() const {
    return FirstFreeSlot().has_value();
}

// The lowest free index wins, so a gap is refilled before later slots: with slots 0 and 2 taken
// out of four, the result is 1, not 3.
std::optional<std::size_t> CargoSlotRack::FirstFreeSlot() const {
    const auto found = std::find_if(slots.begin(), slots.end(), [](const RackSlot& slot) { return slot.free; });
    return found != slots.end() ? std::optional<std::size_t>(found - slots.begin()) : std::nullopt;
}

// While the owner piece is itself secured, the rack's straps cannot be changed either way.
// Otherwise every held piece follows the new state.
void CargoSlotRack::ToggleActive() {
    if (!ownerPiece || ownerPiece->IsSecured()) {
        return;
    }
    active = !active;
    for (const Ref<CargoComponent>& piece : pieces) {
        if (piece) {
            piece->SetSecured(active);
        }
    }
    Toast(active ? text::kCargoSecured : text::kCargoReleased);
}

bool CargoSlotRack::CanAccept(CargoComponent& piece) {
    if (active) {
        return false;
    }
    const std::int32_t kind = piece.GetCargoKind();
    // Every bit of the piece's kind must be accepted. With acceptedKinds 3, kind 2 passes because
    // 2 & 3 is 2, while kind 6 fails because 6 & 3 is 2.
    return (kind & acceptedKinds) == kind && HasFreeSlot();
}

bool CargoSlotRack::CanRelease(CargoComponent& piece) {
    return static_cast<bool>(piece.receiverCandidate);
}

bool CargoSlotRack::CanTransfer(CargoComponent& piece, ICargoReceiver& target) {
    return piece.receiverCandidate && target.CanAccept(piece);
}

// Does nothing for a piece already held or when no slot is free. Kind and straps are not checked
// here; CanAccept is the test for those.
void CargoSlotRack::PlacePiece(CargoComponent& piece) {
    if (HoldsPiece(pieces, piece)) {
        return;
    }
    const std::optional<std::size_t> slot = FirstFreeSlot();
    if (!slot) {
        return;
    }
    const Transform& rack = GetTransform();
    piece.receiver = this;
    piece.SetPose(false, rack.TransformPoint(slots[*slot].position), rack.Rotation());
    piece.SetLoaded(true);
    piece.AttachToTransform(GetTransform());
    pieces.emplace_back(piece);
    // Entry i here is the slot of pieces[i], so both lists must grow and shrink together.
    pieceSlots.push_back(static_cast<std::int32_t>(*slot));
    slots[*slot].free = false;
    StopPreview();
    // Another piece that is waiting at the trigger keeps its offer.
    if (pendingPiece == Ref<CargoComponent>(piece)) {
        pendingPiece = nullptr;
    }
}

void CargoSlotRack::ReleasePiece(CargoComponent& piece) {
    const std::optional<std::size_t> taken = TakePiece(pieces, piece);
    if (!taken) {
        return;
    }
    // Out of the rack, its fastening no longer holds the piece: left strapped, no hook or bed could take it.
    piece.SetSecured(false);
    const std::size_t i = *taken;
    // The slot is looked up before its entry is erased. Releasing the second of three pieces in
    // slots 0, 1 and 2 frees slot 1 and leaves 0 and 2 in pieceSlots.
    slots[static_cast<std::size_t>(pieceSlots[i])].free = true;
    pieceSlots.erase(pieceSlots.begin() + static_cast<std::ptrdiff_t>(i));
}

// The target is asked before anything changes, so a refusal leaves the piece in its slot.
void CargoSlotRack::TransferPiece(CargoComponent& piece, ICargoReceiver& target) {
    if (!HoldsPiece(pieces, piece) || !CanTransfer(piece, target)) {
        return;
    }
    // Releasing comes first: it frees the slot and takes the strap off before the target receives
    // the piece.
    ReleasePiece(piece);
    target.Place(piece);
    // Still within the trigger: offered here again, so that it can be put back.
    const std::span<const Ref<Collider>> own = piece.GetContextColliders();
    if (!own.empty() && own.front()) {
        OnCargoEnter(*own.front());
    }
}

// One piece is offered at a time; others that enter are ignored until the pending one is loaded or
// leaves.
void CargoSlotRack::OnCargoEnter(Collider& other) {
    if (pendingPiece || other.GetGameObject().Layer() != kCargoLayer) {
        return;
    }
    const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>();
    // The rack's own piece touches its trigger too; it is no load of its own.
    if (!piece || piece == ownerPiece || piece->receiver.Get() == static_cast<ICargoReceiver*>(this)) {
        return;
    }
    if (piece->IsSecured() || piece->IsLoaded()) {
        Toast(text::kCargoHeldElsewhere);
        return;
    }
    // Without a manager the piece is still offered, only no update is subscribed for the preview.
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        SubscribeUpdate(manager);
    }
    pendingPiece = piece;
    // The offer has two ends, pendingPiece here and the candidate on the piece, which CanRelease
    // and CanTransfer test. OnCargoExit clears both.
    piece->receiverCandidate = this;
}

void CargoSlotRack::OnCargoExit(Collider& other) {
    if (!pendingPiece || other.GetGameObject().Layer() != kCargoLayer) {
        return;
    }
    if (other.GetComponentInParent<CargoComponent>() == pendingPiece) {
        pendingPiece->receiverCandidate = nullptr;
        pendingPiece = nullptr;
        StopPreview();
    }
}

// Ends the drawing only; the offer stays until the caller clears pendingPiece.
void CargoSlotRack::StopPreview() {
    UnsubscribeUpdate();
}

// Draws for the current frame only, so it has to run again each frame. It asks FirstFreeSlot just
// as PlacePiece does, so the marker shows the slot the piece would take.
void CargoSlotRack::UpdatePreview() {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const std::optional<std::size_t> slot = FirstFreeSlot();
    if (!pendingPiece || !slot || !manager || !manager->slotMarkerMesh || !manager->previewMaterial) {
        return;
    }
    const Transform& rack = GetTransform();
    // The lift is added after the conversion to world space, so the marker stands straight above
    // the slot even on a tilted rack.
    const Vector3 at = rack.TransformPoint(slots[*slot].position) + kMarkerLift;
    Graphics::DrawMesh(manager->slotMarkerMesh, Matrix4x4::TRS(at, rack.Rotation(), kMarkerScale),
                       manager->previewMaterial);
}

// Only the slot layout and the accepted kinds are described as fields; the slot states and held
// pieces are rebuilt empty in Awake.
void CargoSlotRack::DescribeFields(FieldTable<CargoSlotRack>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("slotPositions", &CargoSlotRack::slotPositions);
    fields.Add("acceptedKinds", &CargoSlotRack::acceptedKinds);
}

SITEWORK_COMPONENT(CargoSlotRack);

} // namespace sitework
