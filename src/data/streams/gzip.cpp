// The gzip format.
#include "data/streams/gzip.h"

#define ZLIB_CONST
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <new>

namespace sitework {

namespace {

constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kDefaultMemoryLevel = 8;
constexpr std::size_t kChunkSize = 4096;
/// The most that deflate can unpack from one byte.
constexpr std::size_t kMostExpansion = 1032;

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

z_stream StreamOver(ByteSpan input) {
    return {.next_in = input.data(), .avail_in = static_cast<uInt>(input.size())};
}

/// The unpacked size that the last four bytes of a gzip file hold, little-endian; 0 for data too short to have them.
std::size_t TrailerSize(ByteSpan bytes) {
    constexpr std::size_t kTrailerBytes = 4;
    if (bytes.size() < kTrailerBytes) {
        return 0;
    }
    std::size_t size = 0;
    for (std::size_t i = 0; i < kTrailerBytes; ++i) {
        size |= static_cast<std::size_t>(bytes[bytes.size() - kTrailerBytes + i]) << (8 * i);
    }
    return size;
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

    // Unpacked straight into the result, which starts at the size that the data's trailer gives: a file of a
    // megabyte is then written once, not copied through a chunk and grown again and again. The trailer is only a
    // guess, which damaged or hostile data may get wrong, so the start is held to what the packed bytes can give and
    // to the limit, and the room grows as needed up to one byte beyond the limit, which tells that it was passed.
    const std::size_t room = std::min(sizeLimit, std::numeric_limits<std::size_t>::max() - 1) + 1;
    const std::size_t possible = bytes.size() > room / kMostExpansion ? room : bytes.size() * kMostExpansion;
    Bytes unpacked(std::min({std::max(TrailerSize(bytes), kChunkSize), possible, room}));
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (stream.total_out == unpacked.size()) {
            unpacked.resize(std::min(std::max(unpacked.size() * 2, kChunkSize), room));
        }
        stream.next_out = unpacked.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(unpacked.size() - stream.total_out, UINT_MAX));
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            throw FormatError(fmt::format("Damaged gzip data: {}", stream.msg ? stream.msg : "it ends early"));
        }
        if (stream.total_out > sizeLimit) {
            throw FormatError(fmt::format("The gzip data unpacks to more than {} bytes", sizeLimit));
        }
    }
    unpacked.resize(stream.total_out);
    return unpacked;
}

} // namespace sitework
