// The part of a machine that carries loose material, such as a tipping body.
#include "ground/containers/material_container.h"

#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "ground/pouring/particle_transfer.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

constexpr std::string_view kFileSeparator = "_";
constexpr std::string_view kFileExtension = ".bed";
/// The built-in loads of beds, among the streaming assets.
constexpr std::string_view kDefaultFolder = "beds/";

} // namespace

MaterialContainer::MaterialContainer() = default;

// Defined here, where `GroundTile` is a complete type: the header only declares it, and the
// `unique_ptr` needs the whole type to delete it.
MaterialContainer::~MaterialContainer() = default;

int MaterialContainer::MachineId() const {
    // The owner is known from the start of the machine's initialisation, before this bed reads its saved load: the
    // load is read under the same name that it is saved under.
    const Ref<Machine> owner = GetMachineRef();
    const Ref<MachineRecord> record = owner ? owner->GetRecord() : Ref<MachineRecord>();
    return record ? record->id : 0;
}

std::string MaterialContainer::GetDisplayName() const {
    return fmt::format("machine {} {}", MachineId(), containerName);
}

// Machine 12 with a container named "Body" gives "12_Body.bed" in the current slot's folder. Two
// containers on one machine need different names, or they would share a file.
std::filesystem::path MaterialContainer::SavePath() const {
    return SaveSlotManager::GetCurrentSlotFolderPath() /
           fmt::format("{}{}{}{}", MachineId(), kFileSeparator, containerName, kFileExtension);
}

std::string MaterialContainer::DefaultDataName() const {
    return fmt::format("{}{}{}{}{}", kDefaultFolder, MachineId(), kFileSeparator, containerName, kFileExtension);
}

Vector3 MaterialContainer::WorldPosition() const {
    return GetTransform().Position();
}

Quaternion MaterialContainer::WorldRotation() const {
    return GetTransform().Rotation();
}

LoadBedWalls MaterialContainer::Walls() const {
    return {profileRowStart, profileRowEnd, profileColumnStart, profileColumnEnd, profileCentre};
}

void MaterialContainer::OnInitialize() {
    // One deadline for each stream. At 0 it has already passed, so no stream pours before a loaded
    // column has been seen.
    emitterDeadlines.assign(spillEmitters.size(), 0.0f);
    GroundTileTable& table = GroundTileManager::Table();
    tile = GroundTile::CreateTileObject();
    GroundTileSetup setup;
    setup.cells = {cellCount.col, cellCount.row};
    setup.tileIndex = GroundTile::kAttachedTileIndex;
    setup.sizeX = maxCorner.x - minCorner.x;
    setup.sizeZ = maxCorner.z - minCorner.z;
    setup.container = this;
    setup.table = &table;
    tile->Init(setup); // a bed's stack reads its saved load from the body's files, when there are any
    table.RegisterAttachedTile(*tile);
    volumeUnit = tile->cellSizeX * tile->cellSizeZ / 3.0f;
    for (const Ref<ParticleTransfer>& emitter : spillEmitters) {
        if (emitter) {
            emitter->Bind(*this);
        }
    }
    tile->SetContainerTargets();
}

void MaterialContainer::OnDestroy() {
    // There is no tile when the body was never initialised. The table lets go of the tile before
    // it is destroyed, so it keeps no reference to one that is gone.
    if (tile) {
        GroundTileManager::Table().UnregisterAttachedTile(*tile);
        tile->Destroy(true);
        tile.reset();
    }
    MachineComponent::OnDestroy();
}

// ---- What it holds --------------------------------------------------------------------------------------------------

double MaterialContainer::GetVolume() const {
    if (!tile) {
        return 0;
    }
    const GroundTile& top = tile->GetTopTile();
    // When the floor layer is itself the top, nothing lies on it and the body is empty. Otherwise
    // the summed heights times the area of one cell give the volume.
    return &top == tile.get() ? 0.0 : top.GetTotalHeight() * top.GetCellArea();
}

int MaterialContainer::GetLoadState() const {
    if (!tile) {
        return 0;
    }
    const GroundTile& top = tile->GetTopTile();
    return &top == tile.get() ? 0 : top.GetGroundType();
}

float MaterialContainer::GetFillRatio() const {
    // A capacity of 0 counts as empty instead of dividing by it. The ratio is not clamped: 30 in a
    // body for 25 gives 1.2.
    return capacity > 0 ? static_cast<float>(GetVolume() / capacity) : 0.0f;
}

