// Fetches a company that another device sent under a transfer code and puts it into a slot.
#include "career/save/save_file_transfer.h"

#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "services/web/server_file_job.h"
#include "services/web/transfer_code.h"
#include "services/web/web_client.h"

#include <fmt/format.h>

namespace sitework {

bool SaveFileTransfer::IsAvailable() {
    const ServerFileAddresses addresses = ServerFileAddresses::FromSettings();
    return !addresses.request.empty() && !addresses.downloadBase.empty();
}

bool SaveFileTransfer::Download(std::string_view code, int slot, Action onDone) {
    // The code goes into a request: nothing but letters and digits, and encoded all the same.
    if (!TransferCode::IsValid(code) || slot < 1 || slot > SaveSlotManager::kSlotCount) {
        Log::Warning("a transfer code of other than six letters and digits was refused");
        return false;
    }
    if (!IsAvailable()) {
        Log::Info("slot {}: no transfer service is set up to fetch a company", slot);
        return false;
    }
    Log::Info("slot {}: fetching the company sent under code {}", slot, code);
    auto job =
        std::make_shared<ServerFileJob>(fmt::format("{}{}", TransferCode::kRequestPrefix, WebClient::Encode(code)),
                                        ServerFileAddresses::FromSettings());
    // The whole file is checked as the slot will take it before the service is told that it arrived: a file that
    // reads a date but is damaged further on, or was written by a newer game, fails the fetch and is not confirmed,
    // and so does a fetch that ends while the slot is being played, which the company must not be put under.
    job->Run(
        [slot](ByteSpan bytes) -> std::string {
            if (GameFlags::IsInGame() && SaveSlotManager::GetCurrentSlot() == slot) {
                return fmt::format("slot {} is in play", slot);
            }
            if (!SaveFileStore::IsWholeSave(bytes, fmt::format("The company fetched for slot {}", slot))) {
                return "the file is not what was asked for";
            }
            return {};
        },
        [slot, onDone](ServerFileJob& finished) {
            if (finished.HasFailed()) {
                return;
            }
            try {
                // The check above passed on these bytes in this very frame: they are a whole save, and only now
                // does the slot make way for them.
                const Bytes bytes = ReadFile(ServerFileJob::TempFilePath());
                SaveSlotManager::ResetSlot(slot);
                if (!SaveFileStore::WriteSlotFileBytes(bytes, slot)) {
                    return;
                }
                std::error_code ignored;
                std::filesystem::remove(ServerFileJob::TempFilePath(), ignored);
                Log::Info("slot {}: the fetched company is in place", slot);
            } catch (const std::exception& error) {
                Log::Error("slot {}: the fetched company could not be put in place: {}", slot, error.what());
                return;
            }
            if (onDone) {
                onDone();
            }
        });
    return true;
}

} // namespace sitework
