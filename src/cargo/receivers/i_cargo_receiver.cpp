// Everything that holds cargo pieces: a load bed, an attach point, a rack, the crane hook, a delivery spot.
#include "cargo/receivers/i_cargo_receiver.h"

#include "cargo/piece/cargo_component.h"

#include <algorithm>

namespace sitework {

std::optional<std::size_t> ICargoReceiver::TakePiece(std::vector<Ref<CargoComponent>>& pieces, CargoComponent& piece) {
    const auto found = std::find(pieces.begin(), pieces.end(), Ref<CargoComponent>(piece));
    // A piece not in the list is left untouched, since its receiver and loaded state may belong to
    // another holder.
    if (found == pieces.end()) {
        return std::nullopt;
    }
    piece.receiver = nullptr;
    piece.DetachFromTransform();
    piece.SetLoaded(false);
    // Formed before the erase, which invalidates `found`. Taking the second of three pieces
    // returns 1 and the third moves down to 1, so a parallel list must drop its entry 1 too.
    const auto index = static_cast<std::size_t>(found - pieces.begin());
    pieces.erase(found);
    return index;
}

bool ICargoReceiver::HoldsPiece(const std::vector<Ref<CargoComponent>>& pieces, CargoComponent& piece) {
    return std::find(pieces.begin(), pieces.end(), Ref<CargoComponent>(piece)) != pieces.end();
}

// The offer is one field on the piece, so a later offer elsewhere replaces this one.
bool ICargoReceiver::IsOfferedHere(const CargoComponent& piece) const {
    return piece.receiverCandidate.Get() == this;
}

void ICargoReceiver::WithdrawOffer(CargoComponent& piece) const {
    if (IsOfferedHere(piece)) {
        piece.receiverCandidate = nullptr;
    }
}

} // namespace sitework