bool MaterialContainer::AcceptsMaterial(std::uint8_t material) const {
    const bool listed =
        std::find(acceptedMaterials.begin(), acceptedMaterials.end(), material) != acceptedMaterials.end();
    const int held = GetLoadState();
    // A body holds one material at a time: once it is loaded, another listed material is refused
    // until the body is empty.
    return listed && (held == 0 || held == material);
}

void MaterialContainer::AddMaterial(double volume) {
    if (!tile || volume <= 0) {
        return;
    }
    int material = GetLoadState();
    if (material == 0) {
        if (acceptedMaterials.empty()) {
            Log::Warning(*this, "The load bed of {} accepts no material, so nothing was added", GetDisplayName());
            RefreshIndicator();
            return;
        }
        material = acceptedMaterials.front();
    }
    tile->FillContainer(material, volume);
    RefreshIndicator();
}

// `volume` must be negative; 0 or more takes nothing. The volume is turned into a sum of cell
// heights: -0.5 with cells of 0.25 square metres means 2 metres of height to find, cell after
// cell, until that is met or the rectangle ends.
double MaterialContainer::RemoveMaterial(double volume) {
    if (!tile || &tile->GetTopTile() == tile.get() || volume >= 0) {
        RefreshIndicator();
        return 0;
    }
    GroundTile& top = tile->GetTopTile();
    const double cellArea = top.GetCellArea();
    double missing = -volume / cellArea;
    double removed = 0;
    const int firstRow = std::min(dumpFrom.row, dumpTo.row);
    const int lastRow = std::max(dumpFrom.row, dumpTo.row);
    // Rows run from the lower to the higher, but columns run from `dumpFrom` towards `dumpTo`,
    // whichever is greater. The default corners (0, 0) and (10, 2) cover 11 columns in 3 rows.
    const int step = dumpTo.col >= dumpFrom.col ? 1 : -1;
    for (int row = firstRow; row <= lastRow && missing > 0; ++row) {
        for (int col = dumpFrom.col; missing > 0; col += step) {
            // Corners come from content and may lie outside the layer; such cells are passed over.
            if (col >= 0 && col < top.cellsX && row >= 0 && row < top.cellsZ) {
                const float taken = top.RemoveOwnHeight(col, row, -static_cast<float>(missing));
                // What this cell gave comes off the amount still sought, so the next cell is asked
                // only for the rest.
                missing -= taken;
                removed += taken;
            }
            // Tested after the cell's turn, so that the last column is included. The step leads
            // towards `dumpTo.col`, so equality is sure to be met.
            if (col == dumpTo.col) {
                break;
            }
        }
    }
    RefreshIndicator();
    const double removedVolume = removed * cellArea;
    tile->ScrollGroundTexture(static_cast<float>(removedVolume) * Time::DeltaTime() * flowTextureSpeed);
    return removedVolume;
}

// The sign of the difference picks the way: from 10 to 7 calls `RemoveMaterial(-3)`. Removal
// reaches only the dumping rectangle, so the body can end up holding more than was asked for.
void MaterialContainer::SetVolume(double volume) {
    const double current = GetVolume();
    if (volume >= current) {
        AddMaterial(volume - current);
    } else {
        RemoveMaterial(volume - current);
    }
}

void MaterialContainer::SetFillRatio(float ratio) {
    const float current = GetFillRatio();
    if (ratio > current) {
        // The difference in ratio becomes a volume: with a capacity of 25, going from 0.4 to 0.6
        // adds about 5.
        AddMaterial(static_cast<double>(capacity) * (ratio - current));
    } else {
        RemoveMaterial(static_cast<double>(capacity) * (ratio - current));
    }
}

void MaterialContainer::Clear(bool refreshIndicator) {
    if (tile && &tile->GetTopTile() != tile.get()) {
        tile->ResetToBase(true);
        if (refreshIndicator) {
            RefreshIndicator();
        }
    }
    drainBlocked = false;
    // Also done when the body is already empty, since an earlier save may have left a file whose
    // load would be read at the next start.
    GroundTileTable::DeleteFileIfExists(SavePath());
}

void MaterialContainer::RefreshIndicator() {
    if (!GameFlags::IsInGame()) {
        return;
    }
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowWorldIndicator(*this, GetTransform());
    }
}

void MaterialContainer::WriteSaveState() {
    MachineComponent::WriteSaveState();
    if (tile) {
        tile->Save(false);
    }
}

// ---- Each frame -----------------------------------------------------------------------------------------------------

float MaterialContainer::TipAngle() const {
    // The sign is dropped, so a joint may tip the body either way. Without a joint the angle stays
    // 0.
    return tipPart ? std::abs(tipPart->GetCurrentAngle()) : 0.0f;
}

