/// Lets data files hold textures.
#pragma once

#include "data/datafile/data_file_entry.h"
#include "data/datafile/texture_record.h"

namespace sitework {

template <>
struct DataFileValueConverter<Texture2D> {
    static Bytes ToBytes(const Texture2D& texture) { return *TextureRecord::Encode(&texture); }
    static std::shared_ptr<Texture2D> FromBytes(ByteSpan bytes, FormatVersion) {
        std::shared_ptr<Texture2D> texture = TextureRecord::Decode(bytes);
        if (!texture) {
            throw FormatError("A texture value is too short");
        }
        return texture;
    }
};

} // namespace sitework
