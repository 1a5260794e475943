/// What the grid streamer tells the rest of the game about cells that enter, leave or change distance. Each call
/// does nothing here; the world's streaming owner routes the ones that have a receiver.
#pragma once

#include "foundation/containers/int_point.h"

namespace sitework {

class GridCellServices {
public:
    virtual ~GridCellServices() = default;

    // Meshes and content of the asset streamer.
    virtual void EnterCell(IntPoint) {}
    virtual void LeaveCell(IntPoint) {}
    virtual void RequestCell(IntPoint) {}
    virtual void FocusCell(IntPoint) {}
    // Scenery and colliders of the world detail.
    virtual void ActivateTile(IntPoint) {}
    virtual void DeactivateTile(IntPoint) {}
    virtual void LeaveTileNear(IntPoint) {}
    // Lamps, props and area pictures of the environment.
    virtual void LoadCellProps(IntPoint) {}
    virtual void UnloadCellProps(IntPoint) {}
    virtual void ReleaseCellArea(IntPoint) {}
    virtual void RequestCellArea(IntPoint) {}
    // Cargo places.
    virtual void ActivateCargoCell(IntPoint) {}
    virtual void DeactivateCargoCell(IntPoint) {}
    // Sounds.
    virtual void LoadCellSounds(IntPoint) {}
    virtual void UnloadCellSounds(IntPoint) {}
    virtual void ApplyCellAmbience(int /*x*/, int /*y*/) {}
};

} // namespace sitework