void MaterialContainer::OnMachineUpdate() {
    if (!tile) {
        return;
    }
    const float now = Time::Now();
    const float angle = TipAngle();
    lowered = angle < tipAngleLimit;
    if (lowered) {
        drainBlocked = false;
    }
    // Measured from the angle of the last reshape, not of the last frame, so slow tipping adds up:
    // at 0.3 degrees a frame, the third frame reaches 0.9 and reshapes. `TiltDegrees` reports this
    // stored angle, which can therefore lag a little behind the joint.
    if (std::abs(angle - lastAngle) > kReshapeAngle) {
        drainBlocked = false;
        tile->MarkContainerDirty(); // the riding stack slides again
        lastAngle = angle;
    }
    GroundTile& top = tile->GetTopTile();
    const bool holdsMaterial = &top != tile.get();
    const auto emitters = static_cast<int>(spillEmitters.size());
    if (!lowered && holdsMaterial && emitters > 0) {
        const int firstCol = std::min(dumpFrom.col, dumpTo.col);
        const int lastCol = std::max(dumpFrom.col, dumpTo.col);
        // Columns are shared out evenly among the streams: 16 columns and 2 streams give groups of
        // 7, so columns 0 to 6 feed stream 0 and 7 to 13 feed stream 1. Column 14 would give
        // stream 2, which the test below turns away. With too few columns the width is 0 and
        // stream 0 serves them all.
        const int groupWidth = (top.cellsX - 2) / emitters;
        // The dumping edge is row 0: a column with material there feeds the stream in front of it.
        for (int col = firstCol; col < lastCol && col < top.cellsX; ++col) {
            if (top.GetOwnHeight(col, 0) <= 0) {
                continue;
            }
            const int emitter = groupWidth > 0 ? col / groupWidth : 0;
            if (emitter < emitters) {
                // Renewed in each frame that finds material here, so a short gap in the sliding
                // load does not interrupt the stream: material last seen at 10.0 keeps it on until
                // 10.7.
                emitterDeadlines[static_cast<std::size_t>(emitter)] = now + kEmitterHold;
            }
        }
    }
    if (emitters > 0 && spillEmitters.front()) {
        const Vector3 first = spillEmitters.front()->GetTransform().Position();
        // The first stream stands for the whole edge. With an offset of -0.1, a stream at height
        // 1.0 counts as grounded once the ground reaches 0.9, and `IsDrainBlocked` then holds the
        // load.
        spillGrounded = GroundTileManager::Table().GetGroundHeight(first) >= first.y + groundOffset;
    }
    for (int i = 0; i < emitters; ++i) {
        if (const Ref<ParticleTransfer>& emitter = spillEmitters[static_cast<std::size_t>(i)]) {
            // Runs for a lowered body too, so that its streams end when their deadlines pass. An
            // empty body stops them at once, without waiting for the deadline.
            emitter->SetPouring(now < emitterDeadlines[static_cast<std::size_t>(i)] && holdsMaterial);
        }
    }
}

// Lists the settings that content gives a body. State that changes in play, such as `lowered`,
// `drainBlocked` and `lastAngle`, is not among them; the load goes through the tile's own save.
void MaterialContainer::DescribeFields(FieldTable<MaterialContainer>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("containerName", &MaterialContainer::containerName);
    fields.Add("acceptedMaterials", &MaterialContainer::acceptedMaterials);
    fields.Add("tipPart", &MaterialContainer::tipPart);
    fields.Add("spillEmitters", &MaterialContainer::spillEmitters);
    fields.Add("capacity", &MaterialContainer::capacity);
    fields.Add("tipAngleLimit", &MaterialContainer::tipAngleLimit);
    fields.Add("dumpFrom", &MaterialContainer::dumpFrom);
    fields.Add("dumpTo", &MaterialContainer::dumpTo);
    fields.Add("profileRowStart", &MaterialContainer::profileRowStart);
    fields.Add("profileRowEnd", &MaterialContainer::profileRowEnd);
    fields.Add("profileColumnStart", &MaterialContainer::profileColumnStart);
    fields.Add("profileColumnEnd", &MaterialContainer::profileColumnEnd);
    fields.Add("profileCentre", &MaterialContainer::profileCentre);
    fields.Add("slideFactor", &MaterialContainer::slideFactor);
    fields.Add("flowTextureSpeed", &MaterialContainer::flowTextureSpeed);
    fields.Add("groundOffset", &MaterialContainer::groundOffset);
    fields.Add("minCorner", &MaterialContainer::minCorner);
    fields.Add("maxCorner", &MaterialContainer::maxCorner);
    fields.Add("cellCount", &MaterialContainer::cellCount);
}

SITEWORK_MACHINE_PART(MaterialContainer);

} // namespace sitework
