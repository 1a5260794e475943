/*
 * Checks how the offers of the shared loan catalogue change state with the player's level and with
 * the loan currently held, and how taking and repaying set their times. The current loan and the
 * clock source are static, so the fixture clears both after each test.
 */
#include "career/finance/finance_clock.h"
#include "career/finance/loan_catalogue.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

using enum LoanOfferState;

struct LoanTest : testing::Test {
    ~LoanTest() override {
        LoanCatalogue::SetCurrentLoan(nullptr);
        FinanceClock::SetSource(nullptr);
    }
};

std::array<LoanOfferState, 3> States(std::int32_t level) {
    const auto& offers = LoanCatalogue::Get().GetOffers(level);
    return {offers[0].GetState(), offers[1].GetState(), offers[2].GetState()};
}

TEST_F(LoanTest, OffersOpenWithTheLevelAndOneLoanBlocksTheOthers) {
    EXPECT_EQ(States(4), (std::array{LevelTooLow, LevelTooLow, LevelTooLow}));
    // Level 10 opens the first two offers, while the third needs a higher level.
    EXPECT_EQ(States(10), (std::array{Available, Available, LevelTooLow}));

    LoanCatalogue::SetCurrentLoan(&LoanCatalogue::Get().GetOffers(20)[0]);
    EXPECT_EQ(States(20), (std::array{Current, Blocked, Blocked}));
    // This is not the same question as the state: an offer that is already Current still answers
    // true.
    EXPECT_TRUE(LoanCatalogue::Get().GetOffers(20)[0].IsAvailable());
}

TEST_F(LoanTest, TakingStampsTheClockAndRepayingClearsEveryOffer) {
    FinanceClock::SetSource([] { return FinancePeriodReading{.elapsed = 1800.0f, .counter = 2}; });
    LoanOffer* offer = LoanCatalogue::Get().FindOffer("loan.medium");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetAmount(), 250'000);
    // Set before the loan is taken, to show that taking stamps only the taken time.
    offer->SetHeldTime(12.0f);
    LoanCatalogue::SetCurrentLoan(offer);
    EXPECT_EQ(offer->GetTakenAt(), 1800.0f);
    EXPECT_EQ(offer->GetHeldTime(), 12.0f) << "taking keeps the held time";

    // Clearing the current loan is the repayment, and it resets the times of the offers in the
    // list, not just the state.
    LoanCatalogue::SetCurrentLoan(nullptr);
    for (const LoanOffer& each : LoanCatalogue::Get().GetOffers(20)) {
        EXPECT_EQ(each.GetTakenAt(), 0.0f);
        EXPECT_EQ(each.GetHeldTime(), 0.0f);
    }
    EXPECT_EQ(LoanCatalogue::Get().FindOffer("loan.unknown"), nullptr);
}

} // namespace

} // namespace sitework
