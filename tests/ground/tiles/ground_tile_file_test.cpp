/*
 * Checks that a stack of ground layers survives the way to disk and back, and what is loaded or
 * kept when a file is cut, damaged or cannot be written. Most tests start from the same
 * three-layer stack, encode or save it, and read it through a bare reader or a second table, so
 * that nothing is answered from the first table's memory. Failures are provoked on purpose, and
 * their log lines must be taken with `TakeErrors`, because the fixture fails a test that leaves an
 * error behind.
 */
#include "data/streams/gzip.h"
#include "foundation/io/whole_file.h"
#include "ground/tiles/ground_fixture.h"
#include "ground/tiles/ground_tile_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sitework::test {
namespace {

// One leading byte, then six for each of the 128 x 128 cells, the height's high and low byte
// first: 98305 bytes a layer, before compression.
constexpr std::size_t kLayerRecord = 1 + 6 * 128 * 128;

class GroundTileFileTest : public GroundTest {
protected:
    /// A tile with a dug and heaped surface, flags and slopes, and two layers of loose material on it.
    GroundTile& BuildStack() {
        GroundTile& root = FlatTile(2, -3, 12.0f);
        for (std::int32_t i = 0; i < 128; ++i) {
            // 7 and 128 share no factor, so the 128 dug cells fall in 128 different rows as well
            // as columns. Depths run from 0 to 0.49 m.
            root.AddHeight(i, (i * 7) % 128, 1, true, -0.01f * static_cast<float>(i % 50));
        }
        root.Cells()[static_cast<std::size_t>(root.Index(5, 6))].SetSlope(100, 160);
        root.SetCellFlags(5, 6, kCellFirm | kCellHeightCap, false);
        root.AddHeight(10, 10, 3, false, 1.234f);
        // Each new ground type put on the top layer adds a layer: type 3 lies on the root and type
        // 5 on that, which makes the three records the tests count.
        root.GetTopTile().AddHeight(10, 10, 5, false, 2.55f);
        root.GetTopTile().SetCellFlags(10, 10, kCellMarkBlue, false);
        return root;
    }

