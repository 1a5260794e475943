/*
 * Pins down the binary layout of a machine's save state and how reading copes with old, damaged or
 * edited bytes. InWorld builds a sample, Written turns it into bytes and ReadAt reads bytes back
 * as a chosen format version; FromHex lets a test spell out the bytes themselves. The layout runs
 * in a fixed order, from id, fleet state and timers to the pose, machine state, condition and part
 * states, and the fleet state and version decide how far it goes. Damage in the later fields falls
 * back to defaults, but an impossible position makes the read throw.
 */
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "data/serializer/format_version.h"
#include "engine_api/system/log.h"
#include "machines/save/game_state_record_registry.h"
#include "machines/save/machine_save_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace sitework {
namespace {

// Spaces are there for the reader's eye and are dropped first; then every two digits make one
// byte, so "0A 00" gives 10 and 0. A single digit left over at the end is ignored. Numbers are
// spelled low byte first: "07000000" is the integer 7.
Bytes FromHex(std::string hex) {
    std::erase(hex, ' ');
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes Written(const MachineSaveState& state) {
    BinaryWriter writer;
    state.Write(writer);
    return writer.TakeBytes();
}

// The version is handed over beside the bytes, since Write stores none among them. That lets a
// test read the same bytes as different formats.
MachineSaveState ReadAt(const Bytes& bytes, FormatVersion version) {
    BinaryReader reader(bytes, version);
    MachineSaveState state;
    state.Read(reader);
    return state;
}

// The five timers 1, 2, 3, 4 and 5.
constexpr const char* kTimers = "0000803F 00000040 00004040 00008040 0000A040";

// Fills the fields with values unlike their defaults, such as machine state 4 against 0 and
// condition 0.5 against 1, so that a field that was not stored shows up when read back. The
// rotation keeps its default. The timers match kTimers.
MachineSaveState InWorld(std::int32_t state) {
    MachineSaveState record;
    record.id = 7;
    record.state = state;
    record.timers = {1, 2, 3, 4, 5};
    record.wasActive = true;
    record.position = {1, 2, 3};
    record.machineState = 4;
    record.condition = 0.5f;
    return record;
}

TEST(MachineSaveStateTest, StoresAsMuchAsItsFleetStateNeeds) {
    // The pose, machine state and condition are set here too, yet only id, state and timers are
    // written: 4 + 4 + 20 = 28 bytes.
    MachineSaveState notOwned = InWorld(MachineSaveState::kNotOwnedState);
    EXPECT_EQ(Written(notOwned), FromHex(std::string("07000000 00000000 ") + kTimers));

    // At the depot the condition, 0.5, follows the timers, and nothing else does.
    MachineSaveState atDepot = InWorld(MachineSaveState::kDepotState);
    EXPECT_EQ(Written(atDepot), FromHex(std::string("07000000 03000000 ") + kTimers + " 0000003F"));

    MachineSaveState inUse = InWorld(2);
    // The record is made by its class name because that name is also written ahead of its data,
    // for the reader to make the same class again. The id 9 appears twice in the bytes: as the
    // table's key and as the record's own field.
    auto plain = GameStateRecordRegistry::Create("GameStateRecord");
    plain->id = 9;
    inUse.partStates.Add(9, plain);
    EXPECT_EQ(Written(inUse), FromHex(std::string("07000000 02000000 ") + kTimers +
                                      " 01"                                       // active
                                      " 0000803F 00000040 00004040"               // position
                                      " 00000000 00000000 00000000 0000803F"      // rotation
                                      " 04000000 0000003F"                        // machine state, condition
                                      " 01000000"                                 // one part state
                                      " 0F000000 47616D655374617465526563 6F7264" // "GameStateRecord"
                                      " 09000000 09000000"));                     // part id, the record's id
}

TEST(MachineSaveStateTest, ReadsBackWhatItWrote) {
    MachineSaveState saved = InWorld(2);
    auto plain = GameStateRecordRegistry::Create("GameStateRecord");
    plain->id = 9;
    saved.partStates.Add(9, plain);
    // A turned rotation, of unit length (0.36 + 0.64 = 1), cannot be mistaken for the default one.
    saved.rotation = Quaternion(0, 0.6f, 0, 0.8f);
    const Bytes bytes = Written(saved);
    const MachineSaveState read = ReadAt(bytes, FormatVersion::Newest());
    EXPECT_EQ(read.id, 7);
    EXPECT_TRUE(read.wasActive);
    EXPECT_EQ(read.position, Vector3(1, 2, 3));
    EXPECT_EQ(read.rotation, Quaternion(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(read.machineState, 4);
    EXPECT_EQ(read.condition, 0.5f);
    EXPECT_EQ(read.timers[MachineSaveState::kTimeSinceControlled], 5.0f);
    // Must hold before the next line, which follows the pointer that Find returns.
    ASSERT_EQ(read.partStates.Count(), 1u);
    EXPECT_EQ(read.partStates.Find(9)->id, 9u);

    // A machine kept at the depot comes back as worn as it went in.
    const MachineSaveState depot = ReadAt(Written(InWorld(MachineSaveState::kDepotState)), FormatVersion::Newest());
    EXPECT_EQ(depot.state, MachineSaveState::kDepotState);
    EXPECT_EQ(depot.condition, 0.5f);
}

// Each old format stored fewer fields; what it did not store keeps its default.
TEST(MachineSaveStateTest, GatesTheFieldsByVersion) {
    struct Case {
        FormatVersion version;
        const char* afterState; // what that version stored between the state and the end, for a machine not owned
        int timersRead;
    };
    const Case cases[] = {
        {{0, 3}, "", 0},
        {{0, 5}, "01", 0},                                  // the dropped flag, no timers
        {{0, 6}, "0000803F 00000040 00004040 00008040", 4}, // four timers, no flag
        {{0, 9}, "0000803F 00000040 00004040 00008040", 4},
        {{1, 0}, "0000803F 00000040 00004040 00008040 0000A040", 5},
    };
    // Every row starts with id 7 and fleet state 0 and adds what its version stored after them.
    for (const Case& test : cases) {
        const MachineSaveState read =
            ReadAt(FromHex(std::string("07000000 00000000 ") + test.afterState), test.version);
        for (std::size_t timer = 0; timer < MachineSaveState::kTimerCount; ++timer) {
            // Timer n was stored as n + 1. For version 0.6, slots 0 to 3 read 1 to 4 and slot 4
            // stays 0.
            const bool stored = static_cast<int>(timer) < test.timersRead;
            EXPECT_EQ(read.timers[timer], stored ? static_cast<float>(timer) + 1.0f : 0.0f)
                << test.version.Number() << " timer " << timer;
        }
    }
}

TEST(MachineSaveStateTest, OlderSavesOfSomeMachinesHoldNoPartStates) {
    MachineSaveState saved = InWorld(2);
    saved.id = 11;
    // The sum below counts the bytes to keep: 8 for id and state, 20 for the timers, 1 for the
    // active flag, 12 for the position and 16 for the rotation, 57 in all.
    const Bytes full = Written(saved);
    // Version 1.4 stored only the pose for machine 11: the bytes end after the rotation.
    const Bytes legacy(full.begin(), full.begin() + 8 + 20 + 1 + 12 + 16);
    // For this machine and version the reader must stop after the rotation. Machine state and
    // condition then keep their defaults, 0 and 1, instead of the 4 and 0.5 that were saved.
    const MachineSaveState old = ReadAt(legacy, {1, 4});
    EXPECT_EQ(old.position, Vector3(1, 2, 3));
    EXPECT_EQ(old.machineState, 0);
    EXPECT_EQ(old.condition, 1.0f);

    // From 1.5 on, the same machine is read in full. Both id and version decide: 12 is not a
    // legacy machine even at 1.4, nor is 11 at 1.5.
    const MachineSaveState newer = ReadAt(full, {1, 5});
    EXPECT_EQ(newer.machineState, 4);
    EXPECT_TRUE(MachineSaveState::IsLegacyMachine(34, {1, 4}));
    EXPECT_FALSE(MachineSaveState::IsLegacyMachine(12, {1, 4}));
    EXPECT_FALSE(MachineSaveState::IsLegacyMachine(11, {1, 5}));
}

// A class name that no class has stops the table there: its body has no length, so what follows cannot be found.
// The machine loads with the table's failure defaults, and the reader does not run on into the bytes beyond.
TEST(MachineSaveStateTest, AnUnknownPartStateFailsOnlyThatMachinesTable) {
    // Declared ahead of the sink, which holds a reference to it, so that it outlives the sink.
    std::vector<std::string> log;
    const LogSink sink([&](LogType, std::string_view message) { log.emplace_back(message); });
    // The table announces two entries: one of class "None" for part 9, then a well-formed
    // GameStateRecord for part 10.
    const Bytes bytes = FromHex(std::string("07000000 02000000 ") + kTimers +
                                " 01 0000803F 00000040 00004040 00000000 00000000 00000000 0000803F"
                                " 04000000 0000003F 02000000"
                                " 04000000 4E6F6E65" // "None"
                                " 09000000 09000000"
                                " 0F000000 47616D655374617465526563 6F7264 0A000000 0A000000");
    const MachineSaveState read = ReadAt(bytes, FormatVersion::Newest());
    EXPECT_EQ(read.position, Vector3(1, 2, 3));
    // Machine state 4 and condition 0.5 stand before the table and could be read, yet they fall
    // back with it. The position is kept.
    EXPECT_EQ(read.machineState, 0);
    EXPECT_EQ(read.condition, 1.0f);
    // The entry for part 10 is not picked up either, although it is sound by itself.
    EXPECT_TRUE(read.partStates.IsEmpty());
    EXPECT_FALSE(log.empty());
}

TEST(MachineSaveStateTest, ACountBeyondTheBytesIsDamage) {
    const LogSink sink([](LogType, std::string_view) {});
    // The last four bytes are the part count, 2147483647, with no entry behind it. The count has
    // to be refused and the machine state 4 before it given up as well.
    const Bytes bytes = FromHex(std::string("07000000 02000000 ") + kTimers +
                                " 00 00000000 00000000 00000000 00000000 00000000 00000000 0000803F"
                                " 04000000 0000003F FFFFFF7F");
    const MachineSaveState read = ReadAt(bytes, FormatVersion::Newest());
    EXPECT_EQ(read.machineState, 0);
    EXPECT_TRUE(read.partStates.IsEmpty());
}

TEST(MachineSaveStateTest, AnUnreadableDepotConditionIsNew) {
    const LogSink sink([](LogType, std::string_view) {});
    // The fleet state is 3, the depot, but the bytes end after the timers, where the condition
    // should follow.
    const MachineSaveState read = ReadAt(FromHex(std::string("07000000 03000000 ") + kTimers), FormatVersion::Newest());
    EXPECT_EQ(read.condition, 1.0f);
    EXPECT_EQ(read.machineState, 0);
}

TEST(MachineSaveStateTest, NumbersThatNoGameWritesAreReadAsSoundOnesOrRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MachineSaveState edited = InWorld(2);
    edited.rotation = {nan, 0.0f, 0.0f, 1.0f};
    edited.condition = nan;
    edited.timers = {-1.0f, nan, 3.0f, std::numeric_limits<float>::infinity(), 5.0f};
    // The odd numbers take the whole way through bytes and back. NaN equals nothing, not even
    // itself, so the comparisons below would fail if one came through.
    const MachineSaveState read = ReadAt(Written(edited), FormatVersion::Newest());
    EXPECT_TRUE(read.rotation.Equals(Quaternion::Identity()));
    EXPECT_EQ(read.condition, 1.0f);
    // Each timer is judged by itself: the negative one, the NaN and the infinity become 0, while 3
    // and 5 stay.
    EXPECT_EQ(read.timers, (std::array<float, MachineSaveState::kTimerCount>{0.0f, 0.0f, 3.0f, 0.0f, 5.0f}));

    // A position is not replaced by a default: a NaN, or a height of 1e9, ends the read with a
    // FormatError.
    for (const Vector3 position : {Vector3{nan, 0.0f, 0.0f}, Vector3{0.0f, 1e9f, 0.0f}}) {
        MachineSaveState lost = InWorld(2);
        lost.position = position;
        EXPECT_THROW(ReadAt(Written(lost), FormatVersion::Newest()), FormatError);
    }
}

} // namespace
} // namespace sitework
