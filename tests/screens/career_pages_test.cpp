/*
 * Runs the pages of the career menu against a new company in a temporary folder, from the button
 * or call that starts an action to the profile, ledger and perks that it changes. A test sets up
 * the profile first, opens a page through the fixture, acts on its rows or cards and then reads
 * both the page and the company. Where a change must last, the profile is written to bytes and
 * read back as a second copy. Perks, loans, achievements and the slot are reached through static
 * calls and shared by the tests, so setup order and resets count. The last tests also follow the
 * way between the career menu and the machine menu.
 */
#include "career/achievements/achievement_catalogue.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/loan_catalogue.h"
#include "career/perks/perk_modifiers.h"
#include "career/perks/perk_node.h"
#include "career/perks/perk_tree.h"
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/profile/player_level_config.h"
#include "career/profile/player_level_settings.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/save_document.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "hud/interface/ui_manager.h"
#include "locations/core/location_manager.h"
#include "screens/career/achievement_row.h"
#include "screens/career/achievements_window.h"
#include "screens/career/career_window_id.h"
#include "screens/career/finance_statement_window.h"
#include "screens/career/game_page_panel.h"
#include "screens/career/level_panel.h"
#include "screens/career/loan_tier_cell.h"
#include "screens/career/perk_node_row.h"
#include "screens/career/perk_step_view.h"
#include "screens/career/perk_window.h"
#include "screens/career/profile_summary_panel.h"
#include "screens/career/profile_window.h"
#include "screens/career/site_card.h"
#include "screens/career/site_row.h"
#include "screens/career/sites_overview_window.h"
#include "screens/career/statement_row.h"
#include "screens/career/window_tile.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/fleet/machine_window_id.h"
#include "screens/missions/mission_hub_window.h"
#include "support/temporary_directory.h"
#include "texts/career.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/image_tile_button.h"
#include "ui/widgets/scroll_list_view.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sitework {
namespace {

/// The career menu of the game over a new company of slot 1, opened on one of the company's pages.
class CareerPagesTest : public test::UITest {
protected:
    // The file store is pointed at the temporary folder before the slot is selected, so that the
    // company has its files there. The perks are cleared before the menu is built, and the panel
    // is read after the frames have run.
    CareerPagesTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        PerkTree::Reset();
        PerkModifiers::Reset();
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        Instantiate(Resources::LoadPrefab("ui/career/career_menu"),
                    Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames();
        panel = GamePagePanel::Instance();
    }
    // The perk tree and its modifiers outlive the fixture, so a perk applied in one test would
    // otherwise still change prices in the next one of the same run.
    ~CareerPagesTest() override {
        PerkTree::Reset();
        PerkModifiers::Reset();
    }

    // Gives a reference to the current company itself, so a level or an amount written through it
    // is what the pages read at their next load.
    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }

    // Opens the page with site 0, lets two frames pass and casts whatever page is then current. A
    // caller should assert the result before using it.
    template <class Window>
    Ref<Window> Open(CareerWindowId id) {
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(id), 0);
        RunFrames(2);
        return panel->GetCurrentPage().As<Window>();
    }

    /// The profile written and read back, as a save and a load do.
    GameState SavedAndLoaded() {
        // Works in memory and leaves the slot's file alone. The bytes are kept in a local of their
        // own because the reader works on them until the object has been read, and the reader is
        // told the current save version so that it expects the layout just written.
        BinaryWriter writer;
        writer.WriteObject(Profile());
        const Bytes bytes = writer.TakeBytes();
        BinaryReader reader(bytes, SaveDocument::kVersion);
        return reader.ReadObject<GameState>();
    }

    test::TemporaryDirectory folder;
    Ref<GamePagePanel> panel;
};