    std::filesystem::path SavePath() const { return table.GetTileSavePath(2, -3); }
};

// Walks both stacks from the root up in step; the checks after the loop catch a stack with more
// layers than the other.
void ExpectSameStack(const GroundTile& expected, const GroundTile& actual) {
    const GroundTile* a = &expected;
    const GroundTile* b = &actual;
    for (; a != nullptr && b != nullptr; a = a->Child(), b = b->Child()) {
        ASSERT_EQ(a->GetGroundType(), b->GetGroundType());
        for (std::size_t i = 0; i < a->Cells().size(); ++i) {
            const GroundCell& x = a->Cells()[i];
            const GroundCell& y = b->Cells()[i];
            // Heights are compared by their stored code, since a float such as 1.234 comes back as
            // 1.23 and would not be equal.
            ASSERT_EQ(HeightBytes::Code(x.height), HeightBytes::Code(y.height)) << "cell " << i;
            ASSERT_EQ(x.normalX, y.normalX);
            ASSERT_EQ(x.normalZ, y.normalZ);
            ASSERT_EQ(x.flags, y.flags);
        }
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

TEST_F(GroundTileFileTest, ASavedStackLoadsBackCellForCell) {
    GroundTile& root = BuildStack();
    const std::vector<std::uint8_t> content = root.EncodeStack();
    ASSERT_EQ(content.size(), 3 * kLayerRecord);
    // The delta layer of 1.234 is stored as 123 hundredths: bytes 0 and 123.
    const std::size_t cell = 10 + 10 * 128;
    EXPECT_EQ(content[kLayerRecord + 1 + 6 * cell], 0);
    EXPECT_EQ(content[kLayerRecord + 1 + 6 * cell + 1], 123);
    EXPECT_EQ(content[2 * kLayerRecord + 1 + 6 * cell], 1);
    EXPECT_EQ(content[2 * kLayerRecord + 1 + 6 * cell + 1], 0);

    ASSERT_TRUE(root.Save(false));
    // A saved tile is read back as it was, instead of the built-in ground.
    GroundTileTable other;
    other.saveFolder = table.saveFolder;
    other.defaultFolder = table.defaultFolder;
    // The second table shares only the folders with the first, so what it holds must have come
    // from disk.
    GroundTile& loaded = other.CreateTile(2, -3, 0, false, 1, false, 12.0f);
    ExpectSameStack(root, loaded);
    EXPECT_NEAR(loaded.Child()->GetTotalHeight(), 1.23, 1e-5);

    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(table.saveFolder)) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "the temporary file of the save is gone";
}

TEST_F(GroundTileFileTest, AFileCutInsideALayerResetsTheLayersBelowIt) {
    GroundTile& root = BuildStack();
    std::vector<std::uint8_t> content = root.EncodeStack();
    // The first record is whole, yet its content is not kept either: the load is all or nothing.
    content.resize(kLayerRecord + 100); // ends inside the second record

    auto free = GroundTile::CreateTileObject();
    GroundTileReader reader(content);
    EXPECT_FALSE(free->Init({.tileIndex = {2, -3}, .reader = &reader, .baseHeight = 12.0f}));
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FLOAT_EQ(free->GetHeight(0, 0), 12.0f);
    // The sum shows that the root was reset too. Its dug cells would take about 28.28 m off the
    // 196608 m of a flat layer, while cell (0, 0) was dug by 0 and proves nothing alone.
    EXPECT_NEAR(free->GetTotalHeight(), 12.0 * 128 * 128, 1e-2);
    ASSERT_NE(free->Child(), nullptr);
    EXPECT_FLOAT_EQ(free->Child()->GetOwnHeight(10, 10), 0.0f);

    // A file that ends exactly after a record is complete.
    content.resize(kLayerRecord);
    auto complete = GroundTile::CreateTileObject();
    GroundTileReader whole(content);
    EXPECT_TRUE(complete->Init({.tileIndex = {2, -3}, .reader = &whole, .baseHeight = 12.0f}));
    EXPECT_EQ(complete->Child(), nullptr);
    EXPECT_FLOAT_EQ(complete->GetHeight(5, 6), root.GetHeight(5, 6));
}

TEST_F(GroundTileFileTest, ACutOrDamagedSavedTileLoadsTheBuiltInTile) {
    // The built-in ground of the tile is a slope.
    GroundTile& builtIn = FlatTile(2, -3, 4.0f);
    for (std::int32_t col = 0; col < 128; ++col) {
        builtIn.SetHeight(col, 0, 1, true, 4.0f + 0.01f * static_cast<float>(col));
    }
    ASSERT_TRUE(builtIn.ExportDefaultData(table.defaultFolder / GroundTileTable::GetTileResourceName(2, -3)));
    // Read before `BuildStack` creates the tile at this index anew. The 4.77 m here differs from
    // the 12 m of the saved stack and of the base height below, so the result tells which source
    // was loaded.
    const float builtInHeight = builtIn.GetHeight(77, 0);

    const std::vector<std::uint8_t> saved = Gzip::Compress(BuildStack().EncodeStack());
    std::vector<std::uint8_t> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(saved.size() / 2));
    std::vector<std::uint8_t> flipped = saved;
    flipped[saved.size() / 2] ^= 0x5A;
    std::vector<std::uint8_t> shortContent(Gzip::Compress(std::vector<std::uint8_t>(kLayerRecord - 1, 3)));
    // Three kinds of damage: a gzip stream that stops halfway, one with a changed byte in its
    // middle, and a sound stream whose content is one byte short of a record.
    for (const auto& file : {cut, flipped, shortContent}) {
        WriteFileAtomically(SavePath(), file);
        GroundTile& loaded = table.CreateTile(2, -3, 0, false, 1, false, 12.0f);
        EXPECT_FALSE(TakeErrors().empty());
        EXPECT_FLOAT_EQ(loaded.GetHeight(77, 0), builtInHeight);
        EXPECT_EQ(loaded.Child(), nullptr);
    }
}

TEST_F(GroundTileFileTest, OnlyARootIsSavedAndAFailedWriteReportsIt) {
    GroundTile& root = BuildStack();
    // A layer above the root has no file of its own; the root's file holds the whole stack.
    EXPECT_FALSE(root.GetTopTile().Save(false));
    EXPECT_EQ(TakeWarnings().size(), 1u);

    // A folder where the file should go cannot be written over; the failure is reported, not hidden.
    std::filesystem::create_directories(SavePath());
    EXPECT_FALSE(root.Save(false));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(GroundTileFileTest, AWriteThatFailsKeepsTheLastSavedGround) {
    GroundTile& root = BuildStack();
    ASSERT_TRUE(root.Save(false));
    const float saved = root.GetTopTile().GetHeight(10, 10);
    // Makes the ground in memory differ from the file, so that a partly written new state would
    // show in the height read back.
    root.AddHeight(10, 10, 1, true, -3.0f);
    // The file cannot be written beside the old one: the old one is what the next start reads.
    std::filesystem::create_directories(std::filesystem::path(SavePath()) += ".new");
    EXPECT_FALSE(root.Save(false));
    EXPECT_EQ(TakeErrors().size(), 1u);
    GroundTileTable other;
    other.saveFolder = table.saveFolder;
    // The tolerance covers the rounding to hundredths: 1.234 is read back as 1.23, which is 0.004
    // less.
    EXPECT_NEAR(other.CreateTile(2, -3, 0, true, 1, false, 12.0f).GetTopTile().GetHeight(10, 10), saved, 0.006f);
}

TEST_F(GroundTileFileTest, ASaveReplacesTheOldFileWhole) {
    GroundTile& root = BuildStack();
    ASSERT_TRUE(root.Save(false));
    root.AddHeight(64, 64, 1, false, 3.0f);
    ASSERT_TRUE(root.Save(false));
    const auto reader = GroundTileReader::Open(SavePath());
    // `Remaining` counts unpacked bytes. Had the second save been appended to the first, there
    // would be six records.
    EXPECT_EQ(reader->Remaining(), 3 * kLayerRecord);
    ASSERT_TRUE(root.Save(true));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SavePath()) += GroundTileTable::kBackupSuffix));
    EXPECT_TRUE(table.DeleteTileBackup(2, -3));
    EXPECT_TRUE(table.DeleteTileFile(2, -3));
    // Nothing is left to delete, which is reported as false and not as an error.
    EXPECT_FALSE(table.DeleteTileFile(2, -3));
}

} // namespace
} // namespace sitework::test
