#include "data/datafile/stream_codecs.h"

#include "data/streams/gzip.h"

namespace sitework {

namespace {

bool HasAll(DataFileEntryFlags flags, DataFileEntryFlags wanted) {
    const auto bits = static_cast<unsigned>(wanted);
    return (static_cast<unsigned>(flags) & bits) == bits;
}

Bytes Unchanged(Bytes bytes) {
    return bytes;
}

StreamTransform Choose(DataFileEntryFlags flags, StreamTransform gzip) {
    if (HasAll(flags, DataFileEntryFlags::Enciphered)) {
        throw FormatError("Enciphered entries are not supported");
    }
    if (HasAll(flags, DataFileEntryFlags::Gzip)) {
        return gzip;
    }
    if (HasAll(flags, DataFileEntryFlags::SecondCompression)) {
        throw FormatError("The entry's compression method is not supported");
    }
    return Unchanged;
}

} // namespace

StreamTransform StreamCodecs::GetWriter(DataFileEntryFlags flags) {
    return Choose(flags, [](Bytes bytes) { return Gzip::Compress(bytes); });
}

StreamTransform StreamCodecs::GetReader(DataFileEntryFlags flags) {
    return Choose(flags, [](Bytes bytes) { return Gzip::Decompress(bytes); });
}

} // namespace sitework