TEST_F(CareerPagesTest, TheProfileListsEveryLevelAndTheBonusRowOnlyAtTheLast) {
    // Stands for a level short of the last. If the highest level were ever lowered to 19, the
    // check below that the bonus row is hidden would fail.
    Profile().GetData().level = 19;
    const Ref<ProfileWindow> window = Open<ProfileWindow>(CareerWindowId::Profile);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->levelList->Items().size(), static_cast<std::size_t>(PlayerLevelConfig::Settings().GetMaxLevel()));
    EXPECT_FALSE(window->bonusLevelRow->GetGameObject().IsActiveSelf());
    EXPECT_EQ(window->profilePanel->rankText->GetText().find("[missing"), std::string::npos) << "its rank has a title";
    EXPECT_FALSE(window->profilePanel->statList->Items().empty()) << "the company's figures are listed";

    // The level is written straight into the data, so the open window has to be reloaded before it
    // shows the bonus row and its header.
    Profile().GetData().level = PlayerLevelConfig::Settings().GetMaxLevel();
    window->Reload(true);
    EXPECT_TRUE(window->bonusLevelRow->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(window->bonusHeader->IsActiveSelf());
    EXPECT_EQ(window->levelList->Items().size(), static_cast<std::size_t>(PlayerLevelConfig::Settings().GetMaxLevel()))
        << "a reload does not add the rows twice";
}

TEST_F(CareerPagesTest, ANewCompanyBeforeItsFirstLevelHasARankUnderItsNameToo) {
    // Level 0 lasts from the company's start until its introduction ends.
    for (const std::int32_t level : {0, 1, PlayerLevelConfig::Settings().GetMaxLevel()}) {
        Profile().GetData().level = level;
        const Ref<ProfileWindow> window = Open<ProfileWindow>(CareerWindowId::Profile);
        ASSERT_TRUE(window);
        // From the second pass on, the profile may already be the current page, so the reload
        // makes sure that the rank is read for the level of this pass.
        window->Reload(true);
        const std::string rank = window->profilePanel->rankText->GetText();
        EXPECT_FALSE(rank.empty()) << level;
        // A text that cannot be found shows up as a marker starting with "[missing", so a bracket
        // in the rank means that the level has no title.
        EXPECT_EQ(rank.find('['), std::string::npos) << level << ": " << rank;
    }
}

TEST_F(CareerPagesTest, ChosenStepsStayPendingUntilAppliedAndComeBackFromTheSave) {
    // Each level brings one point here: level 3 gives three free points, and one applied step
    // leaves two.
    Profile().GetData().level = 3;
    const Ref<PerkWindow> window = Open<PerkWindow>(CareerWindowId::Perks);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Rows().size(), static_cast<std::size_t>(PerkTree::kPerkCount));
    EXPECT_EQ(window->GetFreePoints(), 3);
    // The rows follow the perk numbers, counted from 0: what is bought in row 1 is read back below
    // as the level of perk 1.
    PerkNodeRow& trade = *window->Rows()[1];
    // Looks the state up at each call, so the same lambda serves before and after a click.
    auto state = [&](std::size_t step) { return trade.stepViews[step]->GetState(); };
    EXPECT_EQ(state(0), PerkStepState::Available);
    EXPECT_EQ(state(1), PerkStepState::Locked);

    // A step opens the one after it even while it is still pending. Two clicks take the free
    // points from 3 to 1, put 2 pending and make step 2 available.
    trade.OnStepClicked(0);
    trade.OnStepClicked(1);
    EXPECT_EQ(window->GetFreePoints(), 1);
    EXPECT_EQ(window->GetPendingPoints(), 2);
    EXPECT_EQ(state(2), PerkStepState::Available);
    // A second click on a chosen step takes it back. Step 1 rests on step 0 and cannot stay
    // without it, so both points return: 1 + 2 = 3.
    trade.OnStepClicked(0);
    EXPECT_EQ(window->GetFreePoints(), 3) << "taking the first back takes the second with it";
    EXPECT_EQ(window->GetPendingPoints(), 0);
    EXPECT_EQ(state(1), PerkStepState::Locked);
    EXPECT_EQ(PerkModifiers::Get().GetCargoPriceModifier(), 1.0f) << "nothing pending is in force";

    trade.OnStepClicked(0);
    // Applying turns the pending step into an owned one, writes level 1 for the perk into the
    // profile and puts its effect in force, which moves the cargo price factor from 1.0 to 0.8.
    window->Apply();
    EXPECT_EQ(state(0), PerkStepState::Owned);
    EXPECT_EQ(Profile().GetData().GetPerkLevel(1), 1);
    EXPECT_EQ(Profile().GetData().GetFreePerkPoints(), 2);
    EXPECT_FLOAT_EQ(PerkModifiers::Get().GetCargoPriceModifier(), 0.8f);
    EXPECT_EQ(window->GetAppliedSteps(), 1);

    const GameState loaded = SavedAndLoaded();
    EXPECT_EQ(loaded.GetData().GetPerkLevel(1), 1);
    // Both are cleared after the copy has been loaded, so the 0.8 checked below can come from
    // nowhere but the restored profile.
    PerkTree::Reset();
    PerkModifiers::Reset();
    PerkTree::RestoreFrom(loaded);
    EXPECT_FLOAT_EQ(PerkModifiers::Get().GetCargoPriceModifier(), 0.8f) << "the perk is in force after a load";
}

