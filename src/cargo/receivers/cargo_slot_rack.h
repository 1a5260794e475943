/// A rack on a cargo piece that carries further pieces in fixed slots: a free piece that touches its trigger is
/// offered and, when loaded, takes the first free slot. The rack can be fastened like a load bed; its pieces and its
/// fastening are saved with the piece that carries it.
#pragma once

#include "cargo/receivers/i_cargo_receiver.h"
#include "engine_api/math/vector3.h"
#include "engine_api/physics/collision.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/physics_layer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sitework {

class CargoComponent;
class Collider;

/// One place of a rack, in the rack's space.
struct RackSlot {
    Vector3 position;
    bool free = true;
};

class CargoSlotRack final : public ManagedBehaviour, public ICargoReceiver, public ITriggerListener {
public:
    /// The layer of the cargo pieces, whose colliders the trigger offers.
    static constexpr int kCargoLayer = PhysicsLayer::Cargo;

    // Content.

    /// Local positions of the slots.
    std::vector<Vector3> slotPositions;
    std::int32_t acceptedKinds = 1;

    static void DescribeFields(FieldTable<CargoSlotRack>& fields);

    void Awake() override;

    bool HasFreeSlot() const;
    /// Fastens the rack's pieces, or lets them go; refused while the piece that carries the rack is strapped down.
    void ToggleActive();
    bool IsActive() const { return active; }
    /// Sets the fastening without a notice, as a restore does.
    void SetActive(bool value) { active = value; }
    const std::vector<RackSlot>& GetSlots() const { return slots; }
    Ref<CargoComponent> GetOwnerPiece() const { return ownerPiece; }
    /// The slot each piece stands in, parallel to `GetPieces`.
    const std::vector<std::int32_t>& GetPieceSlots() const { return pieceSlots; }
    Ref<CargoComponent> GetPendingPiece() const { return pendingPiece; }

    void OnCargoEnter(Collider& other);
    void OnCargoExit(Collider& other);

    void PlacePiece(CargoComponent& piece);
    void TransferPiece(CargoComponent& piece, ICargoReceiver& target);

    // ICargoReceiver.
    std::vector<Ref<CargoComponent>> GetPieces() const override { return pieces; }
    std::int32_t GetAcceptedKinds() const override { return acceptedKinds; }
    std::int32_t GetHudAction() const override { return kHolderHudAction; }
    void Place(CargoComponent& piece) override { PlacePiece(piece); }
    bool CanRelease(CargoComponent& piece) override;
    void Remove(CargoComponent& piece) override { ReleasePiece(piece); }
    void Transfer(CargoComponent& piece, ICargoReceiver& target) override { TransferPiece(piece, target); }
    void ReleasePiece(CargoComponent& piece) override;
    bool CanAccept(CargoComponent& piece) override;
    bool CanTransfer(CargoComponent& piece, ICargoReceiver& target) override;

    // ITriggerListener.
    void OnTriggerEnter(Collider& other) override { OnCargoEnter(other); }
    void OnTriggerExit(Collider& other) override { OnCargoExit(other); }

protected:
    /// The placement preview, every frame while a piece is pending.
    void OnManagedUpdate() override { UpdatePreview(); }
    void OnDestroy() override;

private:
    void UpdatePreview();
    void StopPreview();
    std::optional<std::size_t> FirstFreeSlot() const;

    std::vector<Ref<CargoComponent>> pieces;
    std::vector<std::int32_t> pieceSlots;
    Ref<CargoComponent> pendingPiece;
    std::vector<RackSlot> slots;
    bool active = false;
    Ref<CargoComponent> ownerPiece;
};

} // namespace sitework
