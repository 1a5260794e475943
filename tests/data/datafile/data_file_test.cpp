/*
 * Checks the DataFile container byte by byte: writing, reading both header layouts, refusing
 * damage and replacing a file on disk. Small subclasses declare the sections, and loading fills
 * those it finds by number. Damage in the tables is refused while loading, damage in a value only
 * when that value is decoded. The byte positions used throughout are offsets into kFile, so a
 * change of layout moves them all.
 */
#include "data/datafile/data_file.h"
#include "data/streams/gzip.h"
#include "foundation/io/memory_stream.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace sitework {

namespace {

struct Document : DataFile {
    Document() : DataFile({"qvp", {2, 3}}) {}
    void LoadBytes(Bytes bytes) { Load(std::make_shared<MemoryStream>(std::move(bytes))); }
    // The base class is constructed before this member, so the initialiser may already call
    // DeclareSection. The number 5 is the one stored in the third byte of the section's table in
    // kFile.
    DataFileSection& section = DeclareSection(5);
};

// clang-format off
const Bytes kFile = {
    0x89, 'q', 'v', 'p', 13, 10, 26, 10,  2, 0, 0, 0,  3, 0, 0, 0,  0, 0,  38, 0, 0, 0,  38, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  127, 0, 0, 0,
    0, 0, 0, 0, 's', 'e', 'c', 't',  1, 0, 0, 0,  0, 0, 0, 0, 0, 0,  60, 0, 0, 0,
    0, 0, 5, 0, 's', 'e', 'c', 't',  1, 0, 0, 0,  0, 0, 0, 0, 0, 0,  82, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0,  102, 0, 0, 0,  9, 0, 0, 0,  0, 0, 0, 0,
    '1', '2', '3', '4', '5', '6', '7', '8', '9',  0xCB, 0xF4, 0x39, 0x26,
    0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
// clang-format on
const Bytes kDigits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

// Returns a copy of kFile with one byte replaced, so that each damaged file differs from a valid
// one in a single known place.
Bytes FileWith(std::size_t position, std::uint8_t value) {
    Bytes bytes = kFile;
    bytes[position] = value;
    return bytes;
}

TEST(DataFile, WritesExactBytes) {
    Document document;
    document.section.Add(kDigits);
    Bytes bytes = document.ToBytes();
    // The timestamp differs from run to run; zeroed, it matches the eight zero bytes in kFile.
    std::fill_n(&bytes[26], 8, 0); // the timestamp
    EXPECT_EQ(bytes, kFile);
    EXPECT_EQ(Checksums::Crc16(kDigits), (Crc16Bytes{0x37, 0x4B}));
}

// The same document in the older layout, whose header has no timestamp.
// clang-format off
const Bytes kFileWithoutTimestamp = {
    0x89, 'q', 'v', 'p', 13, 10, 26, 10,  2, 0, 0, 0,  3, 0, 0, 0,  0, 0,  30, 0, 0, 0,  30, 0, 0, 0,  119, 0, 0, 0,
    0, 0, 0, 0, 's', 'e', 'c', 't',  1, 0, 0, 0,  0, 0, 0, 0, 0, 0,  52, 0, 0, 0,
    0, 0, 5, 0, 's', 'e', 'c', 't',  1, 0, 0, 0,  0, 0, 0, 0, 0, 0,  74, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0,  94, 0, 0, 0,  9, 0, 0, 0,  0, 0, 0, 0,
    '1', '2', '3', '4', '5', '6', '7', '8', '9',  0xCB, 0xF4, 0x39, 0x26,
    0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
// clang-format on

struct ElevenSections : DataFile {
    ElevenSections() : DataFile({"qvp", {2, 3}}) {
        for (std::uint8_t index = 1; index <= 11; ++index) {
            DeclareSection(index);
        }
    }
};

struct OtherSections : DataFile {
    OtherSections() : DataFile({"qvp", {2, 3}}) {}
    void LoadBytes(Bytes bytes) { Load(std::make_shared<MemoryStream>(std::move(bytes))); }
    DataFileSection& absent = DeclareSection(6);
    DataFileSection& present = DeclareSection(5);
};

TEST(DataFile, AnEmptyDocumentHoldsOnlyItsTables) {
    const Bytes bytes = ElevenSections().ToBytes();
    ASSERT_EQ(bytes.size(), 350u); // header, root table, eleven empty sections, root end, trailer
    // The header stores the file's whole length, low byte first: 350 is 94 + 1 * 256.
    EXPECT_EQ(bytes[34], 350 % 256);
    EXPECT_EQ(bytes[35], 350 / 256);
    EXPECT_EQ(Bytes(bytes.begin() + 38, bytes.begin() + 46), (Bytes{0, 0, 0, 0, 's', 'e', 'c', 't'}));
    for (std::size_t section = 0; section < 11; ++section) {
        // The header takes 38 bytes and the root table 18 + 11 * 4 = 62, so the first section
        // starts at 100. An empty one takes 22, which puts the eleventh at 320.
        const std::size_t offset = 100 + 22 * section;
        EXPECT_EQ(bytes[56 + 4 * section], offset % 256);
        EXPECT_EQ(bytes[offset + 2], section + 1);
        EXPECT_EQ(bytes[offset + 8], 0) << "no entries";
    }
}

TEST(DataFile, ReadsOlderHeadersAndSkipsSectionsItDoesNotDeclare) {
    Document older;
    older.LoadBytes(kFileWithoutTimestamp);
    EXPECT_EQ(older.GetTimestamp(), DateTime());
    EXPECT_EQ(older.GetVersion(), (FormatVersion{2, 3}));
    EXPECT_EQ(older.section.FirstValue<Bytes>(), kDigits);

    OtherSections other;
    other.LoadBytes(FileWith(16, 7));
    // The file has no section 6; a declared section that is not found stays empty and is no error.
    EXPECT_EQ(other.absent.Count(), 0u);
    EXPECT_EQ(other.present.FirstValue<Bytes>(), kDigits);
    EXPECT_EQ(other.present.GetEntry(1), nullptr);
    EXPECT_EQ(other.ToBytes()[16], 7) << "the header's flags are kept";
}

TEST(DataFile, DamagedTablesLeaveTheLoadedDocumentAlone) {
    Document document;
    document.LoadBytes(kFile);
    // Every shorter length has to fail, even one that loses just the last of the closing zero
    // bytes.
    for (std::size_t length = 0; length < kFile.size(); ++length) {
        EXPECT_THROW(document.LoadBytes({kFile.begin(), kFile.begin() + length}), FormatError) << length;
    }
    // Byte 56 starts the root's single offset, and 38 is where the root itself begins. Bytes 71
    // and 97 are the top bytes of the section's entry count and of the payload length, so 255
    // there means more than four billion.
    EXPECT_THROW(document.LoadBytes(FileWith(56, 38)), FormatError) << "a cycle";
    EXPECT_THROW(document.LoadBytes(FileWith(71, 255)), FormatError) << "a huge count";
    EXPECT_THROW(document.LoadBytes(FileWith(82, 7)), FormatError) << "an unknown kind";
    EXPECT_THROW(document.LoadBytes(FileWith(97, 255)), FormatError) << "a huge payload";
    EXPECT_EQ(document.section.FirstValue<Bytes>(), kDigits);
}

TEST(DataFile, DamagedOrUnsupportedValuesFailWhenDecoded) {
    // Byte 102 is the first digit, which then no longer fits the stored CRC-32. Byte 98 holds the
    // entry's flags, here naming codings the plain digits were not written with. Loading must
    // still succeed, as it stands outside the EXPECT_THROW.
    for (const Bytes& file : {FileWith(102, 'x'), FileWith(98, 0x05), FileWith(98, 0x09), FileWith(98, 0x22)}) {
        Document document;
        document.LoadBytes(file);
        EXPECT_THROW(document.section.FirstValue<Bytes>(), FormatError);
    }
    // The limit counts the bytes coming out: 100,000 zeros compress to very little but unpack past
    // 50,000.
    EXPECT_THROW(Gzip::Decompress(Gzip::Compress(Bytes(100'000)), 50'000), FormatError);
}

TEST(DataFile, FlagsChooseMatchingCodecs) {
    const Bytes value(3000, 'x');
    // None of these bits chooses a codec alone, so the value passes unchanged. Compression takes
    // bit 1 together with a method, 4 or 8; 13 names both methods.
    for (const std::uint8_t flags : {0, 1, 4, 8, 0x20}) {
        EXPECT_EQ(StreamCodecs::GetWriter(DataFileEntryFlags{flags})(value), value) << int{flags};
    }
    const auto both = DataFileEntryFlags{13}; // the first method wins
    EXPECT_EQ(StreamCodecs::GetWriter(both), StreamCodecs::GetWriter(DataFileEntryFlags::Gzip));
    EXPECT_EQ(StreamCodecs::GetReader(both)(StreamCodecs::GetWriter(both)(value)), value);
    EXPECT_LT(StreamCodecs::GetWriter(both)(value).size(), value.size());
}

TEST(DataFile, AFailedWriteLeavesTheOldFileWhole) {
    const test::TemporaryDirectory folder;
    const auto path = folder.Path() / "slot" / "save";
    Document document;
    document.Create(path);
    document.section.AddWithFlags(std::string(5000, 'a'), DataFileEntryFlags::Gzip);
    document.section.AddSection().Add(7);
    document.Write();

    // These bytes are added without flags and so stay 5000 long, enough to pass the limit of 1000
    // set below.
    document.section.Add(Bytes(5000));
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    const rlimit fullDisk{1000, usual.rlim_max};
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that becomes the IoError.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    EXPECT_THROW(document.Write(), IoError);
    // The limit holds for the whole process, so it is lifted before anything else may write.
    setrlimit(RLIMIT_FSIZE, &usual);

    ASSERT_TRUE(document.Open(path));
    // Two entries, not three: the one added before the failed write never reached the file. The
    // check also guards the use of GetSection(1) below.
    ASSERT_EQ(document.section.Count(), 2u);
    EXPECT_EQ(document.section.FirstValue<std::string>(), std::string(5000, 'a'));
    EXPECT_EQ(document.section.GetSection(1)->Values<int>(), std::vector{7});
}

} // namespace

} // namespace sitework
