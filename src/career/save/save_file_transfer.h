/// Fetches a company that another device sent under a transfer code and puts it into a slot. The slot is replaced
/// only once the fetched file has been read as a save; a failed or refused fetch leaves the slot, its files and its
/// profile as they were. One fetch runs at a time; a second one waits for the first.
#pragma once

#include "engine_api/objects/delegate.h"

#include <string_view>

namespace sitework {

class SaveFileTransfer {
public:
    /// False when the code is not six letters and digits, or no transfer service is set up (nothing is then
    /// asked of the network). Otherwise the fetch starts; `onDone` runs on the main thread once the slot holds the
    /// company, and not at all when the fetch failed.
    static bool Download(std::string_view code, int slot, Action onDone = {});
    static bool IsAvailable();
};

} // namespace sitework
