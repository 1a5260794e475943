// Decides which square cells of the world are loaded around a moving focus, and in which order: a small diamond of
// loaded cells inside a larger window of cells announced in advance.
#include "world/streaming/grid_streamer.h"

#include "engine_api/math/mathf.h"
#include "world/streaming/grid_cell_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace sitework {
namespace {

// Turns the focus position into load, unload and distance calls on the services. Update first
// settles the quarter of the cell and the approach to an edge, then rebuilds the cell sets when
// the focus has left its cell, and last sends the area releases and requests gathered on the way.
// Three rectangles around the focus cell, renewed by each Build, hold off this work while the
// focus moves inside them. Loaded cells keep their last distance, so RefreshDistance can tell
// coming nearer from going away.
constexpr float kFarAway = 3.4028235e38f;
/// How far inside its cell the focus must be before it counts as standing in another quarter.
constexpr float kQuadrantInset = 60;
/// The ring from which a cell counts as far: it loses its props and area picture.
constexpr std::int32_t kFarRing = 2;

// A shared receiver whose calls do nothing, so the services pointer is never null and needs no
// test before a call.
GridCellServices& Silent() {
    static GridCellServices none;
    return none;
}

} // namespace

// The cell and quadrant rectangles start empty and the approach rectangle starts boundless, so the
// first Update builds at once but announces no approach. A load size of 3 with margin 1 gives a
// window of 5, a half window of 2 and a loaded radius of 1.
GridStreamer::GridStreamer(std::int32_t loadSize, std::int32_t margin, float cellSize, GridCellServices* services)
    : windowSize(loadSize + 2 * margin),
      halfWindow(static_cast<std::int32_t>(static_cast<float>(loadSize + 2 * margin - 1) * 0.5f)),
      margin(margin),
      cellSize(cellSize),
      cellRect(-kFarAway, 0, -kFarAway, -kFarAway, 0, -kFarAway),
      approachRect(-kFarAway, 0, -kFarAway, kFarAway, 0, kFarAway),
      quadrantRect(-kFarAway, 0, -kFarAway, -kFarAway, 0, -kFarAway),
      services(services ? services : &Silent()) {}

// The world's z becomes the cell's y.
IntPoint GridStreamer::CellOf(const Vector3& position) const {
    return IntPoint::CellOf(position.x, position.z, cellSize);
}

bool GridStreamer::IsInWindow(IntPoint cell) const {
    return std::abs(focusCell.x - cell.x) + std::abs(focusCell.y - cell.y) <= halfWindow;
}

void GridStreamer::Update(const Vector3& position) {
    UpdateQuadrant(position);
    UpdateApproach(position);
    // The rectangle reaches 15 units beyond the cell, so a focus that wavers on a border does not
    // rebuild each time. With cells of 200, cell 0 is left only at 215 or -15.
    if (!cellRect.Contains(position)) {
        focusCell = CellOf(position);
        if (focusCell != previousFocusCell) {
            Build();
        }
    }
    for (auto& [provider, tracked] : trackedObjects) {
        tracked.cell = CellOf(provider->GetWorldPosition());
        tracked.previousCell = tracked.cell;
    }
    DispatchFarAndNear();
}

// Moves the quarter one step per axis, and only once the focus passes the inner rectangle. In a
// cell from 0 to 200 the limits are 60 and 140: past 140 it turns east and stays so until it drops
// below 60. On the first call the empty rectangle lies below every position, which turns the
// initial south-west into north-east.
void GridStreamer::UpdateQuadrant(const Vector3& position) {
    if (quadrantRect.Contains(position)) {
        return;
    }
    std::int32_t next = quadrant;
    if (position.x < quadrantRect.min.x) {
        next = next == kSouthEast ? kSouthWest : next == kNorthEast ? kNorthWest : next;
    } else if (position.x > quadrantRect.max.x) {
        next = next == kSouthWest ? kSouthEast : next == kNorthWest ? kNorthEast : next;
    }
    if (position.z < quadrantRect.min.z) {
        next = next == kNorthEast ? kSouthEast : next == kNorthWest ? kSouthWest : next;
    } else if (position.z > quadrantRect.max.z) {
        next = next == kSouthEast ? kNorthEast : next == kSouthWest ? kNorthWest : next;
    }
    if (next != quadrant) {
        quadrant = next;
        // The quarter decides which cells have distance 0, so every loaded cell is measured again.
        RefreshAllDistances();
    }
}

