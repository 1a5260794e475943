// The tile file: one gzip stream of layer records from the root upward. A record is the layer's ground type byte and
// six bytes for each cell in index order: the two height bytes, the two slope codes and the flags, little-endian.
#include "data/save/save_generation.h"
#include "data/streams/gzip.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_reader.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/tiles/load_bed.h"

#include <filesystem>
#include <system_error>

namespace sitework {

namespace {

constexpr std::size_t kCellRecordSize = 6;
/// The game saves quickly; the baked defaults are packed as small as they go.
constexpr int kSaveCompressionLevel = 1;
constexpr int kDefaultDataCompressionLevel = 9;
/// The ground types that a layer whose record could not be read is given.
constexpr std::uint8_t kFailedWorldType = 1;
constexpr std::uint8_t kFailedBedRootType = 0;
constexpr std::uint8_t kFailedBedLayerType = 2;

void AppendCell(const GroundCell& cell, std::vector<std::uint8_t>& output) {
    std::array<std::uint8_t, 2> flags{};
    GroundTile::WriteInt16(static_cast<std::int16_t>(cell.flags), flags);
    output.insert(output.end(), {HeightBytes::High(cell.height), HeightBytes::Low(cell.height), cell.normalX,
                                 cell.normalZ, flags[0], flags[1]});
}

bool WritePacked(const std::filesystem::path& path, const std::vector<std::uint8_t>& content, int level) {
    try {
        // Written beside the old file and then renamed over it: a crash mid-write keeps the dug ground.
        SaveGeneration::WriteFile(path, Gzip::Compress(content, level));
        return true;
    } catch (const std::exception& error) {
        Log::Error("The ground could not be saved to {}: {}", path.string(), error.what());
        return false;
    }
}

} // namespace

bool GroundTile::WriteInt16(std::int16_t value, std::span<std::uint8_t, 2> bytes) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    return true;
}

void GroundTile::FillBuffer(std::vector<std::uint8_t>& output) const {
    output.reserve(output.size() + 1 + cells.size() * kCellRecordSize);
    output.push_back(groundType);
    for (const GroundCell& cell : cells) {
        AppendCell(cell, output);
    }
}

std::vector<std::uint8_t> GroundTile::EncodeStack() const {
    std::vector<std::uint8_t> content;
    FillBuffer(content);
    if (child) {
        SaveLayers(*child, content);
    }
    return content;
}

void GroundTile::SaveLayers(const GroundTile& layer, std::vector<std::uint8_t>& output) {
    for (const GroundTile* current = &layer; current != nullptr; current = current->child.get()) {
        current->FillBuffer(output);
    }
}

bool GroundTile::Save(bool useBackup) {
    if (isDelta) {
        Log::Warning("{} is not the root of its stack and is not saved on its own", ToString());
        return false;
    }
    std::filesystem::path path;
    if (isAttached) {
        path = container->SavePath();
    } else if (data->table != nullptr) {
        path = data->table->GetTileSavePath(tileX, tileZ);
    } else {
        Log::Error("{} belongs to no ground table and has nowhere to be saved", ToString());
        return false;
    }
    if (path.empty()) {
        Log::Warning("{} is not saved: no save slot is in use", ToString());
        return false;
    }
    if (useBackup) {
        path += GroundTileTable::kBackupSuffix;
    }
    return WritePacked(path, EncodeStack(), kSaveCompressionLevel);
}

bool GroundTile::ExportDefaultData(const std::filesystem::path& path) const {
    if (isDelta) {
        Log::Warning("{} is not the root of its stack and is not exported", ToString());
        return false;
    }
    std::vector<std::uint8_t> content;
    FillBuffer(content);
    return WritePacked(path, content, kDefaultDataCompressionLevel);
}

std::uint8_t GroundTile::FailedGroundType() const {
    if (!isAttached) {
        return kFailedWorldType;
    }
    return isRoot ? kFailedBedRootType : kFailedBedLayerType;
}

bool GroundTile::ReadCells() {
    try {
        if (reader == nullptr) {
            return false;
        }
        std::vector<std::uint8_t> buffer(cells.size() * kCellRecordSize);
        const auto readRecord = [&] {
            if (isRoot) {
                std::uint8_t type = 0;
                if (!reader->ReadByte(type)) {
                    return false;
                }
                groundType = type;
            }
            return reader->Read(buffer) == buffer.size();
        };
        if (!readRecord()) {
            Log::Error("The ground data of {} ends inside its cells", ToString());
            if (!isAttached || !isRoot) {
                return false;
            }
            // A load bed's saved file is dropped, and the bed tries its built-in data.
            CloseReader();
            std::error_code ignored;
            std::filesystem::remove(container->SavePath(), ignored);
            ownedReader = OpenContainerReader();
            reader = ownedReader.get();
            if (reader == nullptr) {
                return false;
            }
            if (!readRecord()) {
                Log::Error("The built-in ground data of {} ends inside its cells as well", ToString());
                return false;
            }
        }
        totalHeight = 0.0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::uint8_t* record = &buffer[i * kCellRecordSize];
            GroundCell& cell = cells[i];
            cell.height = HeightBytes::Decode(record[0], record[1]);
            cell.normalX = record[2];
            cell.normalZ = record[3];
            cell.flags = static_cast<std::uint16_t>(record[4] | (record[5] << 8));
            totalHeight += cell.height;
        }
        UpdateAllPixels();
        MarkMeshDirty();
        MarkTextureDirty();
        return true;
    } catch (const std::exception& error) {
        groundType = FailedGroundType();
        Log::Error("Reading the ground data of {} failed: {}", ToString(), error.what());
        return false;
    }
}

bool GroundTile::ReadChildLayer() {
    try {
        if (reader == nullptr) {
            return false;
        }
        std::uint8_t type = 0;
        if (!reader->ReadByte(type)) {
            return true; // the stack is complete
        }
        child = CreateTileObject();
        hasChild = true;
        return child->Init({.cells = {cellsX, cellsZ},
                            .tileIndex = {tileX, tileZ},
                            .rotation = data->rotation,
                            .groundType = type,
                            .skipParentCopy = false,
                            .parent = this,
                            .reader = reader,
                            .sizeX = sizeX,
                            .sizeZ = sizeZ,
                            .baseHeight = 0.0f,
                            .container = container,
                            .table = data->table});
    } catch (const std::exception& error) {
        groundType = FailedGroundType();
        Log::Error("Reading the ground layer above {} failed: {}", ToString(), error.what());
        return false;
    }
}

std::unique_ptr<GroundTileReader> GroundTile::OpenContainerReader() {
    const std::filesystem::path savePath = container->SavePath();
    try {
        if (FileStore::FileExists(savePath)) {
            return GroundTileReader::Open(savePath);
        }
    } catch (const std::exception& error) {
        Log::Error("The saved load of {} is damaged ({}); its built-in data is used", ToString(), error.what());
    }
    const std::filesystem::path defaultPath = FileStore::StreamingAssetsPath() / container->DefaultDataName();
    try {
        if (FileStore::FileExists(defaultPath)) {
            return GroundTileReader::Open(defaultPath);
        }
    } catch (const std::exception& error) {
        Log::Error("The built-in load of {} is damaged: {}", ToString(), error.what());
        return nullptr;
    }
    Log::Info("{} has neither a saved load nor built-in data; it starts empty", ToString());
    return nullptr;
}

void GroundTile::CloseReader() {
    reader = nullptr;
    ownedReader.reset();
}

} // namespace sitework
