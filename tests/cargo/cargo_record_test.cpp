/*
 * Pins down the saved byte form of cargo pieces, load beds and the store. Records are turned into
 * bytes and back with BytesOf and ReadBack, and some layouts are also spelled out by hand, so that
 * a change in the order or width of a field shows even if writer and reader change together. Older
 * layouts are made by cutting bytes from a current record and reading the rest under an older
 * format version. Damaged data has to end in a FormatError.
 */
#include "cargo/manager/cargo_store.h"
#include "cargo/receivers/cargo_holder_record.h"
#include "cargo/save/cargo_record.h"
#include "record_bytes.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using namespace test;

TEST(CargoRecordTest, AFreePieceIsWrittenFieldByFieldWithoutTheMissionStrings) {
    CargoRecord record;
    record.name = "BrickPallet";
    record.id = "a1";
    record.position = {1, 2, 3};
    record.materialAmount = 0.5f;
    // The seven floats after the two strings are the position and the rotation, whose default is
    // the identity 0, 0, 0, 1. An unbound piece ends with its flag bytes, with no empty strings
    // after them.
    const Bytes expected =
        Concat({Text("BrickPallet"), Text("a1"), Raw(1.0f), Raw(2.0f), Raw(3.0f), Raw(0.0f), Raw(0.0f), Raw(0.0f),
                Raw(1.0f), Raw(0.5f), Raw(std::int32_t{0}), Raw(std::uint8_t{0}), Raw(std::uint8_t{0})});
    EXPECT_EQ(BytesOf(record), expected);
    const CargoRecord back = ReadBack<CargoRecord>(expected);
    EXPECT_EQ(back.name, "BrickPallet");
    EXPECT_EQ(back.position, record.position);
    EXPECT_FLOAT_EQ(back.materialAmount, 0.5f);
    EXPECT_TRUE(back.missionTag.empty());
    EXPECT_FALSE(back.live);
}

TEST(CargoRecordTest, ARackCarrierKeepsItsChildrenAndItsMissionInOrder) {
    CargoRecord carrier;
    carrier.name = "Rack";
    carrier.id = "r";
    carrier.kind = CargoRecord::kRackKind;
    carrier.bedActive = true;
    carrier.BindToMission("Harbour", "step-1");
    carrier.children.resize(2);
    carrier.children[0].name = "OilBarrel";
    carrier.children[1].name = "SackPallet";
    const CargoRecord back = ReadBack<CargoRecord>(BytesOf(carrier));
    EXPECT_TRUE(back.bedActive);
    EXPECT_EQ(back.missionTag, "Harbour");
    EXPECT_EQ(back.stepId, "step-1");
    ASSERT_EQ(back.children.size(), 2u);
    EXPECT_EQ(back.children[1].name, "SackPallet");
}

TEST(CargoRecordTest, ASaveOfVersionOneHasNoMaterialAmount) {
    CargoRecord record;
    record.name = "OilBarrel";
    Bytes bytes = BytesOf(record);
    // Without the four bytes of the amount, as version 1.0 wrote it.
    const std::size_t amountAt = Text("OilBarrel").size() + Text("").size() + 7 * sizeof(float);
    // The amount follows the name, the empty id and 28 bytes of pose, seven floats of four bytes.
    // If the reader still expected it under version 1.0, it would take the next field for the
    // amount and shift all that follows.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(amountAt),
                bytes.begin() + static_cast<std::ptrdiff_t>(amountAt + sizeof(float)));
    const CargoRecord back = ReadBack<CargoRecord>(bytes, FormatVersion{1, 0});
    EXPECT_EQ(back.materialAmount, 0.0f);
    EXPECT_EQ(back.kind, 0);
}

TEST(CargoRecordTest, DamagedFilesAreRefusedNotFollowed) {
    // A rack inside a rack without end.
    CargoRecord deep;
    // The loop runs kMaxNesting + 1 times, so the chain holds one rack more than the limit; with a
    // limit of 2 it would be three. Each level gets a single child, so the pointer into its vector
    // stays valid.
    CargoRecord* level = &deep;
    for (int i = 0; i <= CargoRecord::kMaxNesting; ++i) {
        level->kind = CargoRecord::kRackKind;
        level = &level->children.emplace_back();
    }
    const Bytes nested = BytesOf(deep);
    EXPECT_THROW(ReadBack<CargoRecord>(nested), FormatError);

    // A bed that claims more pieces than there are bytes, or a negative count.
    for (const std::int32_t count : {-1, 1000000}) {
        // The count is the last field here, so any number above zero already claims more than the
        // data holds.
        const Bytes bed = Concat({Raw(std::uint32_t{50}), Raw(std::uint8_t{1}), Raw(std::uint8_t{0}), Raw(count)});
        EXPECT_THROW(ReadBack<CargoHolderRecord>(bed), FormatError) << count;
    }
    // A store that names a type twice.
    const Bytes store =
        Concat({Raw(std::int32_t{2}), Text("A"), Raw(std::int32_t{1}), Text("A"), Raw(std::int32_t{2})});
    EXPECT_THROW(ReadBack<CargoStore>(store), FormatError);
}

TEST(CargoRecordTest, AnEmptyBedIsItsIdAndAFalseByte) {
    CargoHolderRecord empty;
    empty.id = 50;
    EXPECT_EQ(BytesOf(empty), Concat({Raw(std::uint32_t{50}), Raw(std::uint8_t{0})}));
}

TEST(CargoRecordTest, ABedRecordOfAnOlderSaveHasNoWholeRecords) {
    CargoHolderRecord bed;
    bed.id = 50;
    bed.active = true;
    bed.cargoNames = {"PipeBundle"};
    bed.ids = {"p"};
    // The lists run in parallel: the same index in each describes the same piece. The bundle's z
    // of -1.3 is the middle of its two cells, between -0.65 and -1.95.
    bed.kinds = {0};
    bed.materialAmounts = {0};
    bed.localPositions = {{0.6f, 0, -1.3f}};
    bed.cellLists = {{{1, 0, 0}, {1, 0, 1}}};
    CargoRecord whole;
    whole.BindToMission("Harbour", "s");
    bed.records = {whole};
    const Bytes bytes = BytesOf(bed);
    const CargoHolderRecord now = ReadBack<CargoHolderRecord>(bytes);
    ASSERT_EQ(now.records.size(), 1u);
    EXPECT_EQ(now.records[0].missionTag, "Harbour");
    EXPECT_EQ(now.cellLists, bed.cellLists);

    // The whole records come last, so dropping as many bytes as the one record takes leaves the
    // layout of version 2.3.
    const Bytes older(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(BytesOf(whole).size()));
    const CargoHolderRecord then = ReadBack<CargoHolderRecord>(older, FormatVersion{2, 3});
    EXPECT_TRUE(then.records.empty());
    EXPECT_EQ(then.cargoNames, bed.cargoNames);
}

} // namespace
} // namespace sitework