TEST_F(CareerPagesTest, LeavingWithPendingPointsAsksAndWithoutLeavesAtOnce) {
    Profile().GetData().level = 1;
    const Ref<PerkWindow> window = Open<PerkWindow>(CareerWindowId::Perks);
    ASSERT_TRUE(window);
    // The call returns true whether the window leaves at once or asks first, so the page found two
    // frames later is what tells the two cases apart.
    EXPECT_TRUE(window->OpenBackWindow());
    RunFrames(2);
    EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::Home)) << "nothing pending: no question";

    const Ref<PerkWindow> again = Open<PerkWindow>(CareerWindowId::Perks);
    // One pending point is enough to hold the page: the perks are still current after the frames
    // have run.
    again->Rows()[0]->OnStepClicked(0);
    EXPECT_TRUE(again->OpenBackWindow());
    RunFrames(2);
    EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::Perks)) << "the question waits";
}

TEST_F(CareerPagesTest, AWorkshopIsBoughtAtTheCardsPriceBookedAndKeptThroughTheSave) {
    const Ref<SitesOverviewWindow> window = Open<SitesOverviewWindow>(CareerWindowId::Sites);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Rows().size(), 4u);
    SiteRow& first = *window->Rows()[0];
    ASSERT_EQ(first.Cards().size(), 2u);
    SiteCard& workshop = *first.Cards()[0];
    ASSERT_EQ(workshop.GetRecord()->GetKind(), SiteKind::Workshop);
    // Money and price are noted before the purchase, so that the checks afterwards compare with
    // the state the player saw on the card.
    const std::int32_t money = Profile().GetMoney();
    const std::int32_t price = workshop.GetRecord()->GetPrice();
    EXPECT_EQ(workshop.valueText->GetText(), ValueTextFormatter::FormatNumber(price, MoneyColor::Red, true, true))
        << "the card shows the price that the purchase charges";
    // Each card tells the share that one more site of its kind brings, and promises no cheaper service: a repair
    // or a tank costs the same with or without the site.
    SiteCard& station = *first.Cards()[1];
    ASSERT_EQ(station.GetRecord()->GetKind(), SiteKind::GasStation);
    // Opened, each card's description reads at the card's small size on its lines, not shrunk to fit its box.
    if (!first.cardsRoot->IsActiveSelf()) {
        // A tap switches the row over, so it is made just when the row is closed; on an open row
        // it would hide the cards that are measured next.
        Tap(first.nameText->GetGameObject());
        RunFrames(2);
    }
    for (const SiteCard* card : {&workshop, &station}) {
        EXPECT_THAT(card->descriptionText->GetText(), testing::HasSubstr("5%"));
        EXPECT_THAT(card->descriptionText->GetText(), testing::Not(testing::HasSubstr("for less")));
        // Compares the height that the text asks for with the height of its box, with half a unit
        // of slack for rounding. A longer text would need more lines than the box holds.
        EXPECT_LE(card->descriptionText->PreferredHeight(), RectTransform::Of(*card->descriptionText).Size().y + 0.5f)
            << "'" << card->descriptionText->GetText() << "' shrinks to fit";
    }

    workshop.Buy();
    RunFrames(2);
    EXPECT_EQ(Profile().GetMoney(), money - price);
    EXPECT_TRUE(Profile().GetData().IsWorkshopOwned(1));
    // Adds up every site purchase in the running ledger, so a missing booking, a double one or one
    // with the wrong sign all make the sum differ from the price taken once.
    std::int32_t booked = 0;
    for (const LedgerEntry& entry : Profile().GetData().GetLedger().GetEntries()) {
        if (entry.GetCategory() == LedgerCategory::SitePurchase) {
            booked += entry.GetAmount();
        }
    }
    EXPECT_EQ(booked, -price);
    EXPECT_EQ(window->workshopBonusLabel->GetText(), "Workshops: 5% bonus");

    const GameState loaded = SavedAndLoaded();
    EXPECT_TRUE(loaded.GetData().IsWorkshopOwned(1));
    // The workshop and the gas station share site number 1, so this makes sure that buying one
    // does not mark the other as owned.
    EXPECT_FALSE(loaded.GetData().IsGasStationOwned(1));
}

