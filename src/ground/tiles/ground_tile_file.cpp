// The tile file: one gzip stream of layer records from the root upward. A record is the layer's ground type byte and
// six bytes for each cell in index order: the two height bytes, the two slope codes and the flags, little-endian.
#include "ground/tiles/ground_tile_file.h"

#include "data/save/save_generation.h"
#include "data/streams/gzip.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_reader.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/tiles/load_bed.h"

#include <filesystem>
#include <system_error>

namespace sitework {

namespace {

/// The game saves quickly.
constexpr int kSaveCompressionLevel = 1;
/// The ground types that a layer whose record could not be read is given.
constexpr std::uint8_t kFailedWorldType = 1;
constexpr std::uint8_t kFailedBedRootType = 0;
constexpr std::uint8_t kFailedBedLayerType = 2;

// Compression and file writing both sit inside the try, so a standard exception from either is
// logged and turned into false; callers learn of a failure through the return value and not
// through a throw.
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

// Appends and does not clear, so that the layers of a stack can follow one another in one buffer.
// A layer of 100 cells adds 1 + 100 * 6 = 601 bytes.
void GroundTileFile::FillBuffer(const GroundTile& tile, std::vector<std::uint8_t>& output) {
    // The bytes already in the buffer are counted in, because reserve takes a total capacity and
    // not an amount to add.
    output.reserve(output.size() + 1 + tile.cells.size() * kCellRecordSize);
    output.push_back(tile.groundType);
    for (const GroundCell& cell : tile.cells) {
        AppendCell(cell, output);
    }
}

// The root goes first and its layers follow from the bottom up, with no layer count written.
// ReadCells and ReadChildLayer depend on exactly this order and take the end of the data as the
// end of the stack.
std::vector<std::uint8_t> GroundTileFile::EncodeStack(const GroundTile& tile) {
    std::vector<std::uint8_t> content;
    FillBuffer(tile, content);
    if (tile.child) {
        SaveLayers(*tile.child, content);
    }
    return content;
}

// Follows the child pointers in a loop instead of recursing; the pointers are borrowed, each layer
// stays owned by the one below it.
void GroundTileFile::SaveLayers(const GroundTile& layer, std::vector<std::uint8_t>& output) {
    for (const GroundTile* current = &layer; current != nullptr; current = current->child.get()) {
        FillBuffer(*current, output);
    }
}

// A load bed names its own file, while a world tile's path comes from the table by tile index. A
// tile with neither has no place to go and is refused.
bool GroundTileFile::Save(GroundTile& tile, bool useBackup) {
    if (tile.isDelta) {
        Log::Warning("{} is not the root of its stack and is not saved on its own", tile.ToString());
        return false;
    }
    std::filesystem::path path;
    if (tile.isAttached) {
        path = tile.container->SavePath();
    } else if (tile.data->table != nullptr) {
        path = tile.data->table->GetTileSavePath(tile.tileX, tile.tileZ);
    } else {
        Log::Error("{} belongs to no ground table and has nowhere to be saved", tile.ToString());
        return false;
    }
    // Tested before the backup suffix is added, since a path made of the suffix alone would no
    // longer be empty and would pass.
    if (path.empty()) {
        Log::Warning("{} is not saved: no save slot is in use", tile.ToString());
        return false;
    }
    if (useBackup) {
        // Here += joins the text onto the file name; /= would have made the suffix a file inside a
        // directory of that name.
        path += GroundTileTable::kBackupSuffix;
    }
    return WritePacked(path, tile.EncodeStack(), kSaveCompressionLevel);
}

bool GroundTileFile::ExportDefaultData(const GroundTile& tile, const std::filesystem::path& path) {
    if (tile.isDelta) {
        Log::Warning("{} is not the root of its stack and is not exported", tile.ToString());
        return false;
    }
    std::vector<std::uint8_t> content;
    // FillBuffer is used here and not EncodeStack, so the file holds the root's record alone:
    // delta layers above the root are left out of the default data.
    FillBuffer(tile, content);
    return WritePacked(path, content, kDefaultDataCompressionLevel);
}

// World tiles get one type whatever their place in the stack; for load beds the root and the
// layers above it differ.
std::uint8_t GroundTileFile::FailedGroundType(const GroundTile& tile) {
    if (!tile.isAttached) {
        return kFailedWorldType;
    }
    return tile.isRoot ? kFailedBedRootType : kFailedBedLayerType;
}

// Takes this layer's record from the reader's current position. The reader is shared by the whole
// stack, so a layer's cells have to be read before ReadChildLayer looks for the next one. The
// cells are filled only after the whole record has arrived, so a short stream leaves them as they
// were.
bool GroundTileFile::ReadCells(GroundTile& tile) {
    try {
        if (tile.reader == nullptr) {
            return false;
        }
        std::vector<std::uint8_t> buffer(tile.cells.size() * kCellRecordSize);
        const auto readRecord = [&] {
            // Only a root reads its type byte here. For a layer above, ReadChildLayer has already
            // taken that byte and handed it to Init; reading it again would shift the cell data by
            // one byte.
            if (tile.isRoot) {
                std::uint8_t type = 0;
                if (!tile.reader->ReadByte(type)) {
                    return false;
                }
                tile.groundType = type;
            }
            // Read returns what was left when the stream is short: 100 cells need 600 bytes, and a
            // count of 599 makes the record fail.
            return tile.reader->Read(buffer) == buffer.size();
        };
        if (!readRecord()) {
            Log::Error("The ground tile.data of {} ends inside its tile.cells", tile.ToString());
            // Only the root of a load bed has a second source to turn to. A world tile stops here,
            // and so does a delta layer, whose lower layers were already taken from this stream.
            if (!tile.isAttached || !tile.isRoot) {
                return false;
            }
            // A load bed's saved file is dropped, and the bed tries its built-in data.
            CloseReader(tile);
            // The overload with an error code keeps a failed removal from throwing, which would
            // skip the attempt with the built-in data.
            std::error_code ignored;
            // The removal has to come before the reopening, because OpenContainerReader prefers
            // the saved file for as long as it exists.
            std::filesystem::remove(tile.container->SavePath(), ignored);
            tile.ownedReader = OpenContainerReader(tile);
            // The raw pointer is what the reading code uses, while ownedReader keeps the object
            // alive; the two must be changed together.
            tile.reader = tile.ownedReader.get();
            if (tile.reader == nullptr) {
                return false;
            }
            // The lambda looks up tile.reader when it is called, so this second call reads from
            // the start of the new stream, type byte included.
            if (!readRecord()) {
                Log::Error("The built-in ground tile.data of {} ends inside its tile.cells as well", tile.ToString());
                return false;
            }
        }
        // The sum is rebuilt along with the cells, so it starts from zero and does not add to an
        // earlier total.
        tile.totalHeight = 0.0;
        for (std::size_t i = 0; i < tile.cells.size(); ++i) {
            const std::uint8_t* record = &buffer[i * kCellRecordSize];
            GroundCell& cell = tile.cells[i];
            cell.height = HeightBytes::Decode(record[0], record[1]);
            cell.normalX = record[2];
            cell.normalZ = record[3];
            // Low byte first, the reverse of the height bytes: 0x34 followed by 0x12 gives 0x1234.
            cell.flags = static_cast<std::uint16_t>(record[4] | (record[5] << 8));
            tile.totalHeight += cell.height;
        }
        // The loop writes the cell fields directly, so the picture, the mesh and the texture have
        // to be told of the change here.
        tile.UpdateAllPixels();
        tile.MarkMeshDirty();
        tile.MarkTextureDirty();
        return true;
    } catch (const std::exception& error) {
        tile.groundType = FailedGroundType(tile);
        Log::Error("Reading the ground tile.data of {} failed: {}", tile.ToString(), error.what());
        return false;
    }
}

// The type byte doubles as the sign that another layer follows. Running out of data at this point
// is the normal end of a stack and counts as success; false means that there was no reader or that
// the layer could not be set up.
bool GroundTileFile::ReadChildLayer(GroundTile& tile) {
    try {
        if (tile.reader == nullptr) {
            return false;
        }
        std::uint8_t type = 0;
        if (!tile.reader->ReadByte(type)) {
            return true; // the stack is complete
        }
        tile.child = GroundTile::CreateTileObject();
        tile.hasChild = true;
        // The child borrows the same reader, which now stands just past the type byte, at the
        // child's first cell. It takes over this layer's size, tile index, container and table.
        return tile.child->Init({.cells = {tile.cellsX, tile.cellsZ},
                                 .tileIndex = {tile.tileX, tile.tileZ},
                                 .rotation = tile.data->rotation,
                                 .groundType = type,
                                 .skipParentCopy = false,
                                 .parent = &tile,
                                 .reader = tile.reader,
                                 .sizeX = tile.sizeX,
                                 .sizeZ = tile.sizeZ,
                                 .baseHeight = 0.0f,
                                 .container = tile.container,
                                 .table = tile.data->table});
    } catch (const std::exception& error) {
        tile.groundType = FailedGroundType(tile);
        Log::Error("Reading the ground layer above {} failed: {}", tile.ToString(), error.what());
        return false;
    }
}

// The caller owns the result. Null covers two cases: neither file exists, or the built-in one
// could not be opened.
std::unique_ptr<GroundTileReader> GroundTileFile::OpenContainerReader(GroundTile& tile) {
    const std::filesystem::path savePath = tile.container->SavePath();
    // The two files have separate try blocks, so a damaged saved file falls through to the
    // built-in data, whereas a damaged built-in file has nothing behind it and ends in null.
    try {
        if (FileStore::FileExists(savePath)) {
            return GroundTileReader::Open(savePath);
        }
    } catch (const std::exception& error) {
        Log::Error("The saved load of {} is damaged ({}); its built-in tile.data is used", tile.ToString(),
                   error.what());
    }
    const std::filesystem::path defaultPath = FileStore::StreamingAssetsPath() / tile.container->DefaultDataName();
    try {
        if (FileStore::FileExists(defaultPath)) {
            return GroundTileReader::Open(defaultPath);
        }
    } catch (const std::exception& error) {
        Log::Error("The built-in load of {} is damaged: {}", tile.ToString(), error.what());
        return nullptr;
    }
    Log::Info("{} has neither a saved load nor built-in tile.data; it starts empty", tile.ToString());
    return nullptr;
}

// The borrowed pointer is cleared before its owner frees the reader, so it does not dangle. On a
// layer that owns no reader the reset does nothing.
void GroundTileFile::CloseReader(GroundTile& tile) {
    tile.reader = nullptr;
    tile.ownedReader.reset();
}

} // namespace sitework
