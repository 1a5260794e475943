// The gzip format.
#include "data/streams/gzip.h"

#define ZLIB_CONST
#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <memory>
#include <new>

namespace sitework {

namespace {

constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kDefaultMemoryLevel = 8;
constexpr std::size_t kChunkSize = 4096;

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

z_stream StreamOver(ByteSpan input) {
    return {.next_in = input.data(), .avail_in = static_cast<uInt>(input.size())};
}

} // namespace

Bytes Gzip::Compress(ByteSpan bytes, int level) {
    z_stream stream = StreamOver(bytes);
    if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const StreamCloser closer(&stream, deflateEnd);

    Bytes packed(deflateBound(&stream, bytes.size()));
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_in != bytes.size()) {
        throw FormatError("The data is too large to compress");
    }
    packed.resize(stream.total_out);
    return packed;
}

Bytes Gzip::Decompress(ByteSpan bytes, std::size_t sizeLimit) {
    z_stream stream = StreamOver(bytes);
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        throw std::bad_alloc();
    }
    const StreamCloser closer(&stream, inflateEnd);

    Bytes unpacked;
    std::array<std::uint8_t, kChunkSize> chunk;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = chunk.data();
        stream.avail_out = kChunkSize;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            throw FormatError(fmt::format("Damaged gzip data: {}", stream.msg ? stream.msg : "it ends early"));
        }
        if (stream.total_out > sizeLimit) {
            throw FormatError(fmt::format("The gzip data unpacks to more than {} bytes", sizeLimit));
        }
        unpacked.insert(unpacked.end(), chunk.data(), stream.next_out);
    }
    return unpacked;
}

} // namespace sitework
