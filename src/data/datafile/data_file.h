/// The container of all binary documents: saves, texts, mission definitions and meshes.
#pragma once

#include "data/datafile/data_file_section.h"
#include "engine_api/system/date_time.h"

#include <filesystem>
#include <list>
#include <string>
#include <string_view>

namespace sitework {

struct DataFileFormat {
    /// The first three characters reach the file. Readers do not look at them.
    std::string_view tag = "data";
    FormatVersion version;
};

struct DataFileHeader {
    FormatVersion version;
    /// Local time of writing.
    DateTime timestamp;
    /// Two bytes that the format keeps for later use. They are stored as they are and mean nothing yet.
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
};

/// A section that a document class declares, and the index by which it is found in the file.
struct FieldSection {
    std::uint8_t index = 0;
    DataFileSection section;
};

/// A document class gives its format and declares its sections:
///
///     class MissionDocument : public DataFile {
///     public:
///         MissionDocument() : DataFile({"qvm", {2, 1}}) {}
///         DataFileSection& mission = DeclareSection(1);
///     };
///
/// Either `Create`, add values and `Write`; or `Open` and ask for values. A section that the file lacks is empty.
class DataFile {
public:
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    /// Starts an empty document. Nothing is written yet.
    void Create(std::filesystem::path path);

    /// Replaces the file atomically, or throws an `IoError` and leaves it as it was.
    void Write() const;

    /// The whole file, stamped with the present time.
    Bytes ToBytes() const;

    /// A missing file is logged and gives false. A damaged one throws a `FormatError`. Either way the document stays
    /// as it was.
    bool Open(std::filesystem::path path);
    void Load(const std::shared_ptr<Stream>& stream);

    /// Decodes every value of every section and checks it against its checksum, so that a document can be trusted
    /// whole before any of it is used. Throws a `FormatError` that names the section of the first damaged value, or
    /// says that the file held a section under a mark that the document does not declare, or one mark twice, or bytes
    /// that none of its tables leads to.
    void CheckValues() const;

    /// Empties the sections and thereby lets go of the file, as destroying the document does too.
    void Close();

    FormatVersion GetVersion() const { return header.version; }

    /// As read from the file; the earliest date for a new document.
    DateTime GetTimestamp() const { return header.timestamp; }

    /// For debugging: a line for each section and value, indented by depth.
    std::string Outline() const;

protected:
    explicit DataFile(DataFileFormat format) : format(format), header{format.version} {}
    ~DataFile() = default;

    DataFileSection& DeclareSection(std::uint8_t index) { return fields.emplace_back(FieldSection{index}).section; }

private:
    DataFileFormat format;
    DataFileHeader header;
    std::filesystem::path file;
    std::list<FieldSection> fields;
    /// Sections of the file read last that took no declared place of their own.
    int strayFields = 0;
    /// Of the last file loaded; see `DataFileContents`.
    std::int64_t unaccountedBytes = 0;
};

} // namespace sitework