void GridStreamer::UpdateApproach(const Vector3& position) {
    if (approachRect.Contains(position)) {
        return;
    }
    // The radius of the loaded diamond; the cell requested is its tip on the side being
    // approached.
    const std::int32_t reach = halfWindow - margin;
    auto announce = [&](std::int32_t bit, std::int32_t opposite, IntPoint cell) {
        // A side is announced once, until the opposite side is announced or Build clears the
        // flags. Leaving by a corner takes two updates, as only one branch runs in each.
        approachFlags = (approachFlags | bit) & ~opposite;
        services->RequestCell(cell);
    };
    if (!(approachFlags & kEast) && position.x > approachRect.max.x) {
        announce(kEast, kWest, {focusCell.x + reach, focusCell.y});
    } else if (!(approachFlags & kWest) && position.x < approachRect.min.x) {
        announce(kWest, kEast, {focusCell.x - reach, focusCell.y});
    } else if (!(approachFlags & kSouth) && position.z < approachRect.min.z) {
        announce(kSouth, kNorth, {focusCell.x, focusCell.y - reach});
    } else if (!(approachFlags & kNorth) && position.z > approachRect.max.z) {
        announce(kNorth, kSouth, {focusCell.x, focusCell.y + reach});
    }
}

void GridStreamer::Build() {
    std::vector<IntPoint> toLoad;
    std::vector<IntPoint> toAnnounce;
    for (std::int32_t i = 0; i < windowSize; ++i) {
        // Row widths grow to the middle and shrink again: a window of 5 gives 1, 3, 5, 3, 1.
        const std::int32_t width = i <= halfWindow ? 2 * i + 1 : 2 * (windowSize - i) - 1;
        for (std::int32_t j = 0; j < width; ++j) {
            const IntPoint cell{focusCell.x - width / 2 + j, focusCell.y + i - halfWindow};
            // Cutting the margin off both ends of each row leaves the inner diamond. With margin
            // 1, those rows keep 0, 1, 3, 1 and 0 cells.
            if (margin <= j && j < width - margin && !loadedCells.contains(cell)) {
                toLoad.push_back(cell);
            }
            if (!windowCells.contains(cell)) {
                toAnnounce.push_back(cell);
            }
        }
    }
    for (const IntPoint cell : PriorityOrder(toLoad)) {
        LoadCell(cell);
    }
    for (const IntPoint cell : PriorityOrder(toAnnounce)) {
        windowCells.insert(cell);
        services->EnterCell(cell);
    }

    auto ringOf = [this](IntPoint cell) { return std::abs(focusCell.x - cell.x) + std::abs(focusCell.y - cell.y); };
    // Collected first, because UnloadCell erases from the map and would break a loop over it.
    std::vector<IntPoint> leaving;
    for (const auto& [cell, distance] : loadedCells) {
        if (ringOf(cell) > halfWindow - margin) {
            leaving.push_back(cell);
        }
    }
    for (const IntPoint cell : leaving) {
        UnloadCell(cell);
    }
    leaving.clear();
    for (const IntPoint cell : windowCells) {
        if (ringOf(cell) > halfWindow) {
            leaving.push_back(cell);
        }
    }
    for (const IntPoint cell : leaving) {
        services->LeaveCell(cell);
        windowCells.erase(cell);
    }

    // Runs after the unloading, so only cells that stay are measured; new ones still hold
    // kUnmeasured and always count as coming nearer.
    RefreshAllDistances();
    services->ApplyCellAmbience(focusCell.x, focusCell.y);

    previousFocusCell = focusCell;
    const float x0 = static_cast<float>(focusCell.x) * cellSize;
    const float z0 = static_cast<float>(focusCell.y) * cellSize;
    const float x1 = static_cast<float>(focusCell.x + 1) * cellSize;
    const float z1 = static_cast<float>(focusCell.y + 1) * cellSize;
    cellRect = GridRect(x0 - cellHysteresis, 0, z0 - cellHysteresis, x1 + cellHysteresis, 0, z1 + cellHysteresis);
    // The offset is negative, so this rectangle lies 10 units inside the cell and is left before
    // the cell itself.
    approachRect = GridRect(x0 - approachOffset, 0, z0 - approachOffset, x1 + approachOffset, 0, z1 + approachOffset);
    quadrantRect = GridRect(x0 + kQuadrantInset, 0, z0 + kQuadrantInset, x1 - kQuadrantInset, 0, z1 - kQuadrantInset);
    approachFlags = 0;
}

