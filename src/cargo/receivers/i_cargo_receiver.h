/// Everything that holds cargo pieces: a load bed, an attach point, a rack, the crane hook, a delivery spot. Pieces
/// leave a receiver, and receivers hand pieces to each other, through it.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sitework {

class CargoComponent;

class ICargoReceiver {
public:
    /// The HUD action flag of a load bed.
    static constexpr std::int32_t kHolderHudAction = 4;

    virtual std::vector<Ref<CargoComponent>> GetPieces() const = 0;
    virtual std::int32_t GetAcceptedKinds() const = 0;
    virtual std::int32_t GetHudAction() const = 0;
    virtual void Place(CargoComponent& piece) = 0;
    virtual bool CanRelease(CargoComponent& piece) = 0;
    /// Lets the piece go without further checks.
    virtual void Remove(CargoComponent& piece) = 0;
    virtual void Transfer(CargoComponent& piece, ICargoReceiver& target) = 0;
    /// The bookkeeping part of removal.
    virtual void ReleasePiece(CargoComponent& piece) = 0;
    virtual bool CanAccept(CargoComponent& piece) = 0;
    virtual bool CanTransfer(CargoComponent& piece, ICargoReceiver& target) = 0;

protected:
    ~ICargoReceiver() = default;

    /// Takes the piece out of `pieces` and frees it of this receiver (unparented, no longer loaded); the position
    /// it had in the list, so that the receiver can free what it kept beside it, or none when it is not held here.
    static std::optional<std::size_t> TakePiece(std::vector<Ref<CargoComponent>>& pieces, CargoComponent& piece);
    /// Whether `pieces` holds the piece.
    static bool HoldsPiece(const std::vector<Ref<CargoComponent>>& pieces, CargoComponent& piece);
    /// Whether the piece is offered to this receiver.
    bool IsOfferedHere(const CargoComponent& piece) const;
    /// A piece offered to this receiver is offered to it no more; one offered elsewhere keeps its offer.
    void WithdrawOffer(CargoComponent& piece) const;
};

} // namespace sitework
