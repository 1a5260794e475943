// The bytes of a data file.
#include "data/datafile/data_file_layout.h"

#include "engine_api/system/log.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {

// Translates between a file's bytes and a tree of sections. The reader takes the header, then
// follows the offset tables depth first, moving forward through the stream; it notes where
// payloads lie without reading them and adds up the bytes it can explain. The writer lays out the
// same tree depth first in one buffer, leaving empty slots for offsets and the file length and
// filling them once the positions are known. That order gives the ascending offsets which the
// reader insists on.
enum class DataFileEntryKind : std::uint8_t { FieldSection = 0, Value = 1, FreeSection = 2 };

// The three dashes are the place of the tag. WriteHeader overwrites as many as the tag has
// characters, and the reader skips all three.
constexpr std::array<std::uint8_t, 8> kMagic = {0x89, '-', '-', '-', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kTagLength = 3;
constexpr std::string_view kSectionName = "sect";

constexpr std::size_t kHeaderLength = 38;
// The full header is 8 + 4 + 4 + 1 + 1 + 4 + 4 + 8 + 4 = 38 bytes; without the 8 of the timestamp
// it is 30.
constexpr std::size_t kHeaderLengthWithoutTimestamp = 30;
constexpr std::size_t kEntryHeaderLength = 8;
constexpr std::size_t kSectionIndexPosition = 2;
constexpr std::size_t kReservedSectionBytes = 6;
constexpr std::size_t kSectionFieldsLength = sizeof(std::uint32_t) + kReservedSectionBytes;
constexpr std::size_t kValueFieldsLength = 12;
constexpr std::size_t kOffsetSize = sizeof(std::uint32_t);
constexpr std::size_t kTrailerLength = 4;
constexpr int kMaxDepth = 32;

// Good for one file: the byte count grows across the whole walk, and Read moves the contents out
// at the end.
class TreeReader {
public:
    explicit TreeReader(std::shared_ptr<Stream> stream) : stream(std::move(stream)) {}

    DataFileContents Read() {
        const std::size_t rootOffset = ReadHeader();
        // Takes values and free sections that lie directly under the root. They are walked so that
        // their bytes count, then dropped, as only declared sections reach the contents.
        DataFileSection looseEntries;
        ReadChildren(rootOffset + kEntryHeaderLength, looseEntries, 0);
        // The header, the root's entry header and what lies under it, and the file's closing zeros.
        accounted += rootOffset + kEntryHeaderLength + kTrailerLength;
        // Signed, because damaged tables may account for more than the header's length. A file
        // without sections comes to zero: 38 for the header, 8 + 10 + 4 for the root and 4 closing
        // zeros make 64.
        contents.unaccountedBytes = static_cast<std::int64_t>(fileLength) - static_cast<std::int64_t>(accounted);
        return std::move(contents);
    }

private:
    /// Everything lies behind what was written before it. Holding a file to that rules out cycles and shared parts.
    Bytes ReadAt(std::size_t offset, std::size_t length) {
        // An offset equal to the position is the normal case of adjoining parts. A gap is let
        // through, and its bytes turn up as unaccounted.
        if (offset < stream->Position()) {
            throw FormatError(fmt::format("The offset {} points back into data that was already read", offset));
        }
        stream->SetPosition(offset);
        return stream->ReadExactly(length);
    }

    std::size_t ReadHeader() {
        stream->SetPosition(0);
        // The full 38 bytes are read before the header's length is known. With a 30-byte header
        // the last 8 already belong to the root section.
        const Bytes bytes = stream->ReadExactly(kHeaderLength);
        BinaryReader reader(bytes);
        // The tag between the first byte and the line ends tells documents apart; the rest is the same for all.
        const ByteSpan magic = reader.ReadBytes(kMagic.size());
        if (magic[0] != kMagic[0] ||
            !std::equal(kMagic.begin() + 1 + kTagLength, kMagic.end(), magic.begin() + 1 + kTagLength)) {
            throw FormatError("The file does not begin as a data file");
        }
        // Braces evaluate from left to right, so the major number is read first.
        contents.header.version = {reader.ReadInt32(), reader.ReadInt32()};
        contents.header.flagA = reader.ReadByte();
        contents.header.flagB = reader.ReadByte();
        const std::size_t headerLength = reader.ReadUInt32();
        reader.ReadUInt32(); // the header length again
        if (headerLength >= kHeaderLength) {
            contents.header.timestamp = DateTime(reader.ReadInt64());
        }
        fileLength = reader.ReadUInt32();
        // A stream may be longer than the file length in the header; only a shorter one is
        // refused.
        if (fileLength > stream->Length()) {
            throw FormatError(fmt::format("The file is cut short: {} of {} bytes", stream->Length(), fileLength));
        }
        if (headerLength < kHeaderLengthWithoutTimestamp) {
            throw FormatError(fmt::format("A header cannot be {} bytes long", headerLength));
        }
        // Back to the end of what was parsed, 30 or 38, so that ReadAt measures the first offset
        // from there.
        stream->SetPosition(reader.Position());
        return headerLength;
    }

    void ReadChildren(std::size_t fieldsOffset, DataFileSection& section, int depth) {
        // Bounds the recursion. The root's table is read at depth 0, and depth 33 is the first to
        // be refused.
        if (depth > kMaxDepth) {
            throw FormatError("Sections are nested too deeply");
        }
        const Bytes fields = ReadAt(fieldsOffset, kSectionFieldsLength);
        const Bytes table = stream->ReadExactly(BinaryReader(fields).ReadUInt32() * kOffsetSize);
        // The section's closing zeros are counted here without being read; the next offset leads
        // past them.
        accounted += kSectionFieldsLength + table.size() + kTrailerLength;
        for (BinaryReader offsets(table); offsets.Remaining() > 0;) {
            ReadChild(offsets.ReadUInt32(), section, depth);
        }
    }

    void ReadChild(std::size_t offset, DataFileSection& parent, int depth) {
        const Bytes header = ReadAt(offset, kEntryHeaderLength);
        accounted += kEntryHeaderLength;
        const std::size_t fieldsOffset = stream->Position();
        switch (static_cast<DataFileEntryKind>(header[0])) {
        case DataFileEntryKind::Value: parent.AddEntry(ReadValue()); return;
        case DataFileEntryKind::FreeSection: ReadChildren(fieldsOffset, parent.AddSection(), depth + 1); return;
        case DataFileEntryKind::FieldSection:
            if (depth == 0) { // only documents declare sections
                // The fields are a list, so the reference to the new section holds throughout the
                // recursion. Repeated indices are all kept, for DataFile::Load to judge.
                contents.fields.push_back({header[kSectionIndexPosition]});
                ReadChildren(fieldsOffset, contents.fields.back().section, depth + 1);
            }
            // A declared section deeper down is skipped with only its entry header counted. An
            // empty one takes 22 bytes, so 14 stay unaccounted.
            return;
        }
        throw FormatError(fmt::format("The entry at byte {} is of the unknown kind {}", offset, header[0]));
    }

    DataFileEntry ReadValue() {
        const Bytes fields = stream->ReadExactly(kValueFieldsLength);
        BinaryReader reader(fields);
        // Braced initialisers run in the order written, which must therefore be the order of the
        // fields in the file.
        DataFileEntry::Payload payload{.stream = stream,
                                       .offset = reader.ReadUInt32(),
                                       .length = reader.ReadUInt32(),
                                       .flags = static_cast<DataFileEntryFlags>(reader.ReadByte()),
                                       .version = contents.header.version};
        reader.ReadByte(); // reserved
        const std::size_t extensionCount = reader.ReadUInt16();
        // The payload must start right behind the fields and extension bytes. For an entry at byte
        // 100 the fields end at 120; with 2 extension bytes the offset has to be 122.
        if (payload.offset != stream->Position() + extensionCount) {
            throw FormatError(fmt::format("The payload offset {} does not follow its entry", payload.offset));
        }
        if (extensionCount > 0) {
            Log::Error("Skipped {} unknown extension bytes at byte {}", extensionCount, stream->Position());
        }
        // Reading the checksum carries the stream past the payload, so a later offset that points
        // into this payload is refused by ReadAt.
        const Bytes checksum = ReadAt(payload.offset + payload.length, payload.checksum.size());
        accounted += kValueFieldsLength + extensionCount + payload.length + checksum.size();
        std::copy(checksum.begin(), checksum.end(), payload.checksum.begin());
        return DataFileEntry(std::move(payload));
    }

    std::shared_ptr<Stream> stream;
    DataFileContents contents;
    /// The length that the header gives, and the bytes that the tables account for so far.
    std::size_t fileLength = 0;
    std::size_t accounted = 0;
};

class TreeWriter {
public:
    Bytes Write(std::string_view tag, const DataFileHeader& header, const std::list<FieldSection>& fields) {
        WriteHeader(tag, header);
        WriteSection(DataFileEntryKind::FieldSection, 0, fields);
        WriteZeros(kTrailerLength);
        // The file length is the header's last number, at byte 34, and can be filled in only now
        // that everything is written.
        writer.PatchLength(kHeaderLength - kOffsetSize, writer.Position());
        return writer.TakeBytes();
    }

private:
    void WriteZeros(std::size_t count) { writer.WriteBytes(Bytes(count)); }

    void WriteHeader(std::string_view tag, const DataFileHeader& header) {
        std::array magic = kMagic;
        std::copy_n(tag.begin(), std::min(tag.size(), kTagLength), magic.begin() + 1);
        writer.WriteBytes(magic);
        writer.WriteInt32(header.version.major);
        writer.WriteInt32(header.version.minor);
        writer.WriteByte(header.flagA);
        writer.WriteByte(header.flagB);
        writer.WriteLength(kHeaderLength);
        writer.WriteLength(kHeaderLength);
        writer.WriteInt64(header.timestamp.Ticks());
        writer.WriteLength(0); // the file length, known at the end
    }

    // Serves the root's list of declared sections as well as the children of a section; the
    // element type picks the WriteChild overload.
    template <class Children>
    void WriteSection(DataFileEntryKind kind, std::uint8_t index, const Children& children) {
        writer.WriteBytes(std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(kind), 0, index, 0});
        writer.WriteBytes(AsBytes(kSectionName));
        writer.WriteLength(children.size());
        WriteZeros(kReservedSectionBytes);
        std::size_t tableSlot = writer.Position();
        WriteZeros(children.size() * kOffsetSize);
        for (const auto& child : children) {
            // The slot must be filled before the child is written, while the position is still the
            // child's first byte.
            writer.PatchLength(tableSlot, writer.Position());
            tableSlot += kOffsetSize;
            WriteChild(child);
        }
        WriteZeros(kTrailerLength);
    }

    void WriteChild(const FieldSection& field) {
        WriteSection(DataFileEntryKind::FieldSection, field.index, field.section.Children());
    }

    void WriteChild(const DataFileSection::Child& child) {
        if (const auto* entry = std::get_if<DataFileEntry>(&child)) {
            WriteValue(*entry);
        } else {
            WriteSection(DataFileEntryKind::FreeSection, 0,
                         std::get<std::unique_ptr<DataFileSection>>(child)->Children());
        }
    }

    void WriteValue(const DataFileEntry& entry) {
        const DataFileEntry::Payload& payload = entry.GetPayload();
        writer.WriteByte(static_cast<std::uint8_t>(DataFileEntryKind::Value));
        WriteZeros(kEntryHeaderLength - 1);
        // The position here is where the 12 bytes of fields begin. For an entry at byte 100 that
        // is 108, giving a payload offset of 120.
        writer.WriteLength(writer.Position() + kValueFieldsLength);
        writer.WriteLength(payload.length);
        writer.WriteByte(static_cast<std::uint8_t>(payload.flags));
        writer.WriteByte(0);   // reserved
        writer.WriteUInt16(0); // extension count
        // The stored bytes are copied without decoding, so flags and checksum go along unchanged.
        writer.WriteBytes(entry.GetPayloadBytes());
        writer.WriteBytes(payload.checksum);
    }

    BinaryWriter writer;
};

} // namespace

DataFileContents ReadDataFile(const std::shared_ptr<Stream>& stream) {
    return TreeReader(stream).Read();
}

Bytes WriteDataFile(std::string_view tag, const DataFileHeader& header, const std::list<FieldSection>& fields) {
    return TreeWriter().Write(tag, header, fields);
}

} // namespace sitework
