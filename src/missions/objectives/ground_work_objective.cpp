// The base of the objectives that ask the player to work the deformable ground of the mission site: it places a work
// order on every site tile, measures the completion as the weighted progress of those orders, draws outline markers
// whose lines clear where the ground under them was worked, and at its end writes the exact targets into the ground, so
// that a site finished to 90 % looks finished.
#include "missions/objectives/ground_work_objective.h"

#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "data/serializer/format_version.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/work/ground_work_area.h"
#include "missions/data/mission_record_types.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/markers/mission_markers.h"
#include "missions/objectives/ground_work_state.h"
#include "missions/runtime/mission.h"
#include "texts/common.h"
#include "ui/popups/popup_manager.h"
#include "world/highlight/highlight_view.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// Saves above this version keep the tiles' progress.
constexpr FormatVersion kTileProgressVersion{1, 6};
/// The cells of a tile along x.
constexpr std::int32_t kTileCellsPerRow = 128;
// Runs the life of a ground work objective and reads its tile entries from content. OnActivate
// pairs each entry with the site tile of the same index, places its order and turns cell counts
// into weights; EvaluateCompletion then sums the weighted measures and refreshes the markers. The
// targets are written by OnEnd if applyOnEnd is set, otherwise by OnStop, which also clears the
// orders. The ordersPlaced flag guards that writing: activation sets it and ClearOrders drops it.
// Derived classes steer the course through GetWorkKind, GetWorkParameter, MeasureTile and
// SetToolTarget. MakeState keeps the progress from which a later activation can start.
std::vector<std::int32_t> ReadCellRect(const ContentNode& node) {
    std::vector<std::int32_t> corners;
    if (node.IsList()) {
        for (const ContentNode& item : node.Items()) {
            corners.push_back(item.As<std::int32_t>());
        }
    }
    if (corners.size() != 4) {
        node.Fail("a cell rectangle is [col0, row0, col1, row1]");
    }
    return TileWorkEntry::CellRect(corners[0], corners[1], corners[2], corners[3], kTileCellsPerRow);
}
} // namespace

// ---- The tile entry and the saved state ----------------------------------------------------------------------------

std::vector<std::int32_t> TileWorkEntry::CellRect(std::int32_t col0, std::int32_t row0, std::int32_t col1,
                                                  std::int32_t row1, std::int32_t cellsPerRow) {
    // Both corners are included and may come in either order; cells outside the tile are dropped.
    // With 128 cells per row, the corners (3, 2) and (1, 2) give 257, 258 and 259, since 2 * 128 +
    // 1 = 257. A rectangle wholly outside gives an empty list.
    std::vector<std::int32_t> cells;
    // minmax returns references to its arguments; they stay valid here because the arguments are
    // named parameters, not temporaries.
    const auto [colLow, colHigh] = std::minmax(col0, col1);
    const auto [rowLow, rowHigh] = std::minmax(row0, row1);
    for (std::int32_t row = std::max(rowLow, 0); row <= rowHigh && row < cellsPerRow; ++row) {
        for (std::int32_t col = std::max(colLow, 0); col <= colHigh && col < cellsPerRow; ++col) {
            cells.push_back(row * cellsPerRow + col);
        }
    }
    return cells;
}

void TileWorkEntry::DescribeFields(FieldTable<TileWorkEntry>& fields) {
    fields.Add("flatTarget", &TileWorkEntry::flatTarget);
    fields.Add("targetHeights", &TileWorkEntry::targetHeights);
    fields.Add("targetCells", &TileWorkEntry::targetCells);
    fields.Shorthand("cellRect", [](TileWorkEntry& entry, const ContentNode& node) {
        const std::vector<std::int32_t> cells = ReadCellRect(node);
        // Appending lets several rectangles, or a rectangle and a plain cell list, build up one
        // target. A cell covered twice is listed twice and counts twice in the entry's weight.
        entry.targetCells.insert(entry.targetCells.end(), cells.begin(), cells.end());
    });
    fields.Shorthand("plannedRect", [](TileWorkEntry& entry, const ContentNode& node) {
        const std::vector<std::int32_t> cells = ReadCellRect(node["cells"]);
        const float height = node["height"].As<float>();
        const float around = node["around"].As<float>();
        // Every cell of the tile gets a height, 128 * 128 = 16384 in all, because PlaceOrder takes
        // the list only when its length equals the tile's cell count. Heights set earlier are
        // replaced, while the target cells below are added to those already there.
        entry.targetHeights.assign(static_cast<std::size_t>(kTileCellsPerRow) * kTileCellsPerRow, around);
        for (const std::int32_t cell : cells) {
            entry.targetHeights[static_cast<std::size_t>(cell)] = height;
        }
        entry.targetCells.insert(entry.targetCells.end(), cells.begin(), cells.end());
    });
}