/// A tap on the name of a row that opens, a stage of the sites or a category of the statement, opens it as the chevron
/// at its right end does, and a second tap closes it.
TEST_F(CareerPagesTest, ATapOnARowsNameOpensAndClosesItInTheSitesAndTheStatement) {
    const Ref<SitesOverviewWindow> sites = Open<SitesOverviewWindow>(CareerWindowId::Sites);
    ASSERT_TRUE(sites);
    SiteRow& area = *sites->Rows()[0];
    // The row may start open or closed, so the test notes how it stands and expects one tap to
    // flip it and a second to bring it back.
    const bool open = area.cardsRoot->IsActiveSelf();
    Tap(area.nameText->GetGameObject());
    EXPECT_NE(area.cardsRoot->IsActiveSelf(), open) << "the sites' row";
    Tap(area.nameText->GetGameObject());
    EXPECT_EQ(area.cardsRoot->IsActiveSelf(), open);

    // Booked before the statement is opened, so that it has a category with something in it to
    // open.
    Profile().AddMoney(-1200, LedgerKind::Expense, LedgerCategory::Fine);
    const Ref<FinanceStatementWindow> statement = Open<FinanceStatementWindow>(CareerWindowId::FinanceStatement);
    ASSERT_TRUE(statement);
    const std::vector<Ref<StatementRow>> rows = statement->GetGameObject().GetComponentsInChildren<StatementRow>();
    const auto shown = std::find_if(rows.begin(), rows.end(), [](const Ref<StatementRow>& row) {
        return row->GetGameObject().IsActiveInHierarchy() && !row->expandedObject->IsActiveSelf();
    });
    // The row has to be visible and still closed for the first tap to open it. The search can come
    // back with nothing, so this check comes before the iterator is used.
    ASSERT_NE(shown, rows.end());
    StatementRow& category = **shown;
    Tap(category.titleText->GetGameObject());
    EXPECT_TRUE(category.expandedObject->IsActiveSelf()) << "the statement's category";
    Tap(category.titleText->GetGameObject());
    EXPECT_FALSE(category.expandedObject->IsActiveSelf());
}

TEST_F(CareerPagesTest, TheRunningStatementShowsItsBookingsAndAClosedOneIsAPageOn) {
    Profile().AddMoney(-1200, LedgerKind::Expense, LedgerCategory::Fine);
    const Ref<FinanceStatementWindow> window = Open<FinanceStatementWindow>(CareerWindowId::FinanceStatement);
    ASSERT_TRUE(window);
    // Page 0 is the period still running; higher numbers lead to older, closed ones.
    EXPECT_EQ(window->GetPage(), 0);
    EXPECT_EQ(window->titleLabel->GetText(), "This period so far");

    FinanceLedger closed;
    closed.AddEntry(LedgerKind::Income, LedgerCategory::OtherIncome, 500);
    auto& history = Profile().GetData().GetLedgerHistory();
    // Cutting or filling the history to one entry puts the closed ledger at index 1, which is the
    // page asked for below, and leaves nothing older behind it.
    history.resize(1);
    history.push_back(closed);
    // The request is a static note that the next reload picks up and clears, which is why it reads
    // 0 again afterwards while the window stays on page 1.
    FinanceStatementWindow::RequestPage(1);
    window->Reload(true);
    EXPECT_EQ(window->GetPage(), 1);
    EXPECT_EQ(window->GetStatement().GetIncomeTotal(), 500);
    EXPECT_EQ(FinanceStatementWindow::RequestedPage(), 0) << "the request is taken once";
    // With two ledgers the pages are 0 and 1, so a step further stays on 1 instead of running past
    // the end.
    window->ShowNextPage();
    EXPECT_EQ(window->GetPage(), 1) << "there is no page past the oldest";
    window->ShowPreviousPage();
    EXPECT_EQ(window->GetPage(), 0);
}

TEST_F(CareerPagesTest, TheStatementsLowIncomeCommentTellsTheIncomeShortOfTheCosts) {
    // Given for an income of half the costs or less, and so also for a period that earned nothing.
    EXPECT_THAT(Localization::GetText(text::kStatementCommentIncome), testing::HasSubstr("falls well short"));
}

