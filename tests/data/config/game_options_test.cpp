/*
 * Checks the GameOptions setters, their notifications, the reset and the stored form of the
 * record. The options are static, and the fixture applies a default record before each test, so a
 * test may leave its values behind. GameFlags is not part of that reset, so a test that changes it
 * has to restore it.
 */
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/serializer/binary_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {

namespace {

struct OptionsTest : testing::Test {
    OptionsTest() { GameOptions::Apply({}); }
};

// Values out of range are handled option by option. Input sensitivity is clamped to 0 to 10, but
// control mode 5 becomes 1 and prompt level -2 becomes 2. Day length -1 gives 3600 seconds where 0
// gives 2700, so it is not clamped to 0.
TEST_F(OptionsTest, SettersStoreOutOfRangeValuesAsTheTableSays) {
    GameOptions::SetControlMode(5);
    EXPECT_EQ(GameOptions::GetControlMode(), 1);
    GameOptions::SetDayLength(7);
    EXPECT_EQ(GameOptions::GetDayLength(), 1);
    GameOptions::SetDayLength(-1);
    EXPECT_EQ(GameOptions::GetFinancePeriodSeconds(), 3600.0f);
    GameOptions::SetDayLength(0);
    EXPECT_EQ(GameOptions::GetFinancePeriodSeconds(), 2700.0f);
    GameOptions::SetTrafficDensity(9);
    EXPECT_EQ(GameOptions::GetTrafficDensity(), 3);
    GameOptions::SetTrafficDensity(-1);
    EXPECT_EQ(GameOptions::GetTrafficVehicleCount(), 21);
    GameOptions::SetInputSensitivity(12);
    EXPECT_EQ(GameOptions::GetInputSensitivity(), 10);
    GameOptions::SetInputSensitivity(-3);
    EXPECT_EQ(GameOptions::GetInputSensitivity(), 0);
    GameOptions::SetPromptLevel(-2);
    EXPECT_EQ(GameOptions::GetPromptLevel(), 2);
}

TEST_F(OptionsTest, ControlModeOneTurnsTheFollowingCameraOff) {
    GameOptions::SetControlMode(0);
    GameOptions::SetCameraFollowsMachine(true);
    // 5 is stored as 1, and the camera must follow the value stored, not the one passed.
    GameOptions::SetControlMode(5);
    EXPECT_FALSE(GameOptions::GetCameraFollowsMachine());
}

TEST_F(OptionsTest, MusicOutsideTheGameHasTheMenuLevel) {
    GameOptions::SetAudioLevelB(9);
    EXPECT_EQ(GameOptions::GetAudioLevelB(), 9);
    // Outside the game 6 is in effect though 9 is stored; the stored level stays untouched and
    // takes over once InGame is set.
    EXPECT_EQ(GameOptions::GetEffectiveMusicLevel(), 6);
    GameFlags::SetInGame(true);
    EXPECT_EQ(GameOptions::GetEffectiveMusicLevel(), 9);
    GameFlags::Set(0);
}

TEST_F(OptionsTest, APartThatComesLateAppliesWhatIsInForce) {
    GameOptions::SetAudioLevelA(3);
    std::vector<GameOption> heard;
    Subscription subscription = GameOptions::Subscribe([&](GameOption option) { heard.push_back(option); });
    // Subscribe calls the handler for each option before it returns, in enum order, so an option's
    // value is also its index in heard. ASSERT ends the test on a wrong count, since the next line
    // indexes the list.
    ASSERT_EQ(heard.size(), 15u) << "every option at once";
    EXPECT_EQ(heard[static_cast<std::size_t>(GameOption::EffectsVolume)], GameOption::EffectsVolume);
    heard.clear();
    GameOptions::SetDayLength(2);
    EXPECT_EQ(heard, std::vector<GameOption>{GameOption::DayLength});
}

TEST_F(OptionsTest, ResetKeepsTheCruiseControlButton) {
    GameOptions::SetCruiseControlButton(true);
    GameOptions::SetAudioLevelA(1);
    GameOptions::ResetToDefaults();
    EXPECT_TRUE(GameOptions::GetCruiseControlButton());
    EXPECT_EQ(GameOptions::GetControlMode(), 1) << "a new record has 0";
    EXPECT_EQ(GameOptions::GetAudioLevelA(), 10);
}

TEST(GameOptionsData, StoredBytesAndTheirVersionGates) {
    GameOptionsData options;
    options.controlMode = 1;
    options.promptLevel = 1;
    options.driveSwitchOption = true;
    BinaryWriter writer;
    writer.WriteObject(options);
    // clang-format off
    const Bytes expected = {1, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,  5, 0, 0, 0,  10, 0, 0, 0,  5, 0, 0, 0,  1, 0, 0, 0,
                            1,  3, 0, 0, 0,  0,  0, 0, 0, 0,  0,  1,  1, 0, 0, 0,  1};
    // clang-format on
    EXPECT_EQ(Bytes(writer.Written().begin(), writer.Written().end()), expected);

    struct Case {
        FormatVersion version;
        std::size_t length;
        std::int32_t promptLevel;
        bool driveSwitch;
    };
    // Each length ends where that version's fields end: 40 bytes stop before the prompt level, 44
    // include its four bytes, 45 add the drive switch. A field the version lacks keeps its
    // default, hence prompt level 2 at 0.8 although 1 follows in the bytes.
    for (const Case& each : std::vector<Case>{{{0, 8}, 40, 2, false}, {{0, 9}, 44, 1, false}, {{1, 8}, 45, 1, true}}) {
        const ByteSpan stored(expected.data(), each.length);
        BinaryReader reader(stored, each.version);
        const auto read = reader.ReadObject<GameOptionsData>();
        EXPECT_EQ(reader.Remaining(), 0u) << each.version.Number();
        EXPECT_EQ(read.promptLevel, each.promptLevel) << each.version.Number();
        EXPECT_EQ(read.driveSwitchOption, each.driveSwitch) << each.version.Number();
        EXPECT_EQ(read.controlMode, 1);
    }
}

} // namespace

} // namespace sitework
