/*
 * Pins down the saved byte form of the crane hook, its winch and the attach point, and the names
 * by which the registry creates their records. Expected bytes are put together by hand and
 * compared with what a record writes, then read back under the current or an older format version.
 * For the hook and the attach point a flag after the id decides whether anything follows, and
 * newer versions only add fields at the end, so an older record is the beginning of a newer one.
 */
#include "cargo/hook/crane_hook_record.h"
#include "cargo/hook/hook_winch_record.h"
#include "cargo/receivers/cargo_attach_point_record.h"
#include "machines/save/game_state_record_registry.h"
#include "record_bytes.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using namespace test;

// The load is described twice, in the hook's own fields and in the nested whole record, and the
// two have to agree. hasRecord is not set here: reading sets it when the nested record is present.
CraneHookRecord MissionLoad() {
    CraneHookRecord record;
    record.id = 60;
    record.hasLoad = true;
    record.cargoName = "BrickPallet";
    record.cargoId = "p7";
    record.position = {1, 2, 3};
    record.materialAmount = 0.25f;
    record.missionBound = true;
    record.missionTag = "m1";
    record.stepId = "s2";
    record.record.name = "BrickPallet";
    record.record.id = "p7";
    record.record.BindToMission("m1", "s2");
    return record;
}

TEST(HookRecordsTest, TheRecordClassesAreKnownByTheirStoredNames) {
    // Saves refer to a record class by this text, so a changed name would leave existing saves
    // without a matching class.
    for (const std::string_view name : {"CraneHookRecord", "HookWinchRecord", "CargoAttachPointRecord"}) {
        const auto record = GameStateRecordRegistry::Create(name);
        ASSERT_TRUE(record) << name;
        EXPECT_EQ(record->ClassName(), name);
    }
}

TEST(HookRecordsTest, AnEmptyHookIsItsIdAndOneFalse) {
    CraneHookRecord record;
    record.id = 60;
    // A stale name without hasLoad shows that the flag alone decides what is written.
    record.cargoName = "left over";
    const Bytes bytes = BytesOf(record);
    EXPECT_EQ(bytes, Concat({Raw(std::uint32_t{60}), Raw(std::uint8_t{0})}));
    const auto back = ReadBack<CraneHookRecord>(bytes);
    EXPECT_FALSE(back.hasLoad);
    EXPECT_TRUE(back.cargoName.empty());
}

TEST(HookRecordsTest, AHookedMissionLoadKeepsItsPoseTankMissionAndWholeRecord) {
    const CraneHookRecord record = MissionLoad();
    // The eight floats are three of position, four of rotation and the tank level of 0.25.
    const Bytes head = Concat({Raw(std::uint32_t{60}), Raw(std::uint8_t{1}), Text("BrickPallet"), Text("p7"),
                               Floats({1, 2, 3, 0, 0, 0, 1, 0.25f}), Raw(std::uint8_t{1}), Text("m1"), Text("s2")});
    const Bytes bytes = BytesOf(record);
    // The three-argument std::equal reads as many bytes as head has without checking the other
    // side, so the length has to be settled first.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(head.size()), bytes.end()), BytesOf(record.record));

    const auto back = ReadBack<CraneHookRecord>(bytes);
    EXPECT_EQ(back.id, 60u);
    EXPECT_EQ(back.cargoId, "p7");
    EXPECT_EQ(back.position, (Vector3{1, 2, 3}));
    EXPECT_EQ(back.materialAmount, 0.25f);
    EXPECT_EQ(back.missionTag, "m1");
    EXPECT_EQ(back.stepId, "s2");
    ASSERT_TRUE(back.hasRecord);
    EXPECT_TRUE(back.record.missionBound);
    EXPECT_EQ(back.record.missionTag, "m1");
}

TEST(HookRecordsTest, OlderHookRecordsReadOnlyTheFieldsTheirVersionHeld) {
    // These fields are in every version read here. Version 1.3 adds the amount, and by 2.3 the
    // mission flag and its two strings follow; each step below appends just what its version held,
    // and the fields beyond it have to keep their defaults.
    const Bytes common = Concat(
        {Raw(std::uint32_t{60}), Raw(std::uint8_t{1}), Text("BrickPallet"), Text("p7"), Floats({1, 2, 3, 0, 0, 0, 1})});
    const auto v10 = ReadBack<CraneHookRecord>(common, {1, 0});
    EXPECT_EQ(v10.materialAmount, 0.0f);
    EXPECT_FALSE(v10.missionBound);

    const auto v13 = ReadBack<CraneHookRecord>(Concat({common, Floats({0.5f})}), {1, 3});
    EXPECT_EQ(v13.materialAmount, 0.5f);
    EXPECT_FALSE(v13.missionBound);

    const auto v23 = ReadBack<CraneHookRecord>(
        Concat({common, Floats({0.5f}), Raw(std::uint8_t{1}), Text("m1"), Text("s2")}), {2, 3});
    EXPECT_EQ(v23.stepId, "s2");
    EXPECT_FALSE(v23.hasRecord);
}

TEST(HookRecordsTest, TheWinchStoresTheLoadFlagAndTheBlockPosition) {
    HookWinchRecord record;
    record.id = 61;
    record.hadLoad = true;
    record.localPosition = {0, -6.5f, 0};
    const Bytes bytes = BytesOf(record);
    EXPECT_EQ(bytes, Concat({Raw(std::uint32_t{61}), Raw(std::uint8_t{1}), Floats({0, -6.5f, 0})}));
    // No field is gated: the oldest saves hold them all.
    const auto back = ReadBack<HookWinchRecord>(bytes, {0, 1});
    EXPECT_TRUE(back.hadLoad);
    EXPECT_EQ(back.localPosition, (Vector3{0, -6.5f, 0}));
}

TEST(HookRecordsTest, AnAttachPointKeepsTheWholeRecordOfItsPieceFromVersionTwoFourOn) {
    CargoAttachPointRecord record;
    record.id = 70;
    record.attached = true;
    record.cargoName = "OilBarrel";
    record.cargoId = "b1";
    record.record.name = "OilBarrel";
    record.record.id = "b1";
    record.record.materialAmount = 0.75f;
    record.record.BindToMission("m3", "s1");
    // Up to version 2.3 this head was the entire record, so the same bytes serve as the start of
    // the current form and, further down, as a complete older one.
    const Bytes head = Concat({Raw(std::uint32_t{70}), Raw(std::uint8_t{1}), Text("OilBarrel"), Text("b1")});
    const Bytes bytes = BytesOf(record);
    EXPECT_EQ(bytes, Concat({head, BytesOf(record.record)}));
    const auto back = ReadBack<CargoAttachPointRecord>(bytes);
    ASSERT_TRUE(back.hasRecord);
    EXPECT_EQ(back.record.materialAmount, 0.75f);
    EXPECT_EQ(back.record.stepId, "s1");

    const auto old = ReadBack<CargoAttachPointRecord>(head, {2, 3});
    EXPECT_EQ(old.cargoId, "b1");
    EXPECT_FALSE(old.hasRecord);

    CargoAttachPointRecord empty;
    empty.id = 70;
    EXPECT_EQ(BytesOf(empty), Concat({Raw(std::uint32_t{70}), Raw(std::uint8_t{0})}));
}

} // namespace
} // namespace sitework