TEST_F(CareerPagesTest, AchievementsListEveryTierReachedAndTheirProgress) {
    // The catalogue goes in before the window opens, as the window can list just the achievements
    // that the manager holds by then.
    AchievementManager::Get().Initialise(AchievementCatalogue::Defaults());
    const Ref<AchievementsWindow> window = Open<AchievementsWindow>(CareerWindowId::Achievements);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->ActiveRows().empty());
    const std::size_t rows = window->ActiveRows().size();
    const auto shownNames = [&] {
        // The list shows its rows in the order of their objects.
        std::vector<std::string> names;
        // Walks the children of the rows' common parent and passes over the inactive ones. The
        // size check below proves that what remains is the rows and nothing else.
        for (const Transform* child : window->ActiveRows().front()->GetTransform().Parent()->Children()) {
            if (child->GetGameObject().IsActiveSelf()) {
                names.push_back(child->GetGameObject().Name());
            }
        }
        return names;
    };
    const std::vector<std::string> first = shownNames();
    ASSERT_EQ(first.size(), rows);
    EXPECT_EQ(first.front(), "Achievement 1 1");
    // Rows go back to the pool and come out again at each reload. A pool that handed them out in
    // reverse would keep the count right and still mix up the list, so the names are compared
    // after each of the two reloads.
    for (int opening = 2; opening <= 3; ++opening) {
        window->Reload(true);
        EXPECT_EQ(window->ActiveRows().size(), rows) << "the rows go back to the pool and come out again";
        EXPECT_EQ(shownNames(), first) << "opening " << opening << " lists them in the same order";
    }
}

TEST_F(CareerPagesTest, ARowsGoalSaysWhatToDoAndHowMuch) {
    AchievementManager::Get().Initialise(AchievementCatalogue::Defaults());
    const Ref<AchievementsWindow> window = Open<AchievementsWindow>(CareerWindowId::Achievements);
    ASSERT_TRUE(window && !window->ActiveRows().empty());
    AchievementRow& row = *window->ActiveRows().front();
    // One row is filled again for each achievement and tier, whichever achievement it showed at
    // first. The text comes back as a copy, so the next filling does not change it.
    auto goalOf = [&](const Achievement& achievement, std::int32_t tier) {
        row.SetData(achievement, tier);
        return row.goalText->GetText();
    };
    auto& achievements = AchievementManager::Get();
    // The cases include tiers of the same achievement with differing wording: tier 1 of the depot
    // says "a machine" and tier 3 "50 times", tier 1 of the play time says "an hour" and tier 3
    // "50 hours".
    const struct {
        AchievementId id;
        std::int32_t tier;
        std::string_view goal;
    } cases[] = {
        {AchievementId::MoneyMark, 2, "Have $1,000,000 in the bank at once"},
        {AchievementId::BiggestFine, 1, "Get a single fine of $500"},
        {AchievementId::Depot, 3, "Send machines to the depot 50 times"},
        {AchievementId::Depot, 1, "Send a machine to the depot"},
        {AchievementId::PlayTime, 1, "Play for an hour"},
        {AchievementId::PlayTime, 3, "Play for 50 hours"},
        {AchievementId::GroundWork, 2, "Jump a machine 25 m through the air"},
        {AchievementId::Missions, 2, "Finish 10 jobs or site projects"},
    };
    for (const auto& [id, tier, goal] : cases) {
        EXPECT_EQ(goalOf(*achievements.Find(id), tier), goal) << EnumName(id) << " tier " << tier;
    }
    for (const Achievement& achievement : achievements.GetAchievements()) {
        const AchievementId id = achievement.GetId();
        // Tiers are counted from 1, so the last one equals the count. A brace left in the goal
        // would be a placeholder that was not filled in, and "missing" a text that was not found.
        for (std::int32_t tier = 1; tier <= achievement.GetTierCount(); ++tier) {
            const std::string goal = goalOf(achievement, tier);
            EXPECT_TRUE(achievement.GetTierData(tier).goalText != TextId::None && goal.find('{') == std::string::npos &&
                        goal.find("missing") == std::string::npos)
                << EnumName(id) << " tier " << tier << ": " << goal;
        }
    }
    // Built by hand with a goal of 7 and no text, so the row has to fall back on the plain
    // wording.
    const Achievement plain(AchievementId::NewBrand, 0, {{7.0f}});
    EXPECT_EQ(goalOf(plain, 1), "Goal: 7") << "a tier without a text of its own";

    // A speed is read in the speedometer's unit.
    const Achievement& topSpeed = *achievements.Find(AchievementId::TopSpeed);
    GameOptions::SetUnitSystem(0);
    EXPECT_EQ(goalOf(topSpeed, 1), "Drive faster than 60 km/h");
    // The unit is read when the row is filled, and goalOf fills it anew: 60 km/h times 0.6214 is
    // 37.3, shown as 37 mph.
    GameOptions::SetUnitSystem(1);
    EXPECT_EQ(goalOf(topSpeed, 1), "Drive faster than 37 mph");
}

