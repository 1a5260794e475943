/// The profile of one save slot: its name and colour, and the career that it holds.
#pragma once

#include "career/profile/game_state_data.h"
#include "data/serializer/format_version.h"

#include <array>
#include <string>

namespace sitework {

class GameState {
public:
    static constexpr std::string_view kDefaultName = "";
    static constexpr std::string_view kDefaultNote = "";
    /// The most characters that the company's name and note take, as typed and as read from a save.
    static constexpr std::size_t kNameLength = 24;

    /// A profile with the values of a new career.
    GameState() = default;
    /// A new game also starts the money extremes at the starting money.
    explicit GameState(bool newGame);
    static GameState Create() { return GameState(); }

    GameStateData& GetData() { return data; }
    const GameStateData& GetData() const { return data; }

    /// Of the document that the profile was read from or last written to.
    FormatVersion GetSaveVersion() const { return saveVersion; }
    void SetSaveVersion(FormatVersion version) { saveVersion = version; }

    std::int32_t GetMoney() const { return data.money; }
    /// Signed. The cash stays within 0 and the largest amount there is; the statistics count the full change.
    void AddMoney(std::int32_t amount);
    /// The same, booked in the running period's ledger under the kind and category.
    void AddMoney(std::int32_t amount, LedgerKind kind, LedgerCategory category);
    std::int32_t GetExperience() { return data.GetExperience(); }
    /// Only amounts of 1 or more count.
    void AddExperience(std::int32_t amount);
    std::int32_t GetLevel() const { return data.GetLevel(); }

    std::int32_t GetEvoStage() const { return data.evoStage; }
    void SetEvoStage(std::int32_t stage) { data.evoStage = stage; }
    std::int32_t GetSiteStage() const { return data.siteStage; }
    void SetSiteStage(std::int32_t stage) { data.siteStage = stage; }
    const std::vector<std::int32_t>& GetCompletedEntries() const { return data.completedEntries; }

    float GetSavedPeriodElapsed() const { return data.savedPeriodElapsed; }
    std::uint32_t GetSavedPeriodCounter() const { return data.savedPeriodCounter; }
    float GetSavedPeriodLength() const { return data.savedPeriodLength; }
    float GetSavedPendingLength() const { return data.savedPendingLength; }

    /// The points added.
    std::int32_t AddRewardScore(std::int32_t amount);

    /// Every frame in game: the running segment grows, and so do the achievement of time played and a held loan.
    void UpdatePlayTime();
    /// Adds the running segment to the statistics when `add` is set, and starts a new segment.
    void CommitPlayTime(bool add);
    float GetSegmentTime() const { return segmentTime; }
    /// Seconds.
    float GetTotalPlayTime() const { return segmentTime + data.statistics.totalPlayTime; }

    /// Keys under which the screens keep values of this slot.
    std::string GetSlotKey(bool kind) const { return BuildSlotKey(slotId, kind); }
    static std::string BuildSlotKey(std::int32_t slot, bool kind);
    /// The name and the note.
    std::string GetTitle() const;

    MachineTypeStats& GetMachineTypeStats(std::int32_t type);
    void SetMachineTypeStats(const MachineTypeStats& stats);
    void CountMachineDelivery() { ++data.statistics.machineDeliveries; }
    void CountMachineSale() { ++data.statistics.machineSales; }
    void RecordMissionResult(const std::string& mission, float value) {
        data.statistics.RecordMissionResult(mission, value);
    }
    void RecordStageResult(const std::string& mission, const std::string& stage, float value) {
        data.statistics.RecordStageResult(mission, stage, value);
    }
    void RecordObjectiveResult(const std::string& mission, const std::string& stage, const std::string& objective,
                               std::int32_t kind, float value) {
        data.statistics.RecordObjectiveResult(mission, stage, objective, kind, value);
    }
    void RecordMissionFailure(const std::string& mission) { data.statistics.RecordMissionFailure(mission); }
    void RecordStageFailure(const std::string& mission, const std::string& stage) {
        data.statistics.RecordStageFailure(mission, stage);
    }
    void RecordObjectiveFailure(const std::string& mission, const std::string& stage, const std::string& objective) {
        data.statistics.RecordObjectiveFailure(mission, stage, objective);
    }
    ObjectiveStats& EnsureObjectiveStats(const std::string& mission, const std::string& stage,
                                         const std::string& objective) {
        return data.statistics.EnsureObjective(mission, stage, objective);
    }
    PlayerStatistics& GetStatistics() { return data.statistics; }
    const PlayerStatistics& GetStatistics() const { return data.statistics; }
    bool HasCompletedMission(const std::string& name) const { return data.statistics.HasCompletedMission(name); }
    std::vector<std::string> GetCompletedMissions() const { return data.statistics.GetCompletedMissions(); }
    std::int32_t CountMissionCompletions() const { return data.statistics.CountMissionCompletions(); }

    /// Leaving the game puts the menu's options in force: the company keeps its own here until it is played again,
    /// and a save meanwhile writes these, not the menu's.
    void SetOptionsAside();
    /// Puts the options that leaving set aside back in force; nothing when none were.
    void TakeOptionsBack();

    /// What the save writes of the running game: the slot, a name when there is none, the version and the options.
    void PrepareWrite(std::int32_t currentSlot);
    void Write(BinaryWriter& writer) const;
    /// With no slot selected only the texts are read, and the career is a new one.
    void Read(BinaryReader& reader);
    bool Equals(const GameState& other) const;

    /// The version of the game that wrote the profile; every save writes the running game's over it.
    std::string versionText = "1.0";
    std::string name{kDefaultName};
    std::string note{kDefaultNote};
    /// Red, green, blue, alpha.
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};
    /// The slot that was current when it was last written.
    std::int32_t slotAtSave = 0;
    /// The autosave copies the slot to the cloud store.
    bool cloudSync = false;
    std::int32_t slotId = 1;
    /// Made for a new game in this run; not stored.
    bool isNewGame = false;

private:
    FormatVersion saveVersion{0, 1};
    GameStateData data;
    /// Unscaled seconds.
    float segmentStart = 0.0f;
    float segmentTime = 0.0f;
    bool optionsSetAside = false;
};

} // namespace sitework
