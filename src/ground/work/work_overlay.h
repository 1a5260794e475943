/// The picture of a work area's planned surface over the ground: the area draws it through this, so that the ground
/// model runs and is tested without a scene. Made by the top layer's view (`IGroundLayerView::CreateWorkOverlay`).
#pragma once

#include <cstdint>
#include <span>

namespace sitework {

class GroundTile;
class GroundWorkArea;

class IWorkOverlay {
public:
    virtual ~IWorkOverlay() = default;

    /// The layer the overlay was made on; a new top layer makes its own.
    virtual const GroundTile* Layer() const = 0;
    /// Copies the layer's cell pixels, writes the targets of `cells` over them and uploads; then the overlay waits,
    /// switched off, in the highlight set, which shows it while the highlight is on.
    virtual void Build(GroundTile& layer, const GroundWorkArea& area, std::span<const std::int32_t> cells) = 0;
    /// The targets have been written into the ground: nothing is left to show.
    virtual void ClearTargets() = 0;
};

} // namespace sitework
