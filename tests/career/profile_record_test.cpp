/*
 * Writes profiles to bytes and reads them back, whole, from an older format, cut short or with
 * damaged content. The format carries no field names, so each value is found by its position, and
 * the version given to the reader decides which fields it expects there. Reading also acts on
 * static state: the options and the loan found in a profile become the ones in force. The career
 * part is read only while a slot is selected, so the fixture selects one first and clears the
 * current loan at the end. Tests that check this static state reset it between writing and
 * reading, so the value can only have come from the bytes.
 */
#include "career/finance/loan_catalogue.h"
#include "career_fixture.h"
#include "data/config/game_options.h"
#include "data/serializer/binary_reader.h"

#include <functional>

namespace sitework {

namespace {

struct ProfileRecordTest : test::CareerTest {
    ProfileRecordTest() { SelectNewSlot(); }
    ~ProfileRecordTest() override { LoanCatalogue::SetCurrentLoan(nullptr); }

    static GameState Read(ByteSpan bytes, FormatVersion version) {
        BinaryReader reader(bytes, version);
        return reader.ReadObject<GameState>();
    }

    static Bytes Write(const GameState& profile) {
        BinaryWriter writer;
        writer.WriteObject(profile);
        return writer.TakeBytes();
    }

    /// A profile as an older build wrote it: the texts, then the career without the fields added since 1.1.
    static Bytes VersionOneOneBytes() {
        // The order and width of each write below must match what the reader expects for version
        // 1.1. One value too many or too few would shift everything after it.
        BinaryWriter writer;
        for (const char* text : {"0.9", "Digger & Sons", "note"}) {
            writer.WriteString(text);
        }
        writer.WriteBytes(std::array<std::uint8_t, 4>{10, 20, 30, 255});
        writer.WriteInt32(2); // slot at save
        writer.WriteBoolean(false);
        writer.WriteInt32(2); // slot
        writer.WriteInt32(12'345);
        writer.WriteInt32(1'500);
        writer.WriteInt32(2);
        writer.WriteInt32(0);
        writer.WriteSingle(0.5f);
        writer.WriteInt32(-1);
        writer.WriteSingle(0.0f);
        writer.WriteSingle(10.0f);
        writer.WriteObject(std::vector<std::int32_t>{4, 5});
        writer.WriteSingle(120.0f);
        writer.WriteUInt32(3);
        writer.WriteInt32(2); // expansion stage; no period lengths before 1.2
        writer.WriteInt32(1);
        // Two of the eight flags are set, and they read back as one workshop and one gas station.
        for (bool owned : {false, true, false, false, true, false, false, false}) {
            writer.WriteBoolean(owned);
        }
        writer.WriteInt32(0);
        writer.WriteInt32(0); // no reward score before 1.3
        writer.WriteUInt32(1);
        writer.WriteInt32(1);
        writer.WriteInt32(2);
        writer.WriteInt32(2);
        writer.WriteInt32(0);
        writer.WriteBoolean(false); // no bonus levels before 2.3
        writer.WriteSingle(60.0f);
        for (int i = 0; i < 5; ++i) {
            writer.WriteInt32(0);
        }
        for (int i = 0; i < 8; ++i) {
            writer.WriteUInt32(0);
        }
        writer.WriteInt32(0);
        writer.WriteInt32(0);
        writer.WriteUInt32(1); // one machine type, without its "used" flag before 1.6
        writer.WriteInt32(7);
        writer.WriteSingle(100.0f);
        writer.WriteSingle(5.0f);
        writer.WriteInt64(0);
        writer.WriteSingle(1.0f);
        writer.WriteSingle(-1.0f);
        for (int i = 0; i < 3; ++i) {
            writer.WriteInt32(-1);
        }
        writer.WriteUInt32(0); // missions
        writer.WriteObject(std::vector<std::string>{"tutorial"});
        writer.WriteObject(std::vector<std::int32_t>{7}); // no delivered or completed lists before 2.2
        GameOptionsData options;
        // Differs from the default unit system, so finding 0 after the read proves that it came
        // from these bytes.
        options.unitSystem = 0;
        // The options go into a writer of their own so that their last byte can be cut off before
        // they are appended. This relies on the newest option being written last, as a single
        // byte.
        BinaryWriter optionsWriter;
        options.Write(optionsWriter);
        writer.WriteBytes(optionsWriter.Written().first(optionsWriter.Written().size() - 1)); // no drive switch
        return writer.TakeBytes();
    }
};

TEST_F(ProfileRecordTest, AWrittenProfileReadsBackEqual) {
    GameState profile(true);
    profile.note = "Hill Works";
    profile.AddMoney(1'234);
    profile.AddExperience(3'000);
    profile.GetData().SetGasStationOwned(3, true);
    profile.GetData().SetPerkLevel(9, 1, true);
    profile.GetStatistics().RecordObjectiveResult("quarry", "load", "fill", 2, 12.5f);
    profile.GetMachineTypeStats(4).distance = 12.0f;
    // What a leased machine's fee is charged from.
    profile.GetMachineTypeStats(4).timeOwned = 1'800.0f;
    profile.GetMachineTypeStats(4).periodMark = 900.0f;
    profile.AddMoney(-500);
    profile.GetStatistics().roadFinesTotal = 800;
    profile.GetStatistics().AddCompletedMissionName("quarry");
    // Each stored number its own, so that a field read into its neighbour's place shows.
    GameStateData& data = profile.GetData();
    data.profileValue = 41;
    data.timeOfDay = 0.6f;
    data.weatherIndex = 2;
    data.weatherBlend = 0.25f;
    data.timeToNextWeather = 90.0f;
    data.completedEntries = {3, 8};
    data.savedPeriodElapsed = 1'200.0f;
    data.savedPeriodCounter = 4;
    data.savedPeriodLength = 2'700.0f;
    data.savedPendingLength = 5'400.0f;
    data.evoStage = 2;
    data.siteStage = 3;
    data.SetWorkshopOwned(2, true);
    data.fixedCostUnits = 3;
    data.extraCostUnits = 2;
    data.rewardScore = 777;
    data.reservedValue = 5;
    data.bonusLevel = 2;
    data.bonusProgress = 0.4f;
    data.bonusXp = 420;
    // Gives the profile its slot and, as no name was set, the name of that slot. It has to run
    // before the bytes are written.
    profile.PrepareWrite(1);
    EXPECT_EQ(profile.name, "Company 1");

    const GameState read = Read(Write(profile), {2, 3});
    EXPECT_TRUE(read.Equals(profile));
    const GameStateData& back = read.GetData();
    EXPECT_EQ(back.GetGasStationCount(), 1);
    EXPECT_EQ(back.GetWorkshopCount(), 1);
    EXPECT_EQ(back.bonusXp, 420u);
    // What the comparison leaves out is stored all the same.
    EXPECT_EQ(back.extraCostUnits, 2);
    EXPECT_EQ(back.fixedCostUnits, 3);
    EXPECT_EQ(back.savedPeriodElapsed, 1'200.0f);
    EXPECT_EQ(back.savedPeriodCounter, 4u);
    EXPECT_EQ(back.savedPeriodLength, 2'700.0f);
    EXPECT_EQ(back.savedPendingLength, 5'400.0f);
    // The version the bytes were read under stays with the profile.
    EXPECT_EQ(read.GetSaveVersion(), (FormatVersion{2, 3}));
}

/// The options are the profile's: what the player set during play is in force again once the profile is read, though
/// the start of a game reset them, and the developer's cruise-control switch among them.
TEST_F(ProfileRecordTest, TheOptionsSetInPlayComeBackWithTheirProfile) {
    struct Case {
        const char* option;
        std::function<void()> set;
        std::function<bool(const GameOptionsData&)> isSet;
    };
    const std::vector<Case> cases{
        {"cruise control", [] { GameOptions::SetCruiseControlButton(true); },
         [](const GameOptionsData& options) { return options.cruiseControlButton; }},
        {"operating mode", [] { GameOptions::SetControlScheme(2); },
         [](const GameOptionsData& options) { return options.controlScheme == 2; }},
        {"control mode", [] { GameOptions::SetControlMode(0); },
         [](const GameOptionsData& options) { return options.controlMode == 0; }},
        {"sensitivity", [] { GameOptions::SetInputSensitivity(8); },
         [](const GameOptionsData& options) { return options.inputSensitivity == 8; }},
        {"traffic", [] { GameOptions::SetTrafficDensity(0); },
         [](const GameOptionsData& options) { return options.trafficDensity == 0; }},
        {"units", [] { GameOptions::SetUnitSystem(0); },
         [](const GameOptionsData& options) { return options.unitSystem == 0; }},
        {"speed cameras", [] { GameOptions::SetSpeedLimitWarnings(false); },
         [](const GameOptionsData& options) { return !options.speedLimitWarnings; }},
    };
    for (const Case& each : cases) {
        // Cleared separately from the reset, so each case starts with the switch off whatever the
        // reset covers.
        GameOptions::SetCruiseControlButton(false);
        GameOptions::ResetToDefaults();
        GameState profile(true);
        // Set after the profile was built, so the profile's copy of the options must be brought up
        // to date before it is stored.
        each.set();
        profile.PrepareWrite(1);
        const Bytes bytes = Write(profile);
        // Puts the options back before reading. The assertion below confirms that the value is
        // gone, so a pass cannot come from a setting left over from the write.
        GameOptions::ResetToDefaults();
        GameOptions::SetCruiseControlButton(false);
        ASSERT_FALSE(each.isSet(GameOptions::GetData())) << each.option;
        const GameState read = Read(bytes, {2, 3});
        // Both places matter: the profile's own copy, and the options the game is using.
        EXPECT_TRUE(each.isSet(read.GetData().options)) << each.option;
        EXPECT_TRUE(each.isSet(GameOptions::GetData())) << each.option << " is in force";
    }
}

TEST_F(ProfileRecordTest, AnOlderProfileLacksOnlyTheFieldsAddedSince) {
    const Bytes bytes = VersionOneOneBytes();
    BinaryReader reader(bytes, {1, 1});
    const auto profile = reader.ReadObject<GameState>();
    // Checked before the values, because bytes left over or missing would mean that some field was
    // read with the wrong width or in the wrong version.
    EXPECT_EQ(reader.Remaining(), 0u) << "every field in its place";
    const GameStateData& data = profile.GetData();
    EXPECT_EQ(profile.name, "Digger & Sons");
    EXPECT_EQ(data.money, 12'345);
    // Version 1.1 stored no period lengths, so the fields keep their defaults: an hour for the
    // period and nothing pending.
    EXPECT_EQ(data.savedPeriodLength, 3600.0f);
    EXPECT_EQ(data.savedPendingLength, 0.0f);
    EXPECT_EQ(data.rewardScore, 0);
    EXPECT_EQ(data.bonusLevel, 0);
    EXPECT_EQ(data.GetWorkshopCount(), 1);
    EXPECT_EQ(data.GetGasStationCount(), 1);
    EXPECT_FALSE(data.statistics.machineTypes.at(7).used);
    EXPECT_EQ(data.statistics.flagNames, std::vector<std::string>{"tutorial"});
    EXPECT_EQ(data.options.unitSystem, 0);
    EXPECT_EQ(GameOptions::GetUnitSystem(), 0) << "the options read become the options in force";
}

TEST_F(ProfileRecordTest, AProfileCutShortKeepsWhatItCouldRead) {
    Bytes bytes = Write(GameState(true));
    const std::size_t texts = 28;
    // Six bytes after the texts hold the four of the money and two of the experience. The money is
    // read whole, while the experience is cut in half and keeps 0.
    bytes.resize(texts + 6);
    const GameState profile = Read(bytes, {2, 3});
    EXPECT_EQ(profile.GetMoney(), 50'000);
    EXPECT_EQ(profile.GetLevel(), 1);
    EXPECT_EQ(profile.GetData().experience, 0);
    EXPECT_FALSE(TakeWarnings().empty());
}

TEST_F(ProfileRecordTest, AHugeStoredCountEndsItsBlockWithoutAllocating) {
    GameState profile(true);
    profile.GetData().completedEntries = {1};
    profile.GetData().rewardScore = 77;
    Bytes bytes = Write(profile);
    // Comes to 60, the position of the list's count. The assertion below guards this sum: if the
    // layout before the list changes, the test stops there instead of damaging some other field.
    const std::size_t count = 28 + 12 + 20; // the texts, block A and the five values before the list
    ASSERT_EQ(bytes[count], 1);
    // Sets the highest byte of a count stored lowest byte first, turning 1 into 2,130,706,433. The
    // reader has to reject it against the bytes that remain before it makes room for the entries.
    bytes[count + 3] = 0x7F;
    const GameState read = Read(bytes, {2, 3});
    EXPECT_TRUE(read.GetData().completedEntries.empty());
    // The score was written as 77 and lies after the list. Once the count is refused, the reader
    // no longer knows where the list ends, so it cannot pick up the score.
    EXPECT_EQ(read.GetData().rewardScore, 0) << "the rest of its block keeps the defaults";
    EXPECT_FALSE(TakeWarnings().empty());
}

TEST_F(ProfileRecordTest, WithNoSlotSelectedOnlyTheTextsAreRead) {
    GameState profile(true);
    profile.note = "North Yard";
    profile.AddMoney(5'000);
    profile.PrepareWrite(2);
    const Bytes bytes = Write(profile);
    // Deselected only after writing, so the bytes hold a full career and the read alone decides to
    // leave it out.
    SaveSlotManager::SelectSlot(0);
    const GameState read = Read(bytes, {2, 3});
    EXPECT_EQ(read.note, "North Yard");
    EXPECT_EQ(read.slotAtSave, 2);
    // The stored balance was 55,000. The slot number is read all the same, because it is stored
    // with the texts, ahead of the career.
    EXPECT_EQ(read.GetMoney(), 50'000);
    EXPECT_EQ(read.GetLevel(), 0);
}

TEST_F(ProfileRecordTest, ALoanIsStoredWithItsTimes) {
    GameState profile(true);
    // Measured before the profile names a loan, as the base for the size check below.
    const std::size_t withoutLoan = Write(profile).size();
    LoanOffer* offer = LoanCatalogue::Get().FindOffer("loan.small");
    LoanCatalogue::SetCurrentLoan(offer);
    // Set after the loan becomes current, because taking a loan stamps this time from the clock
    // and would overwrite the value.
    offer->SetTakenAt(900.0f);
    offer->SetHeldTime(30.0f);
    profile.GetData().activeLoan = "loan.small";
    const Bytes bytes = Write(profile);
    // A loan adds a length of 4 bytes, the 10 characters of its name and two floats of 4 bytes
    // each. A profile without one stores none of these.
    EXPECT_EQ(bytes.size(), withoutLoan + 4 + 10 + 8);

    // Repaying sets the offer's times to 0, so the 900 and 30 found afterwards were restored by
    // the read, along with the current loan.
    LoanCatalogue::SetCurrentLoan(nullptr);
    const GameState read = Read(bytes, {2, 3});
    EXPECT_EQ(LoanCatalogue::GetCurrentLoan(), offer);
    EXPECT_EQ(offer->GetTakenAt(), 900.0f);
    EXPECT_EQ(offer->GetHeldTime(), 30.0f);
    EXPECT_TRUE(read.GetData().HasActiveLoan());
}

TEST_F(ProfileRecordTest, AnUnknownLoanLeavesNoLoanAndTheRestInPlace) {
    GameState profile(true);
    // No offer has this name, so the read drops the loan with a warning. The times stored after
    // the name must still be consumed, or the next field would be read from their bytes.
    profile.GetData().activeLoan = "loan.retired";
    profile.GetData().bonusLevel = 3;
    const GameState read = Read(Write(profile), {2, 3});
    EXPECT_FALSE(read.GetData().HasActiveLoan());
    EXPECT_EQ(LoanCatalogue::GetCurrentLoan(), nullptr);
    EXPECT_EQ(read.GetData().bonusLevel, 3) << "the fields after the loan are read from their place";
    EXPECT_FALSE(TakeWarnings().empty());
}

} // namespace

} // namespace sitework
