/// Textures as data file values: a 17-byte header with the size, format and sampling, then the image as PNG.
///
///     width 2, height 2, format 2, mipmaps 1, aniso level 2, filter mode 2, wrap mode 2, image length 4, image
#pragma once

#include "foundation/io/bytes.h"

#include <memory>

namespace sitework {

class Texture2D;

class TextureRecord {
public:
    static constexpr std::size_t kHeaderLength = 17;

    /// Null and an error in the log for a missing texture.
    static std::optional<Bytes> Encode(const Texture2D* texture);

    /// Null and an error in the log for a record of 4 bytes or less. Throws a `FormatError` when the record is cut
    /// short, its image is longer than what is left, or the image cannot be decoded.
    static std::shared_ptr<Texture2D> Decode(ByteSpan record);
};

} // namespace sitework
