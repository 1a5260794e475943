/// What draws a ground layer and lets bodies collide with it. The ground model calls it; the rendering of the ground
/// implements it, so that the model itself runs and is tested without a scene.
#pragma once

#include "ground/work/work_overlay.h"

#include <cstdint>
#include <memory>

namespace sitework {

class GroundTile;

/// A rectangle of cells, both ends included; empty when `lastCol` is below `firstCol`.
struct CellRect {
    std::int32_t firstCol = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastCol = -1;
    std::int32_t lastRow = -1;

    bool IsEmpty() const { return lastCol < firstCol || lastRow < firstRow; }
    void Add(std::int32_t col, std::int32_t row) {
        if (IsEmpty()) {
            *this = {col, row, col, row};
            return;
        }
        firstCol = col < firstCol ? col : firstCol;
        firstRow = row < firstRow ? row : firstRow;
        lastCol = col > lastCol ? col : lastCol;
        lastRow = row > lastRow ? row : lastRow;
    }
    void Clear() { *this = {}; }
};

/// How a layer's cells came to differ: worked in places (dug, filled, slid), or written whole (laid, loaded,
/// refreshed, merged).
enum class CellChange : std::uint8_t { kInPlaces, kWhole };

/// One layer's picture and, for a root, its collider. Owned by the layer and destroyed with it.
class IGroundLayerView {
public:
    virtual ~IGroundLayerView() = default;

    /// The cells of `changed` (and nothing else) differ from the last upload: recompute their slope codes and
    /// upload their pixels. Called once a frame at most, from the layer's deferred update.
    virtual void ApplyCells(GroundTile& layer, const CellRect& changed, CellChange change) = 0;
    /// The work marks of `changed` differ: repaint them on the map.
    virtual void ApplyMap(GroundTile& layer, const CellRect& changed) = 0;
    /// A root's surface changed: refit its collider when its turn comes.
    virtual void QueueColliderRefit(GroundTile& root) = 0;
    /// The layer's depth in its stack changed, so it moves.
    virtual void DepthChanged(GroundTile& layer) = 0;
    /// A load bed's material moves: the ground texture of the top layer scrolls by `amount`.
    virtual void ScrollGroundTexture(GroundTile& layer, float amount) = 0;
    /// A work area's overlay drawn over this layer; none where the layer cannot show one.
    virtual std::unique_ptr<IWorkOverlay> CreateWorkOverlay(GroundTile& /*layer*/) { return nullptr; }
};

/// Makes the view of each new layer once its cells are set up. None makes a layer that is never drawn.
class IGroundViewFactory {
public:
    virtual ~IGroundViewFactory() = default;
    virtual std::unique_ptr<IGroundLayerView> CreateView(GroundTile& layer) = 0;
};

} // namespace sitework
