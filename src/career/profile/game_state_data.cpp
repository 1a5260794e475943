// The career values of one profile: money, experience and levels, stages, sites, perks, ledgers and statistics.
#include "career/profile/game_state_data.h"

#include "career/finance/finance_clock.h"
#include "career/finance/loan_catalogue.h"
#include "career/profile/player_level_config.h"
#include "career/sites/gas_station_site.h"
#include "career/sites/workshop_site.h"
#include "data/config/game_options.h"
#include "data/serializer/binary_reader.h"
#include "engine_api/math/mathf.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace sitework {

namespace {

// Holds one profile's career values, raises events as they change, and turns them into their saved
// form and back. A new experience total drives the levels, and what lies past the cap feeds the
// bonus levels. The ownership flags are what is stored for the sites; the site records are made on
// demand and marked from them. Read takes the fields in the order in which Write puts them, in
// blocks that recover separately, then bounds the numbers and applies the options. The ledgers
// stay outside that stream and pass through SetLedgerHistory and StoreRunningLedger.
constexpr FormatVersion kSiteStageAdded{0, 1};
constexpr FormatVersion kPeriodLengthsAdded{1, 1};
constexpr FormatVersion kRewardScoreAdded{1, 2};
constexpr FormatVersion kBonusLevelsAdded{2, 2};
/// A perk pair is two 32-bit numbers.
constexpr std::size_t kStoredPerkSize = 8;
/// Beyond this a threshold no longer fits 64 bits.
constexpr float kLargestBonusThreshold = 1.8e19f;

// Names the damaged block in the log and rethrows, so that each caller decides what to reset.
// Errors other than FormatError pass through without this warning.
template <class Function>
void ReadBlock(const char* block, Function&& read) {
    try {
        read();
    } catch (const FormatError& error) {
        Log::Warning("The profile's {} could not be read: {}", block, error.what());
        throw;
    }
}

/// As maps compare: the same perks with the same levels, in any order.
bool SamePerkLevels(const std::vector<std::pair<std::int32_t, std::int32_t>>& a,
                    const std::vector<std::pair<std::int32_t, std::int32_t>>& b) {
    // Equal sizes plus a one-way search are enough only because a perk appears once in each list,
    // which StorePerkLevel ensures.
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&b](const auto& pair) {
               return std::find(b.begin(), b.end(), pair) != b.end();
           });
}

/// A stored number that is not finite, or lies outside what the game ever writes, is taken as the default.
void KeepInRange(float& value, float lowest, float highest, float fallback) {
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // be kept.
    if (!std::isfinite(value) || value < lowest || value > highest) {
        value = fallback;
    }
}

// Must hold before number - 1 is used as an index: 0 would turn into a huge unsigned value.
bool ValidSite(std::int32_t number) {
    return number >= 1 && number <= kSiteCount;
}

} // namespace

// Room for the running ledger at entry 0 and the five closed ones, six in all.
GameStateData::GameStateData() {
    ledgerHistory.reserve(kLedgerHistoryLimit + 1);
}
// The moves and the destructor are defined here because the header only forward-declares
// SiteRecord, and destroying the owned records needs the complete type.
GameStateData::GameStateData(GameStateData&&) noexcept = default;
GameStateData& GameStateData::operator=(GameStateData&&) noexcept = default;
GameStateData::~GameStateData() = default;

std::int32_t GameStateData::GetExperience() {
    const auto& thresholds = PlayerLevelConfig::Settings().GetExperienceThresholds();
    // Entry level - 1 is the threshold at which the current level began. The check on the size
    // keeps a level beyond the table from reading past its end.
    if (level >= 2 && static_cast<std::size_t>(level - 1) < thresholds.size()) {
        experience = std::max(experience, thresholds[static_cast<std::size_t>(level - 1)]);
    }
    return experience;
}

