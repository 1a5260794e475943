/// The three save slots: which is selected, and the profile of each.
#pragma once

#include "career/finance/ledger_category.h"
#include "career/save/slot_recovery.h"
#include "data/save/save_slot_paths.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace sitework {

class GameState;

/// Main thread only. No slot is selected in the menus; the game works on the selected slot's profile.
class SaveSlotManager {
public:
    /// The slots that the save folders keep.
    static constexpr int kSlotCount = SaveSlotPaths::kSlotCount;

    /// Makes the slot folders and reads every slot. Throws an `IoError` with a message for the player when the
    /// player's folder cannot hold the saves.
    static void Init();
    /// Reads every slot again and selects none.
    static void RefreshSlots();
    static void LoadSlotStates();
    /// 0 selects none and reads nothing; a slot is read afresh.
    static void SelectSlot(int slot);
    /// A new company: the slot's folder goes with its save and backups, and a new profile takes its place.
    static void ResetSlot(int slot);

    /// 0 when none is selected.
    static int GetCurrentSlot();
    /// Throws `std::out_of_range` when no slot is selected.
    static GameState& GetCurrentGameState();
    /// The selected slot's profile, or null when none is selected.
    static GameState* TryGetCurrentGameState();
    /// Adds the amount to the selected slot's money and books it under the kind and category; false, with nothing
    /// changed, when no slot is selected.
    static bool BookToCurrent(std::int32_t amount, LedgerKind kind, LedgerCategory category);
    /// Slot 1 to 3.
    static GameState& GetSlotGameState(int slot);
    /// What reading the slot last had to do; the slot screen tells the player.
    static SlotRecovery GetSlotRecovery(int slot);
    /// The player has been told what reading the slot did: it reads as `None` until the slot is read again.
    static void AcknowledgeSlotRecovery(int slot);

    static std::filesystem::path GetSaveRootPath();
    static std::filesystem::path GetSlotFolderPath(int slot);
    /// Empty when no slot is selected.
    static std::filesystem::path GetCurrentSlotFolderPath();
    static std::filesystem::path GetSlotSaveFilePath(int slot);
    static std::filesystem::path GetCurrentSaveFilePath();
    static std::filesystem::path GetSlotBackupFolderPath(int slot);
    static std::string GetSlotDocumentName(int slot);
    static void EnsureDirectory(const std::filesystem::path& path);
    static void EnsureSlotFolder(int slot);

    /// False or 0 when no slot is selected.
    static bool IsWorkshopOwned(int number);
    static bool IsGasStationOwned(int number);
    static int GetWorkshopCount();
    static int GetGasStationCount();

    /// Whether no slot holds a career yet.
    static bool AreAllSlotsNew();
    static bool IsCloudCopyEnabledForAnySlot();
};

} // namespace sitework
