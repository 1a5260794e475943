// Textures as data file values: a 17-byte header with the size, format and sampling, then the image as PNG.
#include "data/datafile/texture_record.h"

#include "data/serializer/binary_reader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/log.h"

#include <fmt/format.h>

namespace sitework {

namespace {

constexpr std::size_t kShortestRecord = 5;

std::uint16_t Low16(int value) {
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::optional<Bytes> TextureRecord::Encode(const Texture2D* texture) {
    if (!texture) {
        Log::Error("There is no texture to store");
        return std::nullopt;
    }
    BinaryWriter writer;
    writer.WriteUInt16(Low16(texture->Width()));
    writer.WriteUInt16(Low16(texture->Height()));
    writer.WriteUInt16(Low16(static_cast<int>(texture->Format())));
    writer.WriteBoolean(texture->MipmapCount() > 1);
    writer.WriteUInt16(Low16(texture->Sampling().anisoLevel));
    writer.WriteUInt16(Low16(static_cast<int>(texture->Sampling().filter)));
    writer.WriteUInt16(Low16(static_cast<int>(texture->Sampling().wrap)));
    const Bytes image = texture->EncodeToPNG();
    writer.WriteLength(image.size());
    writer.WriteBytes(image);
    return writer.TakeBytes();
}

std::shared_ptr<Texture2D> TextureRecord::Decode(ByteSpan record) {
    if (record.size() < kShortestRecord) {
        Log::Error("A texture record of {} bytes is too short", record.size());
        return nullptr;
    }
    BinaryReader reader(record);
    const int width = reader.ReadUInt16();
    const int height = reader.ReadUInt16();
    const auto format = static_cast<TextureFormat>(reader.ReadUInt16());
    const bool mipmaps = reader.ReadBoolean();
    if (format != TextureFormat::RGBA32 && format != TextureFormat::RGB24 && format != TextureFormat::Alpha8) {
        throw FormatError(fmt::format("A texture record has the unknown format {}", static_cast<int>(format)));
    }
    std::shared_ptr<Texture2D> texture;
    try {
        // The image replaces size and format; these only shape the texture until then.
        texture = std::make_shared<Texture2D>(std::max(width, 1), std::max(height, 1), format, mipmaps);
    } catch (const std::invalid_argument& failure) {
        throw FormatError(fmt::format("A texture record holds no possible texture: {}", failure.what()));
    }
    texture->SetAnisoLevel(reader.ReadUInt16());
    texture->SetFilterMode(static_cast<FilterMode>(std::min<int>(reader.ReadUInt16(), 2)));
    texture->SetWrapMode(static_cast<TextureWrapMode>(std::min<int>(reader.ReadUInt16(), 1)));
    const std::size_t length = reader.ReadUInt32();
    if (!texture->LoadImage(reader.ReadBytes(length))) {
        throw FormatError("A texture record's image cannot be decoded");
    }
    texture->Apply();
    return texture;
}

} // namespace sitework
