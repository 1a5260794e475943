// How the bytes of a value are transformed on their way into a data file and out of it.
#include "data/datafile/stream_codecs.h"

#include "data/datafile/data_stream_cipher.h"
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

Bytes Encipher(Bytes bytes) {
    return DataStreamCipher::GetWriteTransform(DataStreamCipher::kEncipheredBits)(std::move(bytes),
                                                                                  DataStreamCipher::PassPhrase());
}

Bytes Decipher(Bytes bytes) {
    return DataStreamCipher::GetReadTransform(DataStreamCipher::kEncipheredBits)(std::move(bytes),
                                                                                 DataStreamCipher::PassPhrase());
}

StreamTransform Choose(DataFileEntryFlags flags, StreamTransform gzip, StreamTransform cipher) {
    if (HasAll(flags, DataFileEntryFlags::Enciphered)) {
        // With the pass phrase of the settings; none set fails the entry rather than keeping it plain.
        return cipher;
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
    return Choose(flags, [](Bytes bytes) { return Gzip::Compress(bytes); }, &Encipher);
}

StreamTransform StreamCodecs::GetReader(DataFileEntryFlags flags) {
    return Choose(flags, [](Bytes bytes) { return Gzip::Decompress(bytes); }, &Decipher);
}

} // namespace sitework
