/*
 * Checks small rules behind the menus by calling them directly with tables of inputs: transfer
 * codes, play-time text, option indices, name characters, colour numbers and option steps. Only
 * the play-time test loads something first, the localized texts, and so runs on the engine
 * fixture.
 */
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "screens/company_setup_window.h"
#include "screens/option_selector_row.h"
#include "screens/options_screen.h"
#include "services/web/transfer_code.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(TransferCode, TakesSixLettersAndDigitsOnly) {
    // The case that starts with the bytes C3 84 is five characters but six bytes, so counting
    // bytes alone would let it pass. Its literal is split because B and C are hex digits and would
    // otherwise be read into the escape.
    const std::pair<std::string_view, bool> cases[] = {
        {"AB12cd", true},
        {"../../", false},
        {"ABC12", false},
        {"ABC1234", false},
        {"AB C12", false},
        {"AB%2F1", false},
        {"\xC3\x84"
         "BC12",
         false},
        {"", false},
    };
    for (const auto& [code, valid] : cases) {
        EXPECT_EQ(TransferCode::IsValid(code), valid) << code;
    }
}

using SlotSummaryTest = test::EngineTest;

TEST_F(SlotSummaryTest, PlayTimeCountsWholeHoursAndMinutes) {
    LocalizationManager::LoadTexts(true);
    // 3599 seconds is one short of an hour: the odd 59 seconds are dropped, not rounded up. 7260
    // is two hours and 60 seconds.
    EXPECT_EQ(ValueTextFormatter::FormatPlayTime(3599.0f), "0 h 59 min");
    EXPECT_EQ(ValueTextFormatter::FormatPlayTime(7260.0f), "2 h 1 min");
}

TEST(OptionSelectorRowData, StartsAtTheFirstValueForAnIndexBeyondTheList) {
    // Three values have the indices 0 to 2, so 3 is the first one beyond them.
    const OptionSelectorRowData beyond("Period length", {}, {"45", "60", "90"}, 3);
    EXPECT_EQ(beyond.index, 0);
    EXPECT_EQ(beyond.count, 3);
    EXPECT_EQ(OptionSelectorRowData("Rules", {}, {"Off", "On"}, 1).index, 1);
}

TEST(CompanySetupWindow, RefusesCharactersThatBreakNames) {
    // Zero means refused; an accepted character comes back unchanged.
    EXPECT_EQ(CompanySetupWindow::FilterNameChar(U'<'), 0U);
    EXPECT_EQ(CompanySetupWindow::FilterNameChar(U'/'), 0U);
    EXPECT_EQ(CompanySetupWindow::FilterNameChar(U'a'), U'a');
    EXPECT_EQ(CompanySetupWindow::FilterNameChar(U'\''), U'\'');
    EXPECT_EQ(CompanySetupWindow::FilterNameChar(U'é'), U'é');
}

TEST(CompanySetupWindow, NumbersColoursFromOneAndUnknownOnesAsMinusOne) {
    const auto colours = CompanySetupWindow::ColourChoices();
    EXPECT_EQ(CompanySetupWindow::ColourNumber(colours[0]), 1);
    Color32 third = colours[2];
    third.a = 10; // alpha does not count
    EXPECT_EQ(CompanySetupWindow::ColourNumber(third), 3);
    EXPECT_EQ(CompanySetupWindow::ColourNumber(Color32(1, 2, 3)), -1);
}

TEST(OptionsScreen, StepsHoldAtTheEndsAndLeaveStrangeValuesAlone) {
    struct Case {
        std::int32_t value, count;
        bool up;
        std::int32_t expected;
    };
    // With three options, 2 stepped up stays 2, while 5 and -1 come back as they are, not clamped.
    const Case cases[] = {{0, 3, true, 1}, {0, 3, false, 0}, {1, 3, false, 0}, {2, 3, true, 2},
                          {3, 4, true, 3}, {2, 4, false, 1}, {5, 3, true, 5},  {-1, 3, false, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepOption(c.value, c.count, c.up), c.expected) << c.value << " of " << c.count;
    }
}

} // namespace
} // namespace sitework
