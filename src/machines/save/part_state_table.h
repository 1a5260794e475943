/// The saved states of a machine's parts by part id, in the order in which they were added: the order in the file.
#pragma once

#include "machines/save/game_state_record.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace sitework {

class PartStateTable {
public:
    using Entry = std::pair<std::uint32_t, std::shared_ptr<GameStateRecord>>;

    /// False, changing nothing, when the id is there already.
    bool Add(std::uint32_t partId, std::shared_ptr<GameStateRecord> state);
    /// None when no entry has the id.
    std::shared_ptr<GameStateRecord> Find(std::uint32_t partId) const;
    bool Contains(std::uint32_t partId) const { return Find(partId) != nullptr; }

    std::size_t Count() const { return entries.size(); }
    bool IsEmpty() const { return entries.empty(); }
    void Clear() { entries.clear(); }
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

} // namespace sitework