void GroundWorkState::Read(BinaryReader& reader) {
    ObjectiveState::Read(reader);
    // Cleared before the version test, so that an older save leaves the list empty; OnActivate
    // then finds no matching count and starts the tiles from 0.
    tileProgress.clear();
    // The comparison is strict: a save of exactly version 1.6 holds no tile progress, and reading
    // a count from it would take in the data that follows.
    if (reader.Version() > kTileProgressVersion) {
        const std::size_t count = reader.ReadLength(sizeof(float));
        tileProgress.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            tileProgress.push_back(reader.ReadSingle());
        }
    }
}

void GroundWorkState::Write(BinaryWriter& writer) const {
    ObjectiveState::Write(writer);
    // The count goes first as a 32-bit integer, after the base state, in the order in which Read
    // expects them.
    writer.WriteInt32(static_cast<std::int32_t>(tileProgress.size()));
    for (const float progress : tileProgress) {
        writer.WriteSingle(progress);
    }
}

SITEWORK_OBJECTIVE_STATE(GroundWorkState);

// ---- The objective -------------------------------------------------------------------------------------------------

void GroundWorkObjective::DescribeFields(FieldTable<GroundWorkObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("tileWork", &GroundWorkObjective::tileWork);
    fields.Add("applyOnEnd", &GroundWorkObjective::applyOnEnd);
    fields.Add("points", &GroundWorkObjective::points);
    fields.Add("showPointMarkers", &GroundWorkObjective::showPointMarkers);
    fields.Add("groundType", &GroundWorkObjective::groundType);
    fields.Add("markersFollowGround", &GroundWorkObjective::markersFollowGround);
    fields.Add("completionThreshold", &GroundWorkObjective::completionThreshold);
}

std::vector<GroundTile*> GroundWorkObjective::GetTiles() {
    return GetSiteTiles();
}

void GroundWorkObjective::PlaceOrder(TileWorkEntry& entry, float startProgress) {
    GroundTile& tile = *entry.tile;
    // An area already on this tile's stack is used again, so calling this twice, as activation and
    // ApplyTargets do, does not pile up areas.
    if (!entry.area || entry.area->GetRoot() != &tile.GetRootTile()) {
        // An area left on another stack (the site's tiles were made anew) leaves it first.
        if (entry.area && entry.area->GetRoot() != nullptr) {
            entry.area->GetRoot()->RemoveWorkArea(*entry.area);
        }
        entry.area = tile.AddWorkArea();
    }
    GroundWorkArea& area = *entry.area;
    const std::size_t cellCount = static_cast<std::size_t>(tile.cellsX) * static_cast<std::size_t>(tile.cellsZ);
    // A height list counts only if it has one value per cell of the tile; any other length, empty
    // included, falls back to the single flat height.
    if (entry.targetHeights.size() == cellCount) {
        area.SetWorkTargets(entry.targetHeights, false);
    } else {
        area.SetFlatWorkTargets(false, entry.flatTarget);
    }
    // The planned surface shows over the ground while the player asks for the target.
    area.SetWorkArea(entry.targetCells, static_cast<WorkMode>(GetWorkKind()),
                     static_cast<std::int16_t>(GetWorkParameter()), groundType, true, startProgress);
}

