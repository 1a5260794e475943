// What one cell of the world holds besides its ground: scenery effects, collider boxes, pooled props and effects, its
// ambience, its placed sounds, its renderers' bounds and the camera's blocks.
#include "world/streaming/world_tile_asset.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/asset_loader.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

namespace sitework {
namespace {

// Turns the contents of one world cell into bytes and back, and compares two such contents. The
// loader registered for `.cell` files calls ReadTileFile, which reads the whole file and lets
// FromBytes build the asset. ToBytes and FromBytes must walk the same fields in the same order,
// since nothing in the bytes names a field. Each optional part is led by a flag, so a missing part
// and an empty one stay apart. Parts that a file's version does not have are left unset.
constexpr std::string_view kMagic = "SWTL";
/// A count above this is a damaged file, not a cell.
constexpr std::size_t kMaxRecords = 100'000;

// Record types take the other side either by reference or by pointer. The `requires` test picks
// the form that compiles, so ListsEqual can serve both.
template <class Record>
bool RecordsEqual(const Record& a, const Record& b) {
    if constexpr (requires { a.Equals(b); }) {
        return a.Equals(b);
    } else {
        return a.Equals(&b);
    }
}

// A missing list matches whatever the other side has, so this is no strict equality: lists A and B
// can differ while both match an unset one. Do not use it to group or sort assets.
template <class Record>
bool ListsEqual(const std::optional<std::vector<Record>>& a, const std::optional<std::vector<Record>>& b) {
    if (!a || !b) {
        return true;
    }
    if (a->size() != b->size()) {
        return false;
    }
    // Records are compared position by position, so the same records in another order count as a
    // difference.
    for (std::size_t i = 0; i < a->size(); ++i) {
        if (!RecordsEqual((*a)[i], (*b)[i])) {
            return false;
        }
    }
    return true;
}

// An unset list takes only the false flag. An empty one takes a true flag and a count of 0, and
// ReadList gives it back as an empty list, not as unset.
template <class Record>
void WriteList(BinaryWriter& writer, const std::optional<std::vector<Record>>& list) {
    writer.WriteBoolean(list.has_value());
    if (list) {
        writer.WriteUInt32(static_cast<std::uint32_t>(list->size()));
        for (const Record& record : *list) {
            record.Write(writer);
        }
    }
}

template <class Record>
std::optional<std::vector<Record>> ReadList(BinaryReader& reader) {
    if (!reader.ReadBoolean()) {
        return std::nullopt;
    }
    const std::uint32_t count = reader.ReadUInt32();
    // The count comes straight from the file, so it is checked before `reserve` can ask for a huge
    // block of memory.
    if (count > kMaxRecords) {
        throw FormatError(fmt::format("A cell asset lists {} records", count));
    }
    std::vector<Record> list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        list.push_back(Record::Read(reader));
    }
    return list;
}

std::shared_ptr<Asset> ReadTileFile(const std::filesystem::path& file) {
    const Bytes bytes = ReadFile(file);
    return std::make_shared<WorldTileAsset>(WorldTileAsset::FromBytes(bytes));
}

} // namespace

bool WorldTileAsset::ContentEquals(const WorldTileAsset* other) const {
    if (!other || kind != other->kind) {
        return false;
    }
    if (!ListsEqual(effects, other->effects) || !ListsEqual(colliderRecords, other->colliderRecords) ||
        !ListsEqual(pooledProps, other->pooledProps)) {
        return false;
    }
    if (instancedProps && other->instancedProps && !instancedProps->Equals(&*other->instancedProps)) {
        return false;
    }
    if (ambience && other->ambience && !(*ambience == *other->ambience)) {
        return false;
    }
    if (!ListsEqual(soundEmitters, other->soundEmitters) || !ListsEqual(pooledEffects, other->pooledEffects) ||
        !ListsEqual(cameraBlocks, other->cameraBlocks)) {
        return false;
    }
    return !renderSet || !other->renderSet || renderSet->Equals(&*other->renderSet);
}

// The order here is the file format and differs from the order of the members in the class:
// `pooledProps`, for one, follows `ambience`. A new part goes at the end, with a higher
// `kFormatVersion` and a matching version test in FromBytes.
Bytes WorldTileAsset::ToBytes() const {
    BinaryWriter writer;
    writer.WriteBytes(AsBytes(kMagic));
    writer.WriteUInt32(kFormatVersion);
    writer.WriteString(label);
    writer.WriteInt32(kind);
    WriteList(writer, effects);
    WriteList(writer, colliderRecords);
    writer.WriteBoolean(ambience.has_value());
    if (ambience) {
        writer.WriteString(ambience->day);
        writer.WriteString(ambience->night);
    }
    WriteList(writer, pooledProps);
    writer.WriteBoolean(instancedProps.has_value());
    if (instancedProps) {
        instancedProps->Write(writer);
    }
    writer.WriteBoolean(detailInstances.has_value());
    if (detailInstances) {
        detailInstances->Write(writer);
    }
    WriteList(writer, soundEmitters);
    WriteList(writer, pooledEffects);
    writer.WriteBoolean(renderSet.has_value());
    if (renderSet) {
        renderSet->Write(writer);
    }
    WriteList(writer, cameraBlocks);
    return writer.TakeBytes();
}

WorldTileAsset WorldTileAsset::FromBytes(ByteSpan bytes) {
    BinaryReader reader(bytes);
    const ByteSpan magic = reader.ReadBytes(kMagic.size());
    if (AsText(magic) != kMagic) {
        throw FormatError("This is no cell asset");
    }
    const std::uint32_t version = reader.ReadUInt32();
    if (version < kFirstVersion || version > kFormatVersion) {
        throw FormatError(fmt::format("Cell assets of version {} are unknown", version));
    }
    WorldTileAsset asset;
    asset.label = reader.ReadString();
    asset.kind = reader.ReadInt32();
    asset.effects = ReadList<EffectPlacement>(reader);
    asset.colliderRecords = ReadList<ColliderProxyRecord>(reader);
    if (reader.ReadBoolean()) {
        AmbienceNames names;
        names.day = reader.ReadString();
        names.night = reader.ReadString();
        asset.ambience = std::move(names);
    }
    asset.pooledProps = ReadList<KindMarkerRecord>(reader);
    // The version is tested first so that `&&` skips the flag for a version 1 file. Reading a flag
    // that was never written would shift every later read.
    if (version >= 2 && reader.ReadBoolean()) {
        asset.instancedProps = InstancedPropCellData::Read(reader);
    }
    if (version >= 3 && reader.ReadBoolean()) {
        asset.detailInstances = InstancedCellRecord::Read(reader);
    }
    if (version >= 4) {
        asset.soundEmitters = ReadList<AmbientEmitterSettings>(reader);
    }
    // Version 5 brought two parts at once, so both sit under one test. A version 4 file stops
    // after the sound emitters and leaves `pooledEffects`, `renderSet` and `cameraBlocks` unset.
    if (version >= 5) {
        asset.pooledEffects = ReadList<EffectObjectRecord>(reader);
        if (reader.ReadBoolean()) {
            asset.renderSet = CulledRendererSet::Read(reader);
        }
    }
    if (version >= 6) {
        asset.cameraBlocks = ReadList<CameraBlock>(reader);
    }
    return asset;
}

SITEWORK_REGISTER(AssetLoader::ForFile<WorldTileAsset>(".cell", &ReadTileFile));
// The descriptions of towns that the baker turns into cell assets.
SITEWORK_REGISTER(AssetLoader::ForOtherFile(".world.yaml"));

} // namespace sitework
