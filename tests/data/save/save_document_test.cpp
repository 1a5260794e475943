/*
 * Checks the byte layout of a save, the ways a damaged one is refused, and the rotation of its
 * backups. The document tests build a save with Add and ToBytes, patch single bytes in it and read
 * it back with Load. CheckValues has to follow Load, which may let damage through. Both damage
 * tests also read the unpatched bytes, so a throw there can be put down to the patch. The backup
 * tests work on real files in a temporary folder, with a counter looked up by slot number.
 */
#include "data/save/save_backups.h"
#include "data/save/save_document.h"
#include "foundation/io/memory_stream.h"
#include "foundation/io/whole_file.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <cstring>

namespace sitework {

namespace {

TEST(SaveDocument, AnEmptySaveHasTheHeaderAndElevenSections) {
    SaveDocument document;
    const Bytes bytes = document.ToBytes();
    ASSERT_EQ(bytes.size(), 350u) << "header, root table, eleven empty sections and the trailer";
    EXPECT_EQ(AsText(ByteSpan(bytes).subspan(1, 3)), "qvp");
    // Puts four bytes together, lowest first: the length 350 is stored as 94, 1, 0, 0, and 94 + 1
    // * 256 = 350.
    const auto number = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(number(8), 2) << "major";
    EXPECT_EQ(number(12), 4) << "minor";
    EXPECT_EQ(number(18), 38) << "header length";
    EXPECT_EQ(number(34), 350) << "file length";
    EXPECT_EQ(number(38 + 8), 11) << "root entries";
    for (int section = 0; section < 11; ++section) {
        // The root table follows the 38-byte header. Its offsets begin 18 bytes in and take four
        // bytes each, so the first is read at 56 and the eleventh at 96. They count from the start
        // of the file.
        const auto offset = static_cast<std::size_t>(number(38 + 18 + 4 * section));
        EXPECT_EQ(bytes[offset + 2], section + 1) << "the marks run 1 to 11";
    }
}

// Members are initialised in the order declared, so `directory` has to stand before `folder` and
// `save`, which are built from its path.
struct BackupTest : test::EngineTest {
    test::TemporaryDirectory directory;
    std::filesystem::path folder = directory.Path() / "slot1";
    std::filesystem::path save = folder / "career1.sav";