// Levels only rise here: a total below the current level's threshold lowers the experience but
// leaves the level as it is.
void GameStateData::SetExperience(std::int32_t total) {
    const PlayerLevelSettings& config = PlayerLevelConfig::Settings();
    const auto& thresholds = config.GetExperienceThresholds();
    if (thresholds.empty()) {
        // The start-up check reports the table; without one there are no levels to reach.
        return;
    }
    const std::int32_t maxExperience = config.GetMaxExperience();
    experience = std::clamp(total, 0, maxExperience);

    bool gained = false;
    // Entry level is the threshold of the next level, so one large gain can pass several. With
    // thresholds 0, 100 and 250, a total of 260 at level 1 passes 100 and then 250 and ends at
    // level 3, where the table ends.
    while (level != config.GetMaxLevel() && static_cast<std::size_t>(level) < thresholds.size() &&
           experience >= thresholds[static_cast<std::size_t>(level)]) {
        LevelUp();
        gained = true;
    }
    // LevelUp announces each level by itself; this event comes once for the whole gain, after the
    // last of them.
    if (gained) {
        ProfileEvents::Get().levelsGained.Raise();
    }

    // Subtracted in 64 bits, so that a negative cap or a very low total cannot overflow. Only the
    // part above the cap counts, and each call adds its own excess: passing cap + 300 twice adds
    // 600.
    const std::int64_t excess = static_cast<std::int64_t>(total) - maxExperience;
    if (excess >= 1) {
        bonusXp += static_cast<std::uint64_t>(excess);
        float threshold = 0.0f;
        for (;;) {
            // The price grows by bonusFactor with each bonus level: 1000 at level 0, 1050 at level
            // 1, about 1102 at level 2. An excess of 2100 from a fresh start buys two levels and
            // leaves 50.
            threshold = static_cast<float>(bonusBase) * std::pow(bonusFactor, static_cast<float>(bonusLevel));
            // Written as a negated range so that NaN also ends the loop. A threshold below 1 would
            // truncate to 0 and never stop the loop, and one too large could not be converted to
            // 64 bits.
            if (!(threshold >= 1.0f && threshold < kLargestBonusThreshold) ||
                bonusXp < static_cast<std::uint64_t>(threshold)) {
                break;
            }
            BonusLevelUp();
            // The threshold was computed before the level rose, so the price taken is that of the
            // level just completed, with its fraction dropped as in the comparison above.
            bonusXp -= static_cast<std::uint64_t>(threshold);
        }
        // Uses the same truncated threshold as the loop, so 50 points toward 1102 show as about
        // 0.045. The 1 stands in for an unusable threshold and keeps the division defined.
        const auto whole = threshold >= 1.0f && threshold < kLargestBonusThreshold
                               ? static_cast<float>(static_cast<std::uint64_t>(threshold))
                               : 1.0f;
        bonusProgress = static_cast<float>(bonusXp) / whole;
        ProfileEvents::Get().levelBarChanged.Raise({true, level, bonusProgress});
        Log::Info("Experience beyond the last level: {} toward bonus level {}", bonusXp, bonusLevel + 1);
    } else {
        ProfileEvents::Get().levelBarChanged.Raise({false, level, GetLevelProgress()});
        Log::Info("Experience {} at level {}", experience, level);
    }
}

// Does not check for the last level; SetExperience does that before each call. The level is raised
// first, so the event carries the new one.
void GameStateData::LevelUp() {
    ++level;
    ++levelUps;
    EventChannelRegistry::LevelChanged.Raise({}, LevelChangedArgs(level));
}

void GameStateData::BonusLevelUp() {
    ++bonusLevel;
    ProfileEvents::Get().bonusLevelUp.Raise(bonusLevel);
}

// Level 0 starts at 0. A negative level turns into a huge index and is caught by the size check as
// well.
std::int32_t GameStateData::GetLevelStartXp() const {
    const auto& thresholds = PlayerLevelConfig::Settings().GetExperienceThresholds();
    if (level == 0 || static_cast<std::size_t>(level - 1) >= thresholds.size()) {
        return 0;
    }
    return thresholds[static_cast<std::size_t>(level - 1)];
}

std::int32_t GameStateData::GetNextLevelXp() const {
    const PlayerLevelSettings& config = PlayerLevelConfig::Settings();
    // With no next level the current experience is returned, so a caller that subtracts it finds
    // nothing left to earn.
    if (level == config.GetMaxLevel() || static_cast<std::size_t>(level) >= config.GetExperienceThresholds().size()) {
        return experience;
    }
    return config.GetExperienceThresholds()[static_cast<std::size_t>(level)];
}

// The share of the way from this level's threshold to the next: with 100 and 250 as the two
// thresholds, 160 experience gives 60 / 150 = 0.4.
float GameStateData::GetLevelProgress() const {
    if (level == PlayerLevelConfig::Settings().GetMaxLevel()) {
        return 1.0f;
    }
    const std::int32_t start = GetLevelStartXp();
    const std::int32_t span = GetNextLevelXp() - start;
    if (span == 0) {
        // A new company, before it has earned anything, has not begun its first level: its first experience raises
        // it there. Any other empty span is a level already complete.
        return level == 0 ? 0.0f : 1.0f;
    }
    return static_cast<float>(experience - start) / static_cast<float>(span);
}

