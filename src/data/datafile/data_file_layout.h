/// The bytes of a data file. Numbers are little-endian; offsets count from the start of the file.
///
///     file     header, root section, 4 zero bytes
///     header   magic 8, major 4, minor 4, flags 1 (twice), header length 4 (twice), timestamp 8, file length 4
///     section  kind 1, zero 1, index 1, zero 1, name 4, count 4, zero 6, offsets 4 each, children, zero 4
///     value    kind 1, zero 7, payload offset 4, payload length 4, flags 1, zero 1, extension count 2, payload, CRC 4
#pragma once

#include "data/datafile/data_file.h"

namespace sitework {

struct DataFileContents {
    DataFileHeader header;
    std::list<FieldSection> fields;
    /// Bytes of the file's length that none of its tables leads to, nor the header: a sound file has none. A count
    /// lowered by damage leaves its entries behind in silence, checksums and all, and shows only here.
    std::int64_t unaccountedBytes = 0;
};

/// Reads the tables and leaves the payloads in the stream. Time and memory are bounded by the stream's length.
DataFileContents ReadDataFile(const std::shared_ptr<Stream>& stream);

Bytes WriteDataFile(std::string_view tag, const DataFileHeader& header, const std::list<FieldSection>& fields);

} // namespace sitework
