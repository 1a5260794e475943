/// The career values of one profile: money, experience and levels, stages, sites, perks, ledgers and statistics.
#pragma once

#include "career/finance/finance_ledger.h"
#include "career/profile/player_statistics.h"
#include "career/profile/profile_events.h"
#include "data/config/game_options_data.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

class LoanOffer;
class SiteRecord;

/// Workshops and gas stations are numbered 1 to 4; 0 means none.
inline constexpr std::int32_t kSiteCount = 4;

class GameStateData {
public:
    static constexpr std::int32_t kStartingMoney = 50'000;
    /// Closed statements kept beside the running ledger.
    static constexpr std::size_t kLedgerHistoryLimit = 5;

    GameStateData();
    GameStateData(GameStateData&&) noexcept;
    GameStateData& operator=(GameStateData&&) noexcept;
    ~GameStateData();

    std::int32_t money = kStartingMoney;
    std::int32_t experience = 0;
    std::int32_t level = 0;
    float savedPeriodElapsed = 0.0f;
    std::uint32_t savedPeriodCounter = 0;
    float savedPeriodLength = 3600.0f;
    float savedPendingLength = 0.0f;
    std::int32_t evoStage = 1;
    std::int32_t siteStage = 1;
    /// Copies of the environment, taken as the game is saved.
    float timeOfDay = 0.35f;
    std::int32_t weatherIndex = -1;
    float weatherBlend = 0.0f;
    float timeToNextWeather = 1.234f;
    /// Reported when the money does not cover a statement.
    std::int32_t profileValue = 0;
    std::int32_t bonusLevel = 0;
    std::uint64_t bonusXp = 0;
    float bonusFactor = 1.05f;
    std::int32_t bonusBase = 1000;
    float bonusProgress = 0.0f;
    std::int32_t rewardScore = 0;
    std::vector<std::int32_t> completedEntries;
    /// Index n - 1 for site n.
    std::array<bool, kSiteCount> workshops{};
    std::array<bool, kSiteCount> gasStations{};
    /// Key of the held loan; empty for none.
    std::string activeLoan;
    std::int32_t extraCostUnits = 0;
    std::int32_t fixedCostUnits = 0;
    /// Run time only.
    std::uint32_t flags = 0;
    PlayerStatistics statistics;
    /// Perk and level, in the order the perks were first set.
    std::vector<std::pair<std::int32_t, std::int32_t>> perkLevels{{1, 0}, {0, 0}, {2, 0}, {3, 0}, {4, 0}};
    std::int32_t levelUps = 0;
    std::int32_t reservedValue = 0;
    GameOptionsData options;

    std::int32_t GetLevel() const { return level; }
    /// From level 2 on, experience below the level's threshold is first raised to it.
    std::int32_t GetExperience();
    /// Clamps to the table, raises the levels it reaches and passes what is beyond the last level to the bonus levels.
    void SetExperience(std::int32_t total);
    void LevelUp();
    void BonusLevelUp();

    float GetLevelProgress() const;
    std::int32_t GetLevelStartXp() const;
    std::int32_t GetNextLevelXp() const;
    /// The bar as the HUD shows it: the bonus bar past the last level.
    LevelBar GetLevelBar() const;

    std::int32_t GetBonusLevel() const { return bonusLevel; }
    void SetBonusLevel(std::int32_t value) { bonusLevel = value; }
    float GetBonusLevelProgress() const { return bonusProgress; }
    void SetBonusLevelProgress(float value);
    std::int32_t GetRewardScore() const { return rewardScore; }

    const std::vector<std::pair<std::int32_t, std::int32_t>>& GetPerkLevels() const { return perkLevels; }
    std::int32_t GetPerkLevel(std::int32_t perk) const;
    std::int32_t GetSpentPerkPoints() const;
    /// One point a level; not bounded below.
    std::int32_t GetFreePerkPoints() const { return level - GetSpentPerkPoints(); }
    /// Unchecked: the perk screen checks the points first.
    void SetPerkLevel(std::int32_t perk, std::int32_t perkLevel, bool silent);

    /// Workshop 1, gas station 1, ..., gas station 4; made on first use.
    const std::vector<std::unique_ptr<SiteRecord>>& GetSites();
    /// The workshop or gas station with that number, wherever the list holds it; null when there is none.
    SiteRecord* FindSite(SiteKind kind, std::int32_t number);
    bool IsWorkshopOwned(std::int32_t number) const;
    bool IsGasStationOwned(std::int32_t number) const;
    void SetWorkshopOwned(std::int32_t number, bool owned);
    void SetGasStationOwned(std::int32_t number, bool owned);
    /// Counts the owned sites of both kinds again and marks their records owned.
    void RecountSites();
    std::int32_t GetWorkshopCount() const { return workshopCount; }
    std::int32_t GetGasStationCount() const { return gasStationCount; }

    /// The running period's ledger, made on first use.
    FinanceLedger& GetLedger();
    void SetLedger(std::optional<FinanceLedger> running) { ledger = std::move(running); }
    const std::vector<FinanceLedger>& GetLedgerHistory() const { return ledgerHistory; }
    std::vector<FinanceLedger>& GetLedgerHistory() { return ledgerHistory; }
    /// What the save holds: entry 0 continues as the running ledger. None, or an empty list, is logged.
    void SetLedgerHistory(std::optional<std::vector<FinanceLedger>> history);
    /// The running ledger as entry 0 of the history, as it is saved.
    void StoreRunningLedger();

    bool HasActiveLoan() const { return !activeLoan.empty(); }
    /// The offer of the held loan; null without one.
    LoanOffer* GetActiveLoan() const;

    void SetFlags(std::uint32_t bits) { flags |= bits; }
    void ClearFlags(std::uint32_t bits) { flags &= ~bits; }

    /// The live finance clock's values are written when it runs, else the stored copies.
    void Write(BinaryWriter& writer) const;
    /// Parts that recover on their own: a damaged one is logged and keeps what it read and the defaults.
    void Read(BinaryReader& reader);
    bool Equals(const GameStateData& other) const;
    /// A level outside the table, a negative count or a number that is not finite, as an edited or damaged save may
    /// hold, is read as the nearest sound value or the default.
    void KeepNumbersInRange();

private:
    /// The owned flags of one kind of site: workshops or gas stations.
    std::array<bool, kSiteCount>& OwnedFlags(SiteKind kind);
    void SetSiteOwned(SiteKind kind, std::int32_t number, bool owned);
    /// Counts the kind's sites owned, and marks their records owned.
    void RecountSites(SiteKind kind);
    /// The clock, the weather, the finance period and the sites owned, each as far as the save's version has it.
    void ReadWorldAndSites(BinaryReader& reader);
    /// The perk's level, in the perk's place in the list or, for a perk not yet in it, at its end.
    void StorePerkLevel(std::int32_t perk, std::int32_t perkLevel);
    /// The perks' levels; a perk stored twice keeps its last level.
    void ReadPerks(BinaryReader& reader);
    /// The held loan, which becomes the catalogue's current one; a loan the catalogue does not offer fails the block.
    void ReadLoan(BinaryReader& reader);

    std::vector<std::unique_ptr<SiteRecord>> sites;
    std::vector<FinanceLedger> ledgerHistory;
    std::optional<FinanceLedger> ledger;
    std::int32_t workshopCount = 0;
    std::int32_t gasStationCount = 0;
};

} // namespace sitework