LevelBar GameStateData::GetLevelBar() const {
    // A completed bonus level keeps the bonus bar even at zero progress. Before the first one, the
    // last level shows it only once some bonus experience has come in.
    const bool bonus =
        (level == PlayerLevelConfig::Settings().GetMaxLevel() && bonusProgress > 0.0f) || bonusLevel >= 1;
    return {bonus, level, bonus ? bonusProgress : GetLevelProgress()};
}

void GameStateData::SetBonusLevelProgress(float value) {
    bonusProgress = std::clamp(value, 0.0f, 1.0f);
}

std::int32_t GameStateData::GetPerkLevel(std::int32_t perk) const {
    const auto found =
        std::find_if(perkLevels.begin(), perkLevels.end(), [perk](const auto& pair) { return pair.first == perk; });
    // A perk that is not in the list counts as level 0, so callers need not tell an unknown perk
    // from an untrained one.
    return found == perkLevels.end() ? 0 : found->second;
}

std::int32_t GameStateData::GetSpentPerkPoints() const {
    return std::accumulate(perkLevels.begin(), perkLevels.end(), 0,
                           [](std::int32_t sum, const auto& pair) { return sum + pair.second; });
}

void GameStateData::SetPerkLevel(std::int32_t perk, std::int32_t perkLevel, bool silent) {
    Log::Info("Perk {} set to level {}", perk, perkLevel);
    // Stored before the event is raised, so a listener that asks for the perk's level gets the new
    // one. ReadPerks calls StorePerkLevel directly and so raises no event while loading.
    StorePerkLevel(perk, perkLevel);
    ProfileEvents::Get().perkLevelSet.Raise(perk, perkLevel, silent);
}

void GameStateData::StorePerkLevel(std::int32_t perk, std::int32_t perkLevel) {
    const auto found =
        std::find_if(perkLevels.begin(), perkLevels.end(), [perk](const auto& pair) { return pair.first == perk; });
    if (found == perkLevels.end()) {
        perkLevels.emplace_back(perk, perkLevel);
    } else {
        found->second = perkLevel;
    }
}

const std::vector<std::unique_ptr<SiteRecord>>& GameStateData::GetSites() {
    if (sites.empty()) {
        for (std::int32_t number = 1; number <= kSiteCount; ++number) {
            sites.push_back(std::make_unique<WorkshopSite>(number));
            sites.push_back(std::make_unique<GasStationSite>(number));
        }
        // Comes after the loop because the recount looks up records through FindSite, which calls
        // this method again; with the list still empty, that would start the building anew.
        RecountSites();
    }
    return sites;
}

// The pointer stays owned by the list and is valid as long as the record is. The site's number is
// matched against GetRequiredStage.
SiteRecord* GameStateData::FindSite(SiteKind kind, std::int32_t number) {
    for (const auto& site : GetSites()) {
        if (site->GetKind() == kind && site->GetRequiredStage() == number) {
            return site.get();
        }
    }
    return nullptr;
}

bool GameStateData::IsWorkshopOwned(std::int32_t number) const {
    // A number outside 1 to 4, such as the 0 for none, is simply not owned; the range test runs
    // first and guards the index.
    return ValidSite(number) && workshops[static_cast<std::size_t>(number - 1)];
}

bool GameStateData::IsGasStationOwned(std::int32_t number) const {
    return ValidSite(number) && gasStations[static_cast<std::size_t>(number - 1)];
}

void GameStateData::SetWorkshopOwned(std::int32_t number, bool owned) {
    SetSiteOwned(SiteKind::Workshop, number, owned);
}

void GameStateData::SetGasStationOwned(std::int32_t number, bool owned) {
    SetSiteOwned(SiteKind::GasStation, number, owned);
}

std::array<bool, kSiteCount>& GameStateData::OwnedFlags(SiteKind kind) {
    return kind == SiteKind::Workshop ? workshops : gasStations;
}

