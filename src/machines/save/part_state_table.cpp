// The saved states of a machine's parts by part id, in the order in which they were added: the order in the file.
#include "machines/save/part_state_table.h"

#include <algorithm>

namespace sitework {

bool PartStateTable::Add(std::uint32_t partId, std::shared_ptr<GameStateRecord> state) {
    if (Contains(partId)) {
        return false;
    }
    entries.emplace_back(partId, std::move(state));
    return true;
}

std::shared_ptr<GameStateRecord> PartStateTable::Find(std::uint32_t partId) const {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [partId](const Entry& entry) { return entry.first == partId; });
    return found == entries.end() ? nullptr : found->second;
}

} // namespace sitework