TEST_F(CareerPagesTest, ARowsRewardIsWhatItsKindsPayAndAHiddenOneShowsOnceItHasProgress) {
    AchievementManager::Get().Initialise(AchievementCatalogue::Defaults());
    const Ref<AchievementsWindow> window = Open<AchievementsWindow>(CareerWindowId::Achievements);
    ASSERT_TRUE(window && !window->ActiveRows().empty());
    AchievementRow& row = *window->ActiveRows().front();
    // The tier holds both amounts in all four cases, so the kinds alone decide what is shown: with
    // kinds 0 the row says "No reward" although 2,500 and 2,000 are there.
    const AchievementTier tier{1.0f, 2'500, 2'000};
    const std::int32_t money = static_cast<std::int32_t>(AchievementReward::Money);
    const std::int32_t experience = static_cast<std::int32_t>(AchievementReward::Experience);
    const struct {
        std::int32_t kinds;
        std::string_view reward;
    } cases[] = {
        {money | experience, "$2,500 + 2,000 XP"},
        {money, "$2,500"},
        {experience, "2,000 XP"},
        {0, "No reward"},
    };
    for (const auto& [kinds, reward] : cases) {
        row.SetData(Achievement(AchievementId::NewBrand, kinds, {tier}), 1);
        EXPECT_EQ(row.rewardText->GetText(), reward) << "kinds " << kinds;
    }

    // The goal of the first tier is 10, well above the progress of 1 added below, so what uncovers
    // the achievement is having begun and not having reached a tier.
    Achievement hidden(AchievementId::NewBrand, money, {AchievementTier{10.0f, 500}, AchievementTier{20.0f}});
    hidden.SetNameText(3982);
    hidden.SetHidden(true);
    row.SetData(hidden, 1);
    EXPECT_EQ(row.nameText->GetText(), "Undiscovered");
    EXPECT_EQ(row.goalText->GetText(), "Keep playing to find this one.");
    EXPECT_EQ(row.rewardText->GetText(), "$500") << "what it pays is told all the same";
    hidden.AddProgress(AchievementManager::Get(), 1.0f);
    // The row keeps the texts of its last filling, so it is filled again to pick up the progress.
    row.SetData(hidden, 1);
    EXPECT_EQ(row.nameText->GetText(), "Master builder, Tier 1");
    EXPECT_EQ(row.goalText->GetText(), "Goal: 10");
    // Counts the achievements of the real catalogue that are still unknown at tier 1, so that the
    // hidden case is one the game does have and not just the one built here.
    const std::size_t undiscovered =
        std::ranges::count_if(AchievementManager::Get().GetAchievements(),
                              [](const Achievement& achievement) { return !AchievementRow::IsKnown(achievement, 1); });
    EXPECT_GT(undiscovered, 0u) << "the game has achievements to discover";
}