void GameStateData::SetSiteOwned(SiteKind kind, std::int32_t number, bool owned) {
    std::array<bool, kSiteCount>& flags = OwnedFlags(kind);
    // An invalid number or an unchanged flag ends here, so listeners hear only of real changes.
    // The range test has to stay in front of the index.
    if (!ValidSite(number) || flags[static_cast<std::size_t>(number - 1)] == owned) {
        return;
    }
    flags[static_cast<std::size_t>(number - 1)] = owned;
    RecountSites(kind);
    // Raised last, so that listeners asking about this site already find the new flag.
    ProfileEvents::Get().siteOwnershipChanged.Raise(kind, number, owned);
}

void GameStateData::RecountSites() {
    RecountSites(SiteKind::Workshop);
    RecountSites(SiteKind::GasStation);
}

void GameStateData::RecountSites(SiteKind kind) {
    std::int32_t& count = kind == SiteKind::Workshop ? workshopCount : gasStationCount;
    count = 0;
    for (std::int32_t number = 1; number <= kSiteCount; ++number) {
        if (OwnedFlags(kind)[static_cast<std::size_t>(number - 1)]) {
            ++count;
            if (SiteRecord* site = FindSite(kind, number)) {
                site->SetState(SiteState::Owned);
            }
        }
    }
}

// The reference points into the optional, so it must not be held across SetLedger or
// SetLedgerHistory, which may replace or clear the ledger.
FinanceLedger& GameStateData::GetLedger() {
    if (!ledger) {
        ledger.emplace();
    }
    return *ledger;
}

void GameStateData::SetLedgerHistory(std::optional<std::vector<FinanceLedger>> history) {
    // No list at all leaves one fresh ledger in the history, while an empty list further down
    // leaves the history empty and starts only the running ledger.
    if (!history) {
        Log::Warning("The save holds no ledgers; the books start afresh");
        ledgerHistory.assign(1, FinanceLedger());
        ledger = ledgerHistory.front();
        return;
    }
    ledgerHistory = std::move(*history);
    if (ledgerHistory.size() > kLedgerHistoryLimit + 1) {
        Log::Warning("The save holds {} ledgers; the {} newest are kept", ledgerHistory.size(),
                     kLedgerHistoryLimit + 1);
        // Entry 0 is the newest, so cutting the tail drops the oldest: of nine ledgers, entries 0
        // to 5 stay.
        ledgerHistory.resize(kLedgerHistoryLimit + 1);
    }
    if (ledgerHistory.empty()) {
        Log::Warning("The save holds an empty list of ledgers; the running ledger starts afresh");
        ledger.emplace();
    } else {
        // A copy: later changes to the running ledger do not reach entry 0 until
        // StoreRunningLedger writes them back.
        ledger = ledgerHistory.front();
    }
}

// Has to run before the history is saved, or entry 0 would still hold the ledger as it was last
// stored. It replaces entry 0 and does not shift the closed ledgers.
void GameStateData::StoreRunningLedger() {
    if (ledgerHistory.empty()) {
        ledgerHistory.push_back(GetLedger());
    } else {
        ledgerHistory.front() = GetLedger();
    }
}

// Looked up by key on each call, so null can also mean that a loan is held whose key the catalogue
// does not find.
LoanOffer* GameStateData::GetActiveLoan() const {
    return HasActiveLoan() ? LoanCatalogue::Get().FindOffer(activeLoan) : nullptr;
}

void GameStateData::KeepNumbersInRange() {
    const GameStateData defaults;
    // At least 1, so that the clamp bounds stay in order whatever the level table reports.
    const std::int32_t maxLevel = std::max(PlayerLevelConfig::Settings().GetMaxLevel(), 1);
    if (level < 0 || level > maxLevel) {
        Log::Warning("The save holds the level {}; it is read as {}", level, std::clamp(level, 0, maxLevel));
        level = std::clamp(level, 0, maxLevel);
    }
    experience = std::max(experience, 0);
    levelUps = std::max(levelUps, 0);
    bonusLevel = std::max(bonusLevel, 0);
    constexpr float kLargest = std::numeric_limits<float>::max();
    // The time of day may stand past the day's end while the clock is held, and the blend is the weather's own.
    KeepInRange(timeOfDay, 0.0f, kLargest, defaults.timeOfDay);
    KeepInRange(weatherBlend, -kLargest, kLargest, defaults.weatherBlend);
    KeepInRange(timeToNextWeather, 0.0f, kLargest, defaults.timeToNextWeather);
    KeepInRange(savedPeriodElapsed, 0.0f, kLargest, defaults.savedPeriodElapsed);
    KeepInRange(savedPeriodLength, 0.0f, kLargest, defaults.savedPeriodLength);
    KeepInRange(savedPendingLength, 0.0f, kLargest, defaults.savedPendingLength);
    // Out-of-range progress falls back to the default instead of the nearest bound: 1.2 becomes 0,
    // not 1.
    KeepInRange(bonusProgress, 0.0f, 1.0f, defaults.bonusProgress);
}

