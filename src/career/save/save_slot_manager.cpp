// The three save slots: which is selected, and the profile of each.
#include "career/save/save_slot_manager.h"

#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "data/config/app_config.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <fmt/format.h>

#include <stdexcept>

namespace sitework {

namespace {

// Keeps one shared in-memory state: the number of the selected slot and, for every slot, its
// profile and the outcome of its last read. Init makes the folders and then has RefreshSlots fill
// that state from disk; the profile getters afterwards answer from memory and hand out the stored
// profiles themselves, so callers change them in place. Loading, selecting or resetting a slot
// replaces its stored profile. Nothing here writes a profile to its save file, so a booking lasts
// only if the game is saved later.
struct SlotState {
    int current = 0;
    std::array<GameState, SaveSlotManager::kSlotCount> profiles{GameState(true), GameState(true), GameState(true)};
    std::array<SlotRecovery, SaveSlotManager::kSlotCount> recoveries{};
};

EngineStatic<SlotState> state;

// Turns a slot number into an array place: slot 1 gives 0 and slot 3 gives 2, while 0 and 4 throw.
// The 0 that stands for no selection must therefore be handled before this call.
std::size_t IndexOf(int slot) {
    if (slot < 1 || slot > SaveSlotManager::kSlotCount) {
        throw std::out_of_range(fmt::format("There is no save slot {}", slot));
    }
    return static_cast<std::size_t>(slot - 1);
}

} // namespace

// A failure to make the root folder leaves by exception before any slot is read, since no slot can
// work without it.
void SaveSlotManager::Init() {
    EnsureDirectory(GetSaveRootPath());
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // One slot's folder that is a file or may not be written is that slot's trouble alone.
        try {
            EnsureSlotFolder(slot);
        } catch (const std::exception& error) {
            Log::Error("Slot {} cannot be used: {}", slot, error.what());
        }
    }
    RefreshSlots();
}

void SaveSlotManager::RefreshSlots() {
    AppConfig::SetErrorNoticeShown(false);
    // The selection goes before the load, so no slot counts as current while its profile is being
    // replaced.
    state->current = 0;
    LoadSlotStates();
    std::string summary;
    for (const GameState& profile : state->profiles) {
        // A profile whose slotAtSave is 0 is left out of the log line, and with none left nothing
        // is logged.
        if (profile.slotAtSave != 0) {
            summary += fmt::format(" [{}: slot {}, version {}.{}]", profile.name, profile.slotAtSave,
                                   profile.GetSaveVersion().major, profile.GetSaveVersion().minor);
        }
    }
    if (!summary.empty()) {
        Log::Info("Save slots:{}", summary);
    }
}

// Both lists come back in slot order, so place 0 belongs to slot 1. The selection is left as it
// is; RefreshSlots is the one that clears it.
void SaveSlotManager::LoadSlotStates() {
    std::vector<SlotRecovery> recoveries;
    std::vector<GameState> profiles = SaveFileStore::ReadAllSlotGameStates(&recoveries);
    for (std::size_t index = 0; index < profiles.size(); ++index) {
        state->profiles[index] = std::move(profiles[index]);
        state->recoveries[index] = recoveries[index];
    }
}

void SaveSlotManager::SelectSlot(int slot) {
    if (slot == 0) {
        state->current = 0;
        return;
    }
    // Checked first, so a number out of range throws while the old selection still stands.
    const std::size_t index = IndexOf(slot);
    // Must be set before the read, because ReadCurrentSlotGameState is given no slot number and
    // works on the selected one.
    state->current = slot;
    state->profiles[index] = SaveFileStore::ReadCurrentSlotGameState(&state->recoveries[index]);
}

void SaveSlotManager::ResetSlot(int slot) {
    // The range check comes before the deletion, so a bad number throws with no folder touched.
    // The selection does not change, even when the reset slot is the selected one.
    const std::size_t index = IndexOf(slot);
    std::filesystem::remove_all(GetSlotFolderPath(slot));
    EnsureSlotFolder(slot);
    state->profiles[index] = GameState(true);
    state->recoveries[index] = SlotRecovery::None;
}