TEST_F(CareerPagesTest, ALoanIsTakenFromItsCardAndPaidBackWithItsInterest) {
    Profile().GetData().level = 5;
    const Ref<UIWindow> window = Open<UIWindow>(CareerWindowId::Loans);
    ASSERT_TRUE(window);
    RunFrames(2);
    // Finds a card by the key of its offer and is asked again after the loan is taken, since the
    // page may have rebuilt its cards by then. An empty reference means that no card has that
    // offer.
    auto cellOf = [&](std::string_view key) -> Ref<LoanTierCell> {
        for (const Ref<LoanTierCell>& cell : window->GetGameObject().GetComponentsInChildren<LoanTierCell>(false)) {
            if (cell->GetOffer() && cell->GetOffer()->GetKey() == key) {
                return cell;
            }
        }
        return {};
    };
    const LoanOffer& small = LoanCatalogue::Get().GetOffers()[0];
    const Ref<LoanTierCell> cell = cellOf(small.GetKey());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->button->label->GetText(), "Take");
    const std::int32_t money = Profile().GetMoney();
    cell->TakeLoan();
    RunFrames(2);
    EXPECT_EQ(Profile().GetMoney(), money + small.GetAmount());
    // Compares addresses: the current loan has to be the catalogue's own offer and not a copy of
    // it, which is why small is held as a reference.
    EXPECT_EQ(LoanCatalogue::GetCurrentLoan(), &small);
    const Ref<LoanTierCell> held = cellOf(small.GetKey());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->button->label->GetText(), "Pay back");
    held->RepayLoan();
    RunFrames(2);
    EXPECT_EQ(LoanCatalogue::GetCurrentLoan(), nullptr);
    // Taking the loan adds the amount and repaying takes the amount plus interest, so the money
    // ends at its start less the interest. It is equal when no interest has run up yet.
    EXPECT_LE(Profile().GetMoney(), money) << "the amount and the interest run up are paid";
    // The loan is held statically, so it is cleared here in case the repayment above did not do so
    // and a later test would begin in debt.
    LoanCatalogue::SetCurrentLoan(nullptr);
}

TEST_F(CareerPagesTest, BackFromTheLoansReturnsToThePageTheyWereOpenedFrom) {
    auto shown = [&] { return static_cast<CareerWindowId>(panel->GetCurrentPage()->windowId); };
    // Expects the loans to be open, goes back once and returns the page reached, so each case
    // below names just the page it should end on.
    auto backFromLoans = [&] {
        EXPECT_EQ(shown(), CareerWindowId::Loans);
        EXPECT_TRUE(panel->backButton->GetGameObject().IsActiveSelf()) << "the loans show their back button";
        panel->Back();
        RunFrames(2);
        return shown();
    };
    // From the home's own card for the loans.
    const Ref<UIWindow> home = Open<UIWindow>(CareerWindowId::Home);
    Ref<WindowTile> loansCard;
    for (const Ref<WindowTile>& card : home->GetGameObject().GetComponentsInChildren<WindowTile>(false)) {
        // The card is found by the window it leads to and not by its place, so the home can be
        // rearranged without touching this test.
        if (card->GetItem().targetWindow == ToWindowId(CareerWindowId::Loans)) {
            loansCard = card;
        }
    }
    ASSERT_TRUE(loansCard) << "the home has a card for the loans";
    loansCard->OnClick();
    RunFrames(2);
    EXPECT_EQ(backFromLoans(), CareerWindowId::Home);
    // From the jobs' tile, after the home's.
    const Ref<MissionHubWindow> jobs = Open<MissionHubWindow>(CareerWindowId::Jobs);
    ASSERT_TRUE(jobs);
    jobs->loansTile->button->GetClickEvent().Raise();
    RunFrames(2);
    EXPECT_EQ(backFromLoans(), CareerWindowId::Jobs);
    // Opened on its own, as a shortfall's offer opens it: back leads to its place in the menu, the jobs.
    panel->Close(true);
    RunFrames();
    // The menu was closed first, so there is no page before this one to return to. Back then leads
    // to the jobs instead of closing the menu.
    Open<UIWindow>(CareerWindowId::Loans);
    EXPECT_EQ(backFromLoans(), CareerWindowId::Jobs);
}