// Writes the newest layout without conditions, so any field added, removed or moved here needs the
// same change in Read, with a version test for older saves.
void GameStateData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(money);
    writer.WriteInt32(experience);
    writer.WriteInt32(level);
    writer.WriteInt32(profileValue);
    writer.WriteSingle(timeOfDay);
    writer.WriteInt32(weatherIndex);
    writer.WriteSingle(weatherBlend);
    writer.WriteSingle(timeToNextWeather);
    writer.WriteObject(completedEntries);
    const FinancePeriodReading clock =
        FinanceClock::IsRunning()
            ? FinanceClock::Read()
            : FinancePeriodReading{savedPeriodElapsed, savedPeriodCounter, savedPeriodLength, savedPendingLength};
    writer.WriteSingle(clock.elapsed);
    writer.WriteUInt32(clock.counter);
    writer.WriteSingle(clock.length);
    writer.WriteSingle(clock.pendingLength);
    writer.WriteInt32(evoStage);
    writer.WriteInt32(siteStage);
    // The flags carry no length, so changing kSiteCount would shift everything stored after them.
    for (bool owned : workshops) {
        writer.WriteBoolean(owned);
    }
    for (bool owned : gasStations) {
        writer.WriteBoolean(owned);
    }
    writer.WriteInt32(fixedCostUnits);
    writer.WriteInt32(extraCostUnits);
    writer.WriteInt32(rewardScore);
    writer.WriteLength(perkLevels.size());
    for (const auto& [perk, perkLevel] : perkLevels) {
        writer.WriteInt32(perk);
        writer.WriteInt32(perkLevel);
    }
    writer.WriteInt32(levelUps);
    writer.WriteInt32(reservedValue);
    writer.WriteBoolean(HasActiveLoan());
    if (HasActiveLoan()) {
        const LoanOffer* offer = GetActiveLoan();
        writer.WriteString(activeLoan);
        // The times belong to the catalogue's offer, not to the profile. Without an offer, zeros
        // keep the layout intact.
        writer.WriteSingle(offer ? offer->GetTakenAt() : 0.0f);
        writer.WriteSingle(offer ? offer->GetHeldTime() : 0.0f);
    }
    writer.WriteInt32(bonusLevel);
    writer.WriteSingle(bonusProgress);
    writer.WriteUInt64(bonusXp);
    statistics.Write(writer);
    // Takes the live options from GameOptions, not this object's options field, which Read fills.
    GameOptions::GetData().Write(writer);
}

void GameStateData::Read(BinaryReader& reader) {
    *this = GameStateData();
    try {
        ReadBlock("money and level", [&] {
            money = reader.ReadInt32();
            experience = reader.ReadInt32();
            level = reader.ReadInt32();
        });
    } catch (const FormatError&) {
        // All three are reset together, so a value read before the failure is not paired with
        // defaults. The level becomes 1 here, unlike the 0 of a new object.
        money = kStartingMoney;
        experience = 0;
        level = 1;
    }
    try {
        ReadBlock("world and sites", [&] { ReadWorldAndSites(reader); });
    } catch (const FormatError&) {
    }
    // Stands outside the try because ownership flags read before a failure are kept, and their
    // records still need marking.
    RecountSites();
    try {
        ReadBlock("perks and loan", [&] {
            ReadPerks(reader);
            levelUps = reader.ReadInt32();
            reservedValue = reader.ReadInt32();
            ReadLoan(reader);
        });
    } catch (const FormatError&) {
    }
    if (reader.Version() > kBonusLevelsAdded) {
        try {
            ReadBlock("bonus levels", [&] {
                bonusLevel = reader.ReadInt32();
                bonusProgress = reader.ReadSingle();
                bonusXp = reader.ReadUInt64();
            });
        } catch (const FormatError&) {
            bonusLevel = 0;
            bonusXp = 0;
            bonusProgress = 0.0f;
        }
    }
    statistics.Read(reader);
    // Has to follow the blocks that fill these numbers and precede the level bar event, which is
    // computed from them.
    KeepNumbersInRange();
    try {
        ReadBlock("options", [&] { options.Read(reader); });
    } catch (const FormatError&) {
        options = {};
    }
    GameOptions::Apply(options);
    ProfileEvents::Get().levelBarChanged.Raise(GetLevelBar());
}