void GridStreamer::LoadCell(IntPoint cell) {
    // The window enters the cell with a call of its own, so a loaded cell is entered twice.
    // UnloadCell and the window each leave it once, which keeps the calls balanced for a receiver
    // that counts.
    services->EnterCell(cell);
    loadedCells[cell] = kUnmeasured;
    services->RequestCell(cell);
    services->ActivateCargoCell(cell);
    services->ActivateTile(cell);
    services->LoadCellSounds(cell);
}

void GridStreamer::UnloadCell(IntPoint cell) {
    services->LeaveCell(cell);
    loadedCells.erase(cell);
    services->DeactivateCargoCell(cell);
    services->DeactivateTile(cell);
    services->UnloadCellProps(cell);
    services->UnloadCellSounds(cell);
    farCells.insert(cell);
}

void GridStreamer::RefreshAllDistances() {
    // A copy, so the loop stays valid if a service or listener changes the loaded cells during a
    // call.
    std::vector<std::pair<IntPoint, std::int32_t>> snapshot(loadedCells.begin(), loadedCells.end());
    for (const auto& [cell, distance] : snapshot) {
        RefreshDistance(cell, distance);
    }
}

// Acts on the change, not on the distance alone. From 1 to 0 focuses the cell and loads its props;
// from 1 to 2 drops them; from 0 to 1 does nothing, which leaves a band where props stay.
// Listeners run for each cell measured, even an unchanged one.
void GridStreamer::RefreshDistance(IntPoint cell, std::int32_t old) {
    const std::int32_t distance = CellDistance(cell);
    if (distance < old) {
        if (distance == 0) {
            services->FocusCell(cell);
        }
        if (distance <= 1) {
            nearCells.insert(cell);
            services->LoadCellProps(cell);
        }
    } else if (distance >= kFarRing && distance > old) {
        services->LeaveTileNear(cell);
        farCells.insert(cell);
        services->UnloadCellProps(cell);
    }
    loadedCells[cell] = distance;
    // Over a copy: a listener may remove itself.
    const std::vector<Listener> callbacks = listeners;
    for (const Listener& listener : callbacks) {
        listener();
    }
}

void GridStreamer::DispatchFarAndNear() {
    for (const IntPoint cell : farCells) {
        services->ReleaseCellArea(cell);
        // Far wins: a cell that came near and was then unloaded in the same update is only
        // released.
        nearCells.erase(cell);
    }
    farCells.clear();
    for (const IntPoint cell : nearCells) {
        services->RequestCellArea(cell);
    }
    nearCells.clear();
}

// With the focus in cell (5, 5) and the north-east quarter, cells (5, 5), (6, 5), (5, 6) and (6,
// 6) give 0, (4, 5) gives 1 and (7, 5) gives 2.
std::uint8_t GridStreamer::CellDistance(IntPoint cell) const {
    const std::int32_t dx = cell.x - focusCell.x;
    const std::int32_t dy = cell.y - focusCell.y;
    const std::int32_t eastWest = quadrant & kEast ? 1 : -1;
    const std::int32_t northSouth = quadrant & kNorth ? 1 : -1;
    const bool nearBlock = (dx == 0 || dx == eastWest) && (dy == 0 || dy == northSouth);
    if (nearBlock) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::max(std::abs(dx), std::abs(dy)));
}

