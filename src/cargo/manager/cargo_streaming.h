/// The cargo pieces by their distance from the player, once a frame: within the physics radius a piece has a rigid
/// body, within the object radius a scene object, beyond it only its record. Pieces that fell out of the world are
/// put back. Part of the cargo manager, whose pieces it streams.
#pragma once

#include "engine_api/math/vector3.h"

#include <string_view>

namespace sitework {

class CargoInstance;
class CargoManager;

class CargoStreaming {
public:
    explicit CargoStreaming(CargoManager& cargo) : cargo(cargo) {}
    CargoStreaming(const CargoStreaming&) = delete;
    CargoStreaming& operator=(const CargoStreaming&) = delete;

    /// Puts back fallen pieces, refreshes the places of those that moved, and gives each piece an object and a
    /// rigid body by its distance.
    void SupervisePieces();
    /// The distance rule for one piece.
    void UpdatePieceStreaming(std::string_view id);
    void StreamPiece(CargoInstance& instance, const Vector3& reference);
    /// Where the distances are measured from: the reference transform, else the machine in the player's hands.
    bool GetReferencePoint(Vector3& point) const;

private:
    /// The pieces in a rack piece's own rack lose their objects with the rack's.
    void StreamOutRackLoad(CargoInstance& carrier);
    void ReturnFallenPiece(CargoInstance& instance);

    CargoManager& cargo;
};

} // namespace sitework
