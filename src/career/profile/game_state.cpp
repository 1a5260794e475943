// The profile of one save slot: its name and colour, and the career that it holds.
#include "career/profile/game_state.h"

#include "career/finance/finance_clock.h"
#include "career/finance/loan_catalogue.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/serializer/binary_reader.h"
#include "engine_api/time/time.h"
#include "foundation/text/utf8.h"

#include <algorithm>
#include <limits>

namespace sitework {

namespace {

constexpr FormatVersion kFirstFormat{0, 1};

// Callers add in 64 bits and narrow here, so a total that outgrows 32 bits stays at the limit
// instead of wrapping to the other sign.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

GameState::GameState(bool newGame) : isNewGame(newGame) {
    if (newGame) {
        data.statistics.highestMoney = GameStateData::kStartingMoney;
        data.statistics.lowestMoney = GameStateData::kStartingMoney;
    }
}

// The cash is clamped but the statistics and the event take the whole amount: with 100 in hand, a
// change of -150 leaves 0, adds 150 to the money spent and raises -150.
void GameState::AddMoney(std::int32_t amount) {
    PlayerStatistics& statistics = data.statistics;
    data.money = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(data.money) + amount, 0,
                                                                    std::numeric_limits<std::int32_t>::max()));
    if (amount > 0) {
        statistics.moneyEarned = Saturated(static_cast<std::int64_t>(statistics.moneyEarned) + amount);
    } else if (amount < 0) {
        // The amount is negative here, so subtracting it makes the total spent grow.
        statistics.moneySpent = Saturated(static_cast<std::int64_t>(statistics.moneySpent) - amount);
    }
    if (data.money > statistics.highestMoney) {
        statistics.highestMoney = data.money;
        ProfileEvents::Get().highestMoneyReached.Raise(data.money);
    } else if (data.money < statistics.lowestMoney) {
        statistics.lowestMoney = data.money;
    }
    // Raised last, so listeners find the cash and the statistics already updated. It is raised for
    // an amount of 0 too.
    ProfileEvents::Get().moneyChanged.Raise(amount);
}

// The ledger gets the requested amount, even where the cash was stopped at 0.
void GameState::AddMoney(std::int32_t amount, LedgerKind kind, LedgerCategory category) {
    AddMoney(amount);
    data.GetLedger().AddEntry(kind, category, amount);
}

void GameState::AddExperience(std::int32_t amount) {
    if (amount >= 1) {
        data.SetExperience(Saturated(static_cast<std::int64_t>(data.GetExperience()) + amount));
    }
    // Runs for ignored amounts as well, so any call brings a negative stored experience back to 0.
    if (data.GetExperience() < 0) {
        data.SetExperience(0);
    }
}

// The conversion is an optional hook; without one the amount counts one to one. The result is the
// points just added, not the new score.
std::int32_t GameState::AddRewardScore(std::int32_t amount) {
    const auto& convert = ProfileEvents::Get().toRewardScore;
    const std::int32_t points = convert ? convert(amount) : amount;
    data.rewardScore += points;
    return points;
}

void GameState::UpdatePlayTime() {
    // Measured afresh from the segment's start rather than summed by frame, and ahead of the pause
    // check, so paused time belongs to the segment. The event and the loan below advance only
    // while the game runs.
    segmentTime = Time::UnscaledTime() - segmentStart;
    if (GameFlags::IsPaused()) {
        return;
    }
    const float step = Time::DeltaTime();
    ProfileEvents::Get().playTimeAdvanced.Raise(step);
    if (data.HasActiveLoan()) {
        if (LoanOffer* loan = data.GetActiveLoan()) {
            loan->SetHeldTime(loan->GetHeldTime() + step);
        }
    }
}

void GameState::CommitPlayTime(bool add) {
    if (add) {
        data.statistics.totalPlayTime += segmentTime;
        data.statistics.playTimeSinceLoad += segmentTime;
    }
    // Moving the start along with clearing the time keeps the next UpdatePlayTime from measuring
    // the committed seconds again.
    segmentStart = Time::UnscaledTime();
    segmentTime = 0.0f;
}

