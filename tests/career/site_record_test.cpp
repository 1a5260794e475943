/*
 * Checks how a site derives its running cost, its sale value and its state from one price source
 * and the company's stage, and how buying and selling carry through to money, ownership and the
 * ledger.
 */
#include "career/finance/finance_ledger.h"
#include "career/sites/site_prices.h"
#include "career/sites/workshop_site.h"
#include "career_fixture.h"

namespace sitework {

namespace {

struct SiteTest : test::CareerTest {
    // Read through the source at each call, so a test can change it midway. A tenth of 25,005 is
    // 2,500.5 and half is 12,502.5: both are exact halves and go down to the even number.
    float price = 25'005.0f;

    SiteTest() {
        SitePrices::SetSource([this](SiteKind) { return price; });
    }
    ~SiteTest() override { SitePrices::SetSource(nullptr); }
};

TEST_F(SiteTest, RunningCostAndSaleValueRoundHalvesToEven) {
    const WorkshopSite site(1);
    EXPECT_EQ(site.GetPrice(), 25'005);
    EXPECT_EQ(site.GetRunningCost(), 2'500);
    EXPECT_EQ(site.GetSaleValue(), 12'502);
}

TEST_F(SiteTest, ASiteOpensTheFirstTimeItIsLookedAtOnItsStage) {
    GameStateData data;
    SiteRecord& station = *data.GetSites()[5];
    ASSERT_EQ(station.GetKind(), SiteKind::GasStation);
    ASSERT_EQ(station.GetRequiredStage(), 3);
    EXPECT_TRUE(station.IsLocked(2));
    // Asking also opens the site once the stage is reached, so the order of these calls matters.
    EXPECT_FALSE(station.IsLocked(3));
    EXPECT_EQ(station.GetState(), SiteState::Available);
    EXPECT_FALSE(station.IsLocked(1)) << "once opened it stays open";

    data.SetGasStationOwned(3, true);
    EXPECT_FALSE(station.IsLocked(4));
    EXPECT_TRUE(station.IsOwned());
}

TEST_F(SiteTest, TheCardThePurchaseAndTheSaleAgreeOnOnePrice) {
    GameState& profile = SelectNewSlot();
    SiteRecord& workshop = *profile.GetData().FindSite(SiteKind::Workshop, 2);
    price = 20'000.0f; // the perks were replayed after the list was made
    EXPECT_EQ(workshop.GetPrice(), 20'000);
    workshop.Buy(profile);
    EXPECT_EQ(profile.GetMoney(), 30'000);
    EXPECT_TRUE(profile.GetData().IsWorkshopOwned(2));
    EXPECT_EQ(profile.GetData().GetLedger().GetExpenseTotal(), -20'000);

    workshop.Sell(profile);
    // The sale brings back half the price: 30,000 + 10,000.
    EXPECT_EQ(profile.GetMoney(), 40'000);
    EXPECT_EQ(workshop.GetState(), SiteState::Available);
    EXPECT_FALSE(profile.GetData().IsWorkshopOwned(2));
}

} // namespace

} // namespace sitework