void GameStateData::ReadWorldAndSites(BinaryReader& reader) {
    const FormatVersion version = reader.Version();
    profileValue = reader.ReadInt32();
    timeOfDay = reader.ReadSingle();
    weatherIndex = reader.ReadInt32();
    weatherBlend = reader.ReadSingle();
    timeToNextWeather = reader.ReadSingle();
    completedEntries = reader.ReadObject<std::vector<std::int32_t>>();
    savedPeriodElapsed = reader.ReadSingle();
    savedPeriodCounter = reader.ReadUInt32();
    // Each constant names the last version without its field, so the test is strictly greater. A
    // 1.1 save goes straight from the counter to evoStage and keeps the default lengths of 3600
    // and 0.
    if (version > kPeriodLengthsAdded) {
        savedPeriodLength = reader.ReadSingle();
        savedPendingLength = reader.ReadSingle();
    }
    evoStage = reader.ReadInt32();
    if (version > kSiteStageAdded) {
        siteStage = reader.ReadInt32();
    }
    for (bool& owned : workshops) {
        owned = reader.ReadBoolean();
    }
    for (bool& owned : gasStations) {
        owned = reader.ReadBoolean();
    }
    fixedCostUnits = reader.ReadInt32();
    extraCostUnits = reader.ReadInt32();
    if (version > kRewardScoreAdded) {
        rewardScore = reader.ReadInt32();
    }
}

void GameStateData::ReadPerks(BinaryReader& reader) {
    for (std::size_t left = reader.ReadLength(kStoredPerkSize); left > 0; --left) {
        const std::int32_t perk = reader.ReadInt32();
        const std::int32_t perkLevel = reader.ReadInt32();
        // Read starts from the default list of five perks at level 0, so stored levels fill those
        // places and a perk the save lacks stays at 0.
        StorePerkLevel(perk, perkLevel);
    }
}

void GameStateData::ReadLoan(BinaryReader& reader) {
    if (!reader.ReadBoolean()) {
        // The catalogue's current loan outlives this profile object, so it is cleared explicitly
        // when the save holds none.
        LoanCatalogue::SetCurrentLoan(nullptr);
        return;
    }
    std::string key = reader.ReadString();
    // Both times are read before the key is looked up. An unknown loan then fails with its whole
    // record consumed, and the bonus levels that follow are still read from the right place.
    const float takenAt = reader.ReadSingle();
    const float heldTime = reader.ReadSingle();
    LoanOffer* offer = LoanCatalogue::Get().FindOffer(key);
    LoanCatalogue::SetCurrentLoan(offer);
    if (!offer) {
        // A loan that the catalogue does not know cannot be charged or repaid: the profile holds none.
        throw FormatError(fmt::format("the loan \"{}\" is not offered", key));
    }
    // Set only once the offer is found, so a rejected loan leaves the key empty and HasActiveLoan
    // false.
    activeLoan = std::move(key);
    offer->SetTakenAt(takenAt);
    offer->SetHeldTime(heldTime);
}

bool GameStateData::Equals(const GameStateData& other) const {
    using Mathf::Approximately;
    // Floating-point values are compared approximately and whole numbers, flags and lists exactly,
    // except that the order of the perks does not matter.
    return money == other.money && experience == other.experience && level == other.level &&
           profileValue == other.profileValue && Approximately(timeOfDay, other.timeOfDay) &&
           weatherIndex == other.weatherIndex && Approximately(weatherBlend, other.weatherBlend) &&
           Approximately(timeToNextWeather, other.timeToNextWeather) && completedEntries == other.completedEntries &&
           evoStage == other.evoStage && siteStage == other.siteStage && workshops == other.workshops &&
           gasStations == other.gasStations && fixedCostUnits == other.fixedCostUnits &&
           rewardScore == other.rewardScore && SamePerkLevels(perkLevels, other.perkLevels) &&
           levelUps == other.levelUps && reservedValue == other.reservedValue &&
           HasActiveLoan() == other.HasActiveLoan() && bonusLevel == other.bonusLevel &&
           Approximately(bonusProgress, other.bonusProgress) && bonusXp == other.bonusXp &&
           statistics.Equals(other.statistics) && options == other.options;
}

} // namespace sitework