bool GroundWorkObjective::OnActivate(const ObjectiveState* savedState) {
    const std::vector<GroundTile*> tiles = GetTiles();
    // Entries and tiles are paired by index alone, so unequal counts could order work on the wrong
    // tile. Nothing is placed then, and ordersPlaced stays as it was.
    if (tiles.empty() || tiles.size() != tileWork.size()) {
        Log::Info("{}: {} site tiles for {} tile entries; no work is ordered", GetDebugText(), tiles.size(),
                  tileWork.size());
        return false;
    }
    const auto* saved = dynamic_cast<const GroundWorkState*>(savedState);
    // Saved progress is also matched by index, so it is used only when there is one value for each
    // entry; otherwise each order starts from 0.
    const bool restoring = saved != nullptr && saved->tileProgress.size() == tileWork.size();
    float total = 0;
    for (std::size_t i = 0; i < tileWork.size(); ++i) {
        TileWorkEntry& entry = tileWork[i];
        entry.tile = tiles[i];
        if (entry.tile == nullptr) {
            // A missing tile keeps its place in the list, so the indexes of the others still
            // match, but it adds nothing to the total.
            entry.weight = 0;
            continue;
        }
        PlaceOrder(entry, restoring ? saved->tileProgress[i] : 0.0f);
        entry.weight = static_cast<float>(entry.targetCells.size());
        total += entry.weight;
    }
    if (showPointMarkers) {
        DestroyMarkers();
        pointMarkers = MissionMarkers::Create(points, &GetTransform(), true, std::nullopt, markersFollowGround);
    }
    for (TileWorkEntry& entry : tileWork) {
        // With no cells at all nothing weighs anything, rather than everything weighing a division by zero.
        entry.weight = total > 0 ? entry.weight / total : 0.0f;
    }
    // Far from any sum of shares, so the first measurement after activation refreshes the markers.
    lastMarkerValue = 12345.0f;
    ordersPlaced = true;
    SetToolTarget(true);
    return false;
}

float GroundWorkObjective::MeasureTile(const TileWorkEntry& entry) const {
    return entry.area ? entry.area->GetWorkProgress() : 0.0f;
}

float GroundWorkObjective::MeasureSum() {
    const std::vector<GroundTile*> tiles = GetTiles();
    float sum = 0;
    // Only the entries that have a site tile count; a list longer or shorter than the tiles stays in bounds.
    const std::size_t count = std::min(tiles.size(), tileWork.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (tileWork[i].tile != nullptr) {
            sum += MeasureTile(tileWork[i]) * tileWork[i].weight;
        }
    }
    // Measuring has this side effect: the markers are refreshed from the raw sum, before the
    // threshold is applied.
    UpdateMarkers(sum);
    return sum;
}

float GroundWorkObjective::CompletionOf(float sum, float threshold) {
    if (threshold == 0) {
        return 0;
    }
    // The threshold is the point that counts as whole: with 0.9, a sum of 0.45 gives 0.5, and 0.9
    // or more gives 1.
    return std::clamp(Mathf::InverseLerp(0.0f, threshold, sum), 0.0f, 1.0f);
}

float GroundWorkObjective::EvaluateCompletion() {
    return CompletionOf(MeasureSum(), completionThreshold);
}

void GroundWorkObjective::UpdateMarkers(float sum) {
    // The comparison is with the sum of the last refresh, not the last call, so small steps add
    // up: from 0.5, sums of 0.5004 and 0.5008 do nothing and 0.5012 refreshes.
    if (pointMarkers.empty() || std::fabs(sum - lastMarkerValue) <= kMarkerRefreshStep) {
        return;
    }
    for (const Ref<GroundMarkStrip>& marker : pointMarkers) {
        if (marker) {
            marker->CheckGround();
        }
    }
    lastMarkerValue = sum;
}

void GroundWorkObjective::DestroyMarkers() {
    MissionMarkers::DestroyAll(pointMarkers);
}

