#include "data/datafile/data_file.h"
#include "data/streams/gzip.h"
#include "foundation/io/memory_stream.h"
#include "foundation/io/whole_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace sitework {

namespace {

struct Document : DataFile {
    Document() : DataFile({"qvp", {2, 3}}) {}
    void LoadBytes(Bytes bytes) { Load(std::make_shared<MemoryStream>(std::move(bytes))); }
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

Bytes FileWith(std::size_t position, std::uint8_t value) {
    Bytes bytes = kFile;
    bytes[position] = value;
    return bytes;
}

TEST(DataFile, WritesExactBytes) {
    Document document;
    document.section.Add(kDigits);
    Bytes bytes = document.ToBytes();
    std::fill_n(&bytes[26], 8, 0); // the timestamp
    EXPECT_EQ(bytes, kFile);
    EXPECT_EQ(Checksums::Crc16(kDigits), (Crc16Bytes{0x37, 0x4B}));
}

TEST(DataFile, DamagedTablesLeaveTheLoadedDocumentAlone) {
    Document document;
    document.LoadBytes(kFile);
    for (std::size_t length = 0; length < kFile.size(); ++length) {
        EXPECT_THROW(document.LoadBytes({kFile.begin(), kFile.begin() + length}), FormatError) << length;
    }
    EXPECT_THROW(document.LoadBytes(FileWith(56, 38)), FormatError) << "a cycle";
    EXPECT_THROW(document.LoadBytes(FileWith(71, 255)), FormatError) << "a huge count";
    EXPECT_THROW(document.LoadBytes(FileWith(82, 7)), FormatError) << "an unknown kind";
    EXPECT_THROW(document.LoadBytes(FileWith(97, 255)), FormatError) << "a huge payload";
    EXPECT_EQ(document.section.FirstValue<Bytes>(), kDigits);
}

TEST(DataFile, DamagedOrUnsupportedValuesFailWhenDecoded) {
    for (const Bytes& file : {FileWith(102, 'x'), FileWith(98, 0x05), FileWith(98, 0x09), FileWith(98, 0x22)}) {
        Document document;
        document.LoadBytes(file);
        EXPECT_THROW(document.section.FirstValue<Bytes>(), FormatError);
    }
    EXPECT_THROW(Gzip::Decompress(Gzip::Compress(Bytes(100'000)), 50'000), FormatError);
}

TEST(DataFile, AFailedWriteLeavesTheOldFileWhole) {
    const test::TemporaryDirectory folder;
    const auto path = folder.Path() / "slot" / "save";
    Document document;
    document.Create(path);
    document.section.AddWithFlags(std::string(5000, 'a'), DataFileEntryFlags::Gzip);
    document.section.AddSection().Add(7);
    document.Write();

    document.section.Add(Bytes(5000));
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit fullDisk{1000, usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    EXPECT_THROW(document.Write(), IoError);
    setrlimit(RLIMIT_FSIZE, &usual);

    ASSERT_TRUE(document.Open(path));
    ASSERT_EQ(document.section.Count(), 2u);
    EXPECT_EQ(document.section.FirstValue<std::string>(), std::string(5000, 'a'));
    EXPECT_EQ(document.section.GetSection(1)->Values<int>(), std::vector{7});
}

} // namespace

} // namespace sitework