std::int32_t GridStreamer::GetHeadingCode() const {
    // With x first, 0 degrees points along positive z, north, and 90 degrees along positive x,
    // east. Each sector is 45 degrees wide, and the borders at 22.5 and 157.5 on either side
    // belong to the diagonals.
    const float a = std::atan2(focusForward.x, focusForward.z) / Mathf::kPi * 180.0f;
    if (22.5f <= a && a < 67.5f) {
        return kNorth | kEast;
    }
    if (67.5f <= a && a < 112.5f) {
        return kEast;
    }
    if (112.5f <= a && a <= 157.5f) {
        return kSouth | kEast;
    }
    if (-67.5f < a && a <= -22.5f) {
        return kNorth | kWest;
    }
    if (-112.5f < a && a <= -67.5f) {
        return kWest;
    }
    if (-157.5f <= a && a <= -112.5f) {
        return kSouth | kWest;
    }
    if (std::abs(a) < 22.5f) {
        return kNorth;
    }
    if (std::abs(a) > 157.5f) {
        return kSouth;
    }
    // Reached only when the angle is not a number.
    return kNone;
}

std::int32_t GridStreamer::PriorityKey(IntPoint cell, std::int32_t heading) const {
    if (cell == focusCell) {
        // Below any other key, since the nearest ring gives at least 1 - 2 = -1.
        return -3;
    }
    // Differences as the focus sees them: dx > 0 lies west, dy > 0 south.
    const std::int32_t dx = focusCell.x - cell.x;
    const std::int32_t dy = focusCell.y - cell.y;
    std::int32_t key = std::abs(dx) + std::abs(dy);
    auto ahead = [&](bool inDirection, bool onLine) {
        if (inDirection) {
            // Cells ahead gain one ring, those straight ahead two. Heading north from (0, 0), cell
            // (0, 1) gets -1, (0, 2) gets 0, and (1, 1) gets 1, level with (1, 0) beside the
            // focus.
            key -= onLine ? 2 : 1;
        }
    };
    const bool diagonal = std::abs(dx) == std::abs(dy);
    switch (heading) {
    case kNorth: ahead(dy < 0, dx == 0); break;
    case kEast: ahead(dx < 0, dy == 0); break;
    case kSouth: ahead(dy >= 1, dx == 0); break;
    case kWest: ahead(dx >= 1, dy == 0); break;
    case kNorth | kEast: ahead(dx <= 0 && dy <= 0, diagonal); break;
    case kSouth | kEast: ahead(dx <= 0 && dy >= 0, diagonal); break;
    case kNorth | kWest: ahead(dx >= 0 && dy <= 0, diagonal); break;
    case kSouth | kWest: ahead(dx >= 0 && dy >= 0, diagonal); break;
    default: break;
    }
    return key;
}

std::vector<IntPoint> GridStreamer::PriorityOrder(const std::vector<IntPoint>& cells) const {
    const std::int32_t heading = GetHeadingCode();
    std::map<std::int32_t, std::vector<IntPoint>> groups;
    for (const IntPoint cell : cells) {
        groups[PriorityKey(cell, heading)].push_back(cell);
    }
    std::vector<IntPoint> ordered;
    ordered.reserve(cells.size());
    // The map walks its keys in rising order, and each group keeps the order in which its cells
    // came in.
    for (const auto& [key, group] : groups) {
        ordered.insert(ordered.end(), group.begin(), group.end());
    }
    return ordered;
}

void GridStreamer::AddListener(const Listener& listener) {
    // A listener added twice is kept once, so a single removal is enough.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void GridStreamer::RemoveListener(const Listener& listener) {
    std::erase(listeners, listener);
}

void GridStreamer::Track(const PositionProvider& provider) {
    // The address is the key, so tracking the same provider again replaces its record.
    trackedObjects[&provider] = TrackedCell{CellOf(provider.GetWorldPosition())};
}

void GridStreamer::Untrack(const PositionProvider& provider) {
    trackedObjects.erase(&provider);
}

const GridStreamer::TrackedCell* GridStreamer::FindTracked(const PositionProvider& provider) const {
    const auto found = trackedObjects.find(&provider);
    return found == trackedObjects.end() ? nullptr : &found->second;
}

} // namespace sitework