void GroundWorkObjective::ApplyTargets(EndKind kind) {
    // A stage ended before this objective ran (or without its site) leaves the ground as it is.
    if (kind == EndKind::MissionAborted || !ordersPlaced) {
        return;
    }
    const std::vector<GroundTile*> tiles = GetTiles();
    for (std::size_t i = 0; i < tileWork.size(); ++i) {
        TileWorkEntry& entry = tileWork[i];
        // A tile that was missing at activation gets a second chance here, if the site has it by
        // now.
        if (entry.tile == nullptr && i < tiles.size()) {
            entry.tile = tiles[i];
        }
        if (entry.tile == nullptr) {
            continue;
        }
        // The order is placed again first, so that the area exists, stands on the tile's present
        // stack and holds the current targets before they are written.
        PlaceOrder(entry, 0.0f);
        entry.weight = static_cast<float>(entry.targetCells.size());
        GroundTile& tile = *entry.tile;
        GroundWorkArea& area = *entry.area;
        const std::int32_t workKind = GetWorkKind();
        // Height orders write the target surface; flag orders write cell flags. The relief flag
        // also sets kCellChanged and roughens the cells, while another flag, such as the marking
        // goal's 2, is written as it is.
        if (workKind == kFill || workKind == kCut || workKind == kLevel) {
            area.ApplyWorkTargets();
        } else if (workKind == kSetFlag) {
            const std::uint16_t flag = static_cast<std::uint16_t>(GetWorkParameter());
            area.SetWorkAreaFlags(GetWorkParameter() == kReliefFlag ? flag | kCellChanged : flag);
            if (GetWorkParameter() == kReliefFlag) {
                area.RoughenWorkArea();
            }
        }
        tile.GetTopTile().MarkMeshDirty();
    }
}

// The work orders stay on the tiles here; OnStop takes them off. Only one of the two writes the
// targets, depending on applyOnEnd.
void GroundWorkObjective::OnEnd(EndKind kind) {
    DestroyMarkers();
    if (applyOnEnd) {
        ApplyTargets(kind);
    }
    SetToolTarget(false);
}

void GroundWorkObjective::OnStop(EndKind kind) {
    if (kind == EndKind::StageRestarted || kind == EndKind::ObjectiveCancelled) {
        DestroyMarkers();
    }
    if (!applyOnEnd) {
        // This must come before ClearOrders, which drops ordersPlaced and the tiles; after it
        // ApplyTargets would return without writing.
        ApplyTargets(kind);
    }
    SetToolTarget(false);
    ClearOrders();
}

void GroundWorkObjective::OnMissionEnd(EndKind kind) {
    if (kind == EndKind::MissionAborted) {
        DestroyMarkers();
        SetToolTarget(false);
        ClearOrders();
    }
}

void GroundWorkObjective::ClearOrders() {
    // The flag falls with the orders, so a later ApplyTargets writes nothing. With their tile
    // pointers gone, the entries also drop out of MeasureSum.
    ordersPlaced = false;
    for (TileWorkEntry& entry : tileWork) {
        if (entry.tile != nullptr && entry.area) {
            entry.tile->RemoveWorkArea(*entry.area);
        }
        entry.area.reset();
        entry.tile = nullptr;
    }
}

void GroundWorkObjective::OnDestroy() {
    for (TileWorkEntry& entry : tileWork) {
        // The area is taken off through its own root, and the entry's tile pointer is not used; an
        // area that is on no stack has nothing to leave.
        if (entry.area && entry.area->GetRoot() != nullptr) {
            entry.area->GetRoot()->RemoveWorkArea(*entry.area);
        }
        entry.area.reset();
    }
}

std::shared_ptr<ObjectiveState> GroundWorkObjective::MakeState(std::shared_ptr<ObjectiveState> record) {
    // A record of the right type is filled again, so its old progress is cleared below; any other
    // record, or none, is replaced by a new state.
    auto state = std::dynamic_pointer_cast<GroundWorkState>(record);
    if (!state) {
        state = std::make_shared<GroundWorkState>();
    }
    MissionObjective::MakeState(state);
    state->tileProgress.clear();
    for (const TileWorkEntry& entry : tileWork) {
        if (entry.tile != nullptr) {
            // The order's own progress is saved, not MeasureTile, because it is what PlaceOrder
            // takes as the start; a fill of the wrong material measures 0 but keeps its progress.
            state->tileProgress.push_back(entry.area ? entry.area->GetWorkProgress() : 0.0f);
        }
    }
    return state;
}

void GroundWorkObjective::ShowInformation() {
    PopupManager::ShowMessageWithButton(GetHeading(), GetTitle(), {this, &GroundWorkObjective::ShowTarget},
                                        Localization::GetText(text::kOk));
}

void GroundWorkObjective::ShowTarget() {
    // Without a highlight view the request passes without effect.
    if (const Ref<HighlightView> view = HighlightView::Instance()) {
        view->ShowMissionTargetHighlight();
    }
}

} // namespace sitework