TEST_F(CareerPagesTest, TheMachineMenuOpenedFromTheHomeClosesBackToTheHomeUnlessAJobTakesThePlayerOut) {
    GameObject& canvas = SpawnCanvas("[{name: Machines, prefab: ui/screens/fleet/machine_menu}]");
    const Ref<MachineMenuPanel> machines = Find(canvas, "Machines").GetComponent<MachineMenuPanel>();
    const auto openDealerFromHome = [&] {
        const Ref<UIWindow> home = Open<UIWindow>(CareerWindowId::Home);
        for (const Ref<WindowTile>& card : home->GetGameObject().GetComponentsInChildren<WindowTile>(false)) {
            if (card->GetItem().targetWindow == kDealerWindowId) {
                card->OnClick();
            }
        }
        RunFrames(2);
        // A failed assertion leaves this lambda but not the test around it, so the steps after the
        // call still run and may fail in their turn.
        ASSERT_TRUE(machines->IsOpen()) << "the home has a card for the dealer";
        EXPECT_EQ(machines->GetCurrentPage()->windowId, kDealerWindowId);
        EXPECT_FALSE(panel->IsOpen()) << "the machine menu takes over";
    };
    const auto backAtHome = [&](const char* how) {
        RunFrames(2);
        EXPECT_FALSE(machines->IsOpen()) << how;
        // The career menu must be open before its current page is read in the next check.
        ASSERT_TRUE(panel->IsOpen()) << how;
        EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::Home)) << how;
        EXPECT_TRUE(host->paused) << how;
        EXPECT_FALSE(host->hudVisible) << how;
    };

    openDealerFromHome();
    machines->closeButton->GetClickEvent().Raise();
    backAtHome("the close button");
    openDealerFromHome();
    machines->Back();
    backAtHome("the back key");

    // A job started from the dealer closes the menu into the game, and so does any close after it.
    openDealerFromHome();
    // Unlike the close button and the back key, this must drop the way back to the home: the
    // career menu stays shut and the HUD is shown.
    machines->OnWindowCommand(1);
    RunFrames(2);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(host->hudVisible);
    ASSERT_TRUE(MachineMenuPanel::OpenPage(kFleetWindowId));
    RunFrames(2);
    // The menu was opened from the home earlier in this test. Closing it now must not bring the
    // home back, so the earlier way in must have been forgotten.
    machines->closeButton->GetClickEvent().Raise();
    RunFrames(2);
    EXPECT_FALSE(panel->IsOpen()) << "opened from the HUD, it closes to the game";
    EXPECT_FALSE(host->paused);
}

TEST_F(CareerPagesTest, MachinesComeToTheYardOfTheSiteWhereTheMachineMenuWasOpened) {
    // The player's machine stands at the origin, in the area of the second stage.
    Spawn(R"(name: Places
LocationManager:
  stageAreas:
    - {stageId: 1, bounds: [[400, 400], [500, 400], [500, 500], [400, 500]]}
    - {stageId: 2, bounds: [[-100, -100], [100, -100], [100, 100], [-100, 100]]}
)");
    RunFrames(3);
    GameObject& canvas = SpawnCanvas("[{name: Machines, prefab: ui/screens/fleet/machine_menu}]");
    const Ref<MachineMenuPanel> machines = Find(canvas, "Machines").GetComponent<MachineMenuPanel>();
    // Opens the home for the given site, goes on to the fleet through its card and returns the
    // place that the machine menu settled on. Site 0 names no site, so the player's own stage
    // decides: 0 gives the place of stage 2, and 3 gives that of stage 3.
    const auto placeFromHome = [&](std::int32_t siteId) {
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), siteId);
        RunFrames(2);
        for (const Ref<WindowTile>& card :
             panel->GetCurrentPage()->GetGameObject().GetComponentsInChildren<WindowTile>(false)) {
            if (card->GetItem().targetWindow == kFleetWindowId) {
                card->OnClick();
            }
        }
        RunFrames(2);
        EXPECT_TRUE(machines->IsOpen()) << "the home has a card for the fleet";
        // Taken as a string of its own before the menu closes, so that closing cannot change the
        // answer.
        std::string place = machines->GetCurrentPlace();
        machines->Close(true);
        RunFrames(2);
        return place;
    };

    // From the HUD, and from the career menu opened where the player stands: the yard of the player's site.
    ASSERT_TRUE(MachineMenuPanel::OpenPage(kFleetWindowId));
    RunFrames(2);
    // The expected name is looked up for stage 2 and not spelled out, so renaming the yard does
    // not break the test.
    EXPECT_EQ(machines->GetCurrentPlace(), LocationManager::GetLocationNameForKind(2));
    machines->Close(true);
    RunFrames(2);
    EXPECT_EQ(placeFromHome(0), LocationManager::GetLocationNameForKind(2));
    // From the career menu opened for another site, as a place's panel opens it: that site's yard.
    EXPECT_EQ(placeFromHome(3), LocationManager::GetLocationNameForKind(3));
    // A place handed over names itself.
    ASSERT_TRUE(MachineMenuPanel::OpenPage(kFleetWindowId, "TownDepot"));
    // Read without running a frame, so the place has to be set by the time OpenPage returns. The
    // name is used as given, although the player still stands in stage 2.
    EXPECT_EQ(machines->GetCurrentPlace(), "TownDepot");
}

} // namespace
} // namespace sitework
