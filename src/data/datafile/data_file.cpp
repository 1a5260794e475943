// The container of all binary documents: saves, texts, mission definitions and meshes.
#include "data/datafile/data_file.h"

#include "data/datafile/data_file_layout.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_stream.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

namespace sitework {

namespace {

// Keeps a document's declared sections in step with one file. Loading parses the stream into
// separate contents, then empties the document and moves each stored section into the declared
// place with the same index. Values stay undecoded until they are asked for, so checking a
// document means walking its tree and decoding each one. Writing turns the tree into bytes in
// memory and hands them over in one piece.
std::string OutlineOf(const DataFileSection& section, const std::string& indent) {
    std::string text = fmt::format("{} entries\n", section.Count());
    for (const DataFileSection::Child& child : section.Children()) {
        if (const auto* entry = std::get_if<DataFileEntry>(&child)) {
            const DataFileEntry::Payload& payload = entry->GetPayload();
            text += fmt::format("{}value: {} bytes at {}, flags {:#04x}\n", indent, payload.length, payload.offset,
                                static_cast<unsigned>(payload.flags));
        } else {
            text += indent + "section: " + OutlineOf(*std::get<std::unique_ptr<DataFileSection>>(child), indent + "  ");
        }
    }
    return text;
}

void CheckSection(const DataFileSection& section) {
    for (const DataFileSection::Child& child : section.Children()) {
        if (const auto* entry = std::get_if<DataFileEntry>(&child)) {
            // Called for its checksum test alone; the decoded bytes are dropped.
            entry->GetValueBytes();
        } else {
            CheckSection(*std::get<std::unique_ptr<DataFileSection>>(child));
        }
    }
}

} // namespace

void DataFile::Create(std::filesystem::path path) {
    Close();
    header = {format.version};
    file = std::move(path);
}

void DataFile::Write() const {
    if (file.empty()) {
        throw IoError("The document has no file to be written to");
    }
    // The bytes are complete before the file is touched, so an error while gathering them leaves
    // the old file alone.
    WriteFileAtomically(file, ToBytes());
}

Bytes DataFile::ToBytes() const {
    // Values that were read keep their layout, so they keep their version as well.
    DataFileHeader stamped = header;
    // The stamp goes into a copy: writing leaves the document's own timestamp as it was read or
    // created.
    stamped.timestamp = DateTime::Now();
    return WriteDataFile(format.tag, stamped, fields);
}

bool DataFile::Open(std::filesystem::path path) {
    // The overload with an error code does not throw. A failed query counts as no file, and so
    // does a directory.
    if (std::error_code meansNo; !std::filesystem::is_regular_file(path, meansNo)) {
        Log::Error("Cannot open {}: there is no such file", path.string());
        return false;
    }
    try {
        Load(std::make_shared<FileStream>(path));
    } catch (const FormatError& error) {
        throw FormatError(fmt::format("{}: {}", path.string(), error.what()));
    }
    // Set only after loading, because Load calls Close, which clears the path.
    file = std::move(path);
    return true;
}

void DataFile::Load(const std::shared_ptr<Stream>& stream) {
    // Reading comes before Close: if it throws, the document still holds its former sections.
    DataFileContents contents = ReadDataFile(stream);
    Close();
    header = contents.header;
    unaccountedBytes = contents.unaccountedBytes;
    std::vector<std::uint8_t> seen;
    for (FieldSection& stored : contents.fields) {
        bool declaredHere = false;
        for (FieldSection& declared : fields) {
            if (declared.index == stored.index) {
                declared.section = std::move(stored.section);
                declaredHere = true;
            }
        }
        // Counts sections with an undeclared index and repeats of an index. With only 1 declared
        // and 1, 1, 3 in the file, the second 1 and the 3 make strayFields 2; the second 1 has by
        // then replaced the first. Nothing is refused here, that is left to CheckValues.
        if (!declaredHere || std::find(seen.begin(), seen.end(), stored.index) != seen.end()) {
            ++strayFields;
        }
        seen.push_back(stored.index);
    }
}

void DataFile::CheckValues() const {
    if (strayFields > 0) {
        // A section under a mark that the document does not have, or a mark twice: one of them was another's.
        throw FormatError(fmt::format("{} section(s) of the file are under a mark that is not theirs", strayFields));
    }
    if (unaccountedBytes != 0) {
        // A count in a table that lost some of its entries, or a length that does not match: values would be left out
        // with nothing to show for it.
        throw FormatError(fmt::format("{} bytes of the file belong to none of its entries", unaccountedBytes));
    }
    for (const FieldSection& field : fields) {
        try {
            CheckSection(field.section);
        } catch (const FormatError& error) {
            throw FormatError(fmt::format("section {}: {}", field.index, error.what()));
        }
    }
}

void DataFile::Close() {
    file.clear();
    strayFields = 0;
    unaccountedBytes = 0;
    // The sections are emptied in place, not removed from the list, since DeclareSection has given
    // out references to them.
    for (FieldSection& field : fields) {
        field.section.Clear();
    }
}

std::string DataFile::Outline() const {
    std::string text = fmt::format("{} {}.{}\n", format.tag, header.version.major, header.version.minor);
    for (const FieldSection& field : fields) {
        text += fmt::format("  section {}: {}", field.index, OutlineOf(field.section, "    "));
    }
    return text;
}

} // namespace sitework