std::string GameState::BuildSlotKey(std::int32_t slot, bool kind) {
    return std::string("slot.") + (kind ? "career." : "screen.") + std::to_string(slot);
}

std::string GameState::GetTitle() const {
    return name + " - " + note;
}

// An unknown type gets an entry on first request, so even a plain lookup can enlarge the
// statistics.
MachineTypeStats& GameState::GetMachineTypeStats(std::int32_t type) {
    auto& types = data.statistics.machineTypes;
    auto found = types.find(type);
    if (found == types.end()) {
        found = types.emplace(type, MachineTypeStats::ForType(type)).first;
    }
    return found->second;
}

void GameState::SetMachineTypeStats(const MachineTypeStats& stats) {
    data.statistics.machineTypes.insert_or_assign(stats.typeId, stats);
}

void GameState::SetOptionsAside() {
    data.options = GameOptions::GetData();
    // While this is set, PrepareWrite leaves the stored options alone instead of copying those in
    // force.
    optionsSetAside = true;
}

void GameState::TakeOptionsBack() {
    if (optionsSetAside) {
        optionsSetAside = false;
        GameOptions::Apply(data.options);
    }
}

// Must run before Write, which is const and puts out the fields as it finds them.
void GameState::PrepareWrite(std::int32_t currentSlot) {
    slotAtSave = currentSlot;
    if (name.empty()) {
        // The made-up name stays with the profile: one without a name, saved in slot 3, is called
        // "Company 3" from then on.
        name = "Company " + std::to_string(slotAtSave);
    }
    versionText = AppConfig::GetVersionText();
    if (!optionsSetAside) {
        data.options = GameOptions::GetData();
    }
    // The clock's copies are taken at write time too: the game left and played again in this run starts the clock
    // from them, not from what the slot held when it was first read.
    if (FinanceClock::IsRunning()) {
        const FinancePeriodReading clock = FinanceClock::Read();
        data.savedPeriodElapsed = clock.elapsed;
        data.savedPeriodCounter = clock.counter;
        data.savedPeriodLength = clock.length;
        data.savedPendingLength = clock.pendingLength;
    }
}

// The order and widths of the fields are the format; Read takes them back in the same sequence, so
// a change here needs its counterpart there.
void GameState::Write(BinaryWriter& writer) const {
    writer.WriteString(versionText);
    writer.WriteString(name);
    writer.WriteString(note);
    for (std::uint8_t channel : colour) {
        writer.WriteByte(channel);
    }
    writer.WriteInt32(slotAtSave);
    writer.WriteBoolean(cloudSync);
    writer.WriteInt32(slotId);
    data.Write(writer);
}

void GameState::Read(BinaryReader& reader) {
    saveVersion = reader.Version();
    if (saveVersion == kFirstFormat) {
        // The first format has one more text in front. It is read and dropped so that the fields
        // after it line up.
        reader.ReadString();
    }
    versionText = reader.ReadString();
    // A longer name or note can only come from an edited or damaged save.
    name = FirstCharacters(reader.ReadString(), kNameLength);
    note = FirstCharacters(reader.ReadString(), kNameLength);
    for (std::uint8_t& channel : colour) {
        channel = reader.ReadByte();
    }
    slotAtSave = reader.ReadInt32();
    cloudSync = reader.ReadBoolean();
    slotId = reader.ReadInt32();
    // The career is the last block of the profile, so leaving it unread shifts none of the fields
    // above.
    if (SaveSlotManager::GetCurrentSlot() != 0) {
        data.Read(reader);
    }
}

// The version text and the running play time segment take no part in the comparison.
bool GameState::Equals(const GameState& other) const {
    return name == other.name && note == other.note && slotAtSave == other.slotAtSave && cloudSync == other.cloudSync &&
           slotId == other.slotId && data.Equals(other.data);
}

} // namespace sitework