    BackupTest() { std::filesystem::create_directories(folder / "backups"); }
};

TEST_F(BackupTest, TheCounterRunsOnceRoundAndAMissingSaveWritesNothing) {
    SaveBackups::WriteBackup(1, save, folder / "backups");
    EXPECT_EQ(SaveBackups::GetCounter(1), 0);
    EXPECT_TRUE(SaveBackups::List(folder / "backups", save).empty());
    SaveBackups::SetCounter(1, 99);
    EXPECT_EQ(SaveBackups::GetCounter(1), 0) << "a counter out of its range starts the rotation again";

    WriteFileAtomically(save, AsBytes("first"));
    // 20 is the last number of the rotation: the backup is still written under it, and only then
    // does the counter go back to 0.
    SaveBackups::SetCounter(1, 20);
    SaveBackups::WriteBackup(1, save, folder / "backups");
    EXPECT_EQ(SaveBackups::GetCounter(1), 0);
    EXPECT_EQ(ReadFile(SaveBackups::BackupPath(folder / "backups", save, 20)),
              Bytes(AsBytes("first").begin(), AsBytes("first").end()));
}

TEST_F(BackupTest, ListingOrdersByTimeAndRemovesEmptyBackups) {
    const std::filesystem::path backups = folder / "backups";
    const auto now = std::filesystem::file_time_type::clock::now();
    // The ages run against the numbers, 12 being the oldest and 3 the newest, so a list sorted by
    // number would fail. The times are set by hand because files written moments apart could share
    // one.
    for (const auto& [number, age] : {std::pair{12, 3}, {7, 2}, {3, 1}}) {
        const auto path = SaveBackups::BackupPath(backups, save, number);
        WriteFileAtomically(path, AsBytes("save"));
        std::filesystem::last_write_time(path, now - std::chrono::hours(age));
    }
    // Listing is not a pure read: List deletes this backup of no bytes and leaves it out of the
    // result.
    WriteFileAtomically(SaveBackups::BackupPath(backups, save, 5), {});

    const std::vector<BackupEntry> entries = SaveBackups::List(backups, save);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, SaveBackups::BackupPath(backups, save, 12));
    EXPECT_EQ(entries[2].path, SaveBackups::BackupPath(backups, save, 3)) << "the newest last";
    EXPECT_FALSE(std::filesystem::exists(SaveBackups::BackupPath(backups, save, 5)));
}

TEST(SaveDocument, ASectionUnderAMarkThatIsNotItsOwnIsDamage) {
    SaveDocument written;
    written.Section(SaveSection::JobSites).Add(std::int32_t{9});
    const Bytes good = written.ToBytes();
    const std::array<std::uint8_t, 8> jobSites{0, 0, 9, 0, 's', 'e', 'c', 't'};
    const auto header = std::search(good.begin(), good.end(), jobSites.begin(), jobSites.end());
    ASSERT_NE(header, good.end());
    // 13 lies past the last mark, 11, while 5 is in range but belongs to another section. Load has
    // to accept both here, since only CheckValues is expected to throw.
    for (const std::uint8_t mark : {std::uint8_t{13}, std::uint8_t{5}}) {
        Bytes bytes = good;
        bytes[static_cast<std::size_t>(header - good.begin()) + 2] = mark;
        SaveDocument read;
        read.Load(std::make_shared<MemoryStream>(bytes));
        EXPECT_THROW(read.CheckValues(), FormatError) << "mark " << int{mark};
    }
    SaveDocument read;
    read.Load(std::make_shared<MemoryStream>(good));
    EXPECT_NO_THROW(read.CheckValues());
}

TEST(SaveDocument, AValueTakenAsItsBytesKeepsTheVersionOfItsFile) {
    SaveDocument written;
    written.Section(SaveSection::Machines).Add(std::int32_t{7});
    Bytes bytes = written.ToBytes();
    // An older save: its records are in that version's layout, and whoever decodes the bytes needs to know it.
    const std::int32_t older[] = {1, 4};
    // Major and minor stand at bytes 8 and 12, so this one copy turns version 2.4 into 1.4.
    std::memcpy(bytes.data() + 8, older, sizeof(older));
    SaveDocument read;
    read.Load(std::make_shared<MemoryStream>(bytes));
    // Asking for a StoredValue skips the decoding: the entry's raw bytes 7, 0, 0, 0 come back with
    // the version of the file's header.
    const StoredValue value = read.Section(SaveSection::Machines).GetEntry(0)->GetValue<StoredValue>();
    EXPECT_EQ(value.version, (FormatVersion{1, 4}));
    EXPECT_EQ(value.bytes, BinarySerializer::ToBytes(std::int32_t{7}));
}

TEST(SaveDocument, ASectionCountThatLostItsEntriesIsDamage) {
    SaveDocument written;
    written.Section(SaveSection::CargoPieces).Add(std::int32_t{4});
    written.Section(SaveSection::CargoPieces).Add(std::int32_t{5});
    written.Section(SaveSection::JobSites).Add(std::int32_t{9});
    const Bytes good = written.ToBytes();
    // The count stands right after a section's entry header; lowered, the last entries would be left out with their
    // checksums sound.
    const std::array<std::uint8_t, 12> cargo{0, 0, 3, 0, 's', 'e', 'c', 't', 2, 0, 0, 0};
    const auto header = std::search(good.begin(), good.end(), cargo.begin(), cargo.end());
    ASSERT_NE(header, good.end());
    // Of the two cargo entries, a count of 1 hides the second and a count of 0 hides both.
    for (const std::uint8_t count : {std::uint8_t{1}, std::uint8_t{0}}) {
        Bytes bytes = good;
        bytes[static_cast<std::size_t>(header - good.begin()) + 8] = count;
        SaveDocument read;
        try {
            read.Load(std::make_shared<MemoryStream>(bytes));
        } catch (const FormatError&) {
            continue; // refused while reading the tables is as good
        }
        EXPECT_THROW(read.CheckValues(), FormatError) << "count " << int{count};
    }
    SaveDocument read;
    read.Load(std::make_shared<MemoryStream>(good));
    EXPECT_NO_THROW(read.CheckValues());
}

} // namespace

} // namespace sitework
