// One value of a data file.
#include "data/datafile/data_file_entry.h"

#include "data/streams/sub_stream.h"
#include "foundation/io/memory_stream.h"

#include <fmt/format.h>

namespace sitework {

// Keeps a value in its stored form inside a stream and decodes it on request. A new value gets its
// checksum from the plain bytes, before the writer codec chosen by the flags takes them over, and
// then a memory stream of its own, starting at offset 0. Reading runs the other way: a window on
// the payload, the reader codec, then the checksum.
DataFileEntry::DataFileEntry(Bytes valueBytes, DataFileEntryFlags flags)
    : payload{.flags = flags, .checksum = Checksums::Crc32(valueBytes)} {
    payload.stream = std::make_shared<MemoryStream>(StreamCodecs::GetWriter(flags)(std::move(valueBytes)));
    payload.length = payload.stream->Length();
}

Bytes DataFileEntry::GetValueBytes() const {
    Bytes bytes = StreamCodecs::GetReader(payload.flags)(GetPayloadBytes());
    if (Checksums::Crc32(bytes) != payload.checksum) {
        throw FormatError(fmt::format("The value at byte {} does not match its checksum", payload.offset));
    }
    return bytes;
}

Bytes DataFileEntry::GetPayloadBytes() const {
    return GetPayloadStream()->ReadToEnd();
}

std::unique_ptr<Stream> DataFileEntry::GetPayloadStream() const {
    auto window = std::make_unique<SubStream>(payload.stream, payload.offset, payload.length);
    // Values of one loaded file share its stream, so each read starts by placing its window at the
    // payload's first byte.
    window->SetPosition(0);
    return window;
}

} // namespace sitework