int SaveSlotManager::GetCurrentSlot() {
    return state->current;
}

GameState& SaveSlotManager::GetCurrentGameState() {
    if (state->current == 0) {
        throw std::out_of_range("No save slot is selected");
    }
    return state->profiles[IndexOf(state->current)];
}

GameState* SaveSlotManager::TryGetCurrentGameState() {
    // The null case is tested before IndexOf, which would throw for 0.
    return state->current != 0 ? &state->profiles[IndexOf(state->current)] : nullptr;
}

bool SaveSlotManager::BookToCurrent(std::int32_t amount, LedgerKind kind, LedgerCategory category) {
    GameState* profile = TryGetCurrentGameState();
    if (!profile) {
        return false;
    }
    // The amount is passed on with its sign; the kind does not turn it round here. A cost goes in
    // as a negative number, as in SiteRecord::Buy.
    profile->AddMoney(amount, kind, category);
    return true;
}

GameState& SaveSlotManager::GetSlotGameState(int slot) {
    return state->profiles[IndexOf(slot)];
}

SlotRecovery SaveSlotManager::GetSlotRecovery(int slot) {
    return state->recoveries[IndexOf(slot)];
}

void SaveSlotManager::AcknowledgeSlotRecovery(int slot) {
    state->recoveries[IndexOf(slot)] = SlotRecovery::None;
}

std::filesystem::path SaveSlotManager::GetSaveRootPath() {
    return SaveSlotPaths::Root();
}
std::filesystem::path SaveSlotManager::GetSlotFolderPath(int slot) {
    return SaveSlotPaths::SlotFolder(slot);
}
std::filesystem::path SaveSlotManager::GetCurrentSlotFolderPath() {
    // Slot 0 has no folder, so the path is empty and callers must test for that before they append
    // to it.
    return state->current == 0 ? std::filesystem::path() : GetSlotFolderPath(state->current);
}
std::filesystem::path SaveSlotManager::GetSlotSaveFilePath(int slot) {
    return SaveSlotPaths::SaveFile(slot);
}
std::filesystem::path SaveSlotManager::GetCurrentSaveFilePath() {
    return state->current == 0 ? std::filesystem::path() : GetSlotSaveFilePath(state->current);
}
std::filesystem::path SaveSlotManager::GetSlotBackupFolderPath(int slot) {
    return SaveSlotPaths::BackupFolder(slot);
}
std::string SaveSlotManager::GetSlotDocumentName(int slot) {
    return SaveSlotPaths::DocumentName(slot);
}
void SaveSlotManager::EnsureDirectory(const std::filesystem::path& path) {
    SaveSlotPaths::EnsureDirectory(path);
}
void SaveSlotManager::EnsureSlotFolder(int slot) {
    SaveSlotPaths::EnsureSlotFolder(slot);
}

bool SaveSlotManager::IsWorkshopOwned(int number) {
    // The test for a selection has to stay on the left: GetCurrentGameState throws when no slot is
    // selected.
    return state->current != 0 && GetCurrentGameState().GetData().IsWorkshopOwned(number);
}
bool SaveSlotManager::IsGasStationOwned(int number) {
    return state->current != 0 && GetCurrentGameState().GetData().IsGasStationOwned(number);
}
int SaveSlotManager::GetWorkshopCount() {
    return state->current == 0 ? 0 : GetCurrentGameState().GetData().GetWorkshopCount();
}
int SaveSlotManager::GetGasStationCount() {
    return state->current == 0 ? 0 : GetCurrentGameState().GetData().GetGasStationCount();
}

// Looks at the profiles in memory, so the answer is as fresh as the last load, selection or reset.
bool SaveSlotManager::AreAllSlotsNew() {
    return std::all_of(state->profiles.begin(), state->profiles.end(),
                       [](const GameState& profile) { return profile.isNewGame; });
}

bool SaveSlotManager::IsCloudCopyEnabledForAnySlot() {
    return std::any_of(state->profiles.begin(), state->profiles.end(),
                       [](const GameState& profile) { return profile.cloudSync; });
}

} // namespace sitework
