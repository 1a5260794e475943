/// What a delivery spot needs of the objective that made it: the list of pieces lying in its spots, the display
/// copies it keeps, its list of spots and the transform that the finished copies hang under.
#pragma once

#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {

class CargoComponent;
class CargoPiece;
class GameObject;
class Transform;

class IDropTargetOwner {
public:
    /// Pieces lying inside a spot, in the order the spots lit up.
    virtual std::vector<Ref<CargoComponent>>& GetPiecesInTargets() = 0;
    /// The display copies that stand on finished spots.
    virtual std::vector<Ref<GameObject>>& GetPlacedObjects() = 0;
    /// The spot is done: it leaves the owner's list of waiting spots.
    virtual void RemoveDropTarget(const CargoPiece& target) = 0;
    virtual Transform& GetTargetRoot() = 0;

protected:
    ~IDropTargetOwner() = default;
};

} // namespace sitework
