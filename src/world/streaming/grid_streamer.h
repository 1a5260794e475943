/// Decides which square cells of the world are loaded around a moving focus, and in which order: a small diamond of
/// loaded cells inside a larger window of cells announced in advance. It holds no engine resources and reports every
/// change through its services.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "foundation/containers/int_point.h"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sitework {

class GridCellServices;

/// Anything whose cell the streamer keeps track of.
class PositionProvider {
public:
    virtual ~PositionProvider() = default;
    virtual Vector3 GetWorldPosition() const = 0;
};

class GridStreamer {
public:
    /// Direction bits; a heading is one or two of them.
    enum Direction : std::int32_t { kNone = 0, kNorth = 1, kEast = 2, kSouth = 4, kWest = 8 };
    /// The quarter of its cell that the focus stands in.
    enum Quadrant : std::int32_t { kNorthEast = 3, kSouthEast = 6, kSouthWest = 12, kNorthWest = 9 };

    static constexpr std::int32_t kUnmeasured = std::numeric_limits<std::int32_t>::max();
    static constexpr IntPoint kNoCell{std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::min()};

    /// A rectangle on the ground plane; a point on its edge lies outside.
    struct GridRect {
        Vector3 min;
        Vector3 max;
        GridRect() = default;
        GridRect(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
            : min(minX, minY, minZ), max(maxX, maxY, maxZ) {}
        bool Contains(const Vector3& p) const { return min.x < p.x && p.x < max.x && min.z < p.z && p.z < max.z; }
    };

    struct TrackedCell {
        IntPoint cell;
        IntPoint previousCell = kNoCell;
    };

    using Listener = Delegate<void()>;

    /// `services` must outlive the streamer; none means nobody listens.
    GridStreamer(std::int32_t loadSize, std::int32_t margin, float cellSize, GridCellServices* services = nullptr);

    /// The per-frame step with the focus position; only x and z count.
    void Update(const Vector3& position);

    /// Chebyshev distance in cells from the focus cell; the 2 x 2 block nearest the focus is 0.
    std::uint8_t CellDistance(IntPoint cell) const;

    /// The direction the focus faces, from which cells ahead load first. Set it before each update.
    void SetForward(const Vector3& forward) { focusForward = forward; }
    std::int32_t GetHeadingCode() const;

    float GetCellSize() const { return cellSize; }
    std::int32_t GetWindowSize() const { return windowSize; }
    std::int32_t GetHalfWindow() const { return halfWindow; }
    std::int32_t GetApproachFlags() const { return approachFlags; }
    std::int32_t GetQuadrant() const { return quadrant; }
    GridRect GetCellRect() const { return cellRect; }
    GridRect GetApproachRect() const { return approachRect; }
    IntPoint GetFocusCell() const { return focusCell; }
    IntPoint CellOf(const Vector3& position) const;
    /// Whether the cell lies in the window around the present focus cell.
    bool IsInWindow(IntPoint cell) const;

    const std::unordered_map<IntPoint, std::int32_t>& LoadedCells() const { return loadedCells; }
    const std::unordered_set<IntPoint>& WindowCells() const { return windowCells; }

    void AddListener(const Listener& listener);
    void RemoveListener(const Listener& listener);
    void ClearListeners() { listeners.clear(); }

    /// The provider must stay alive until `Untrack`.
    void Track(const PositionProvider& provider);
    void Untrack(const PositionProvider& provider);
    const TrackedCell* FindTracked(const PositionProvider& provider) const;

    /// The cells in load order: by ring, those ahead of the heading first, the scan order within a ring.
    std::vector<IntPoint> PriorityOrder(const std::vector<IntPoint>& cells) const;

private:
    void UpdateQuadrant(const Vector3& position);
    void UpdateApproach(const Vector3& position);
    void Build();
    void LoadCell(IntPoint cell);
    void UnloadCell(IntPoint cell);
    void RefreshDistance(IntPoint cell, std::int32_t old);
    void RefreshAllDistances();
    void DispatchFarAndNear();
    std::int32_t PriorityKey(IntPoint cell, std::int32_t heading) const;

    IntPoint focusCell;
    IntPoint previousFocusCell = kNoCell;
    std::unordered_map<IntPoint, std::int32_t> loadedCells;
    std::unordered_set<IntPoint> windowCells;
    std::int32_t windowSize;
    std::int32_t halfWindow;
    std::int32_t margin;
    float cellSize;
    float cellHysteresis = 15;
    float approachOffset = -10;
    GridRect cellRect;
    GridRect approachRect;
    GridRect quadrantRect;
    std::int32_t approachFlags = 0;
    std::int32_t quadrant = kSouthWest;
    Vector3 focusForward = Vector3(0, 0, 1);
    std::unordered_map<const PositionProvider*, TrackedCell> trackedObjects;
    std::vector<Listener> listeners;
    std::unordered_set<IntPoint> farCells;
    std::unordered_set<IntPoint> nearCells;
    GridCellServices* services;
};

} // namespace sitework
