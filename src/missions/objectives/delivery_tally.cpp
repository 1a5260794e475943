// The count of a delivery: for each wanted entry (a cargo type and a number of pieces) which pieces have been brought.
#include "missions/objectives/delivery_tally.h"

#include <algorithm>

namespace sitework {

// Sets up the parallel lists that the other methods index with one entry number: names, required
// and delivered have equal length from here on. Surplus required counts are cut off, and negative
// ones become 0 before they are summed. Names Pipe and Brick with counts 3 and -1 give required 3
// and 0, and a total of 3.
void DeliveryTally::Reset(std::vector<std::string> newNames, std::vector<std::int32_t> newRequired) {
    names = std::move(newNames);
    required = std::move(newRequired);
    // A list shorter than the other leaves the extra entries wanting nothing.
    required.resize(names.size(), 0);
    delivered.assign(names.size(), 0);
    counted.clear();
    requiredTotal = 0;
    for (std::int32_t& count : required) {
        count = std::max(count, 0);
        requiredTotal += count;
    }
}

// The same type may stand in several entries, which fill in list order. With Pipe wanted 2 and
// then 1, the first two pipes go to entry 0, the third to entry 1, and a fourth gets -1.
std::int32_t DeliveryTally::FindOpenEntry(std::string_view cargoName) const {
    for (std::size_t entry = 0; entry < names.size(); ++entry) {
        if (names[entry] == cargoName && delivered[entry] < required[entry]) {
            return static_cast<std::int32_t>(entry);
        }
    }
    return -1;
}

std::int32_t DeliveryTally::FindEntry(std::string_view cargoName) const {
    const auto found = std::find(names.begin(), names.end(), cargoName);
    return found != names.end() ? static_cast<std::int32_t>(found - names.begin()) : -1;
}

bool DeliveryTally::Count(const std::string& id, std::string_view cargoName) {
    // A piece without an id could not be told from another or taken off later, so it is refused.
    if (id.empty() || IsCounted(id)) {
        return false;
    }
    const std::int32_t entry = FindOpenEntry(cargoName);
    if (entry < 0) {
        return false;
    }
    // The entry's number and the list of counted pieces change together, which keeps the sum of
    // delivered equal to counted.size(), the value GetDeliveredTotal returns.
    ++delivered[static_cast<std::size_t>(entry)];
    counted.push_back({id, static_cast<std::size_t>(entry)});
    return true;
}

bool DeliveryTally::Uncount(const std::string& id) {
    const auto found =
        std::find_if(counted.begin(), counted.end(), [&id](const Counted& piece) { return piece.id == id; });
    if (found == counted.end()) {
        return false;
    }
    // The entry is read through the iterator, so this must come before the erase that invalidates
    // it. Pieces counted for later entries stay where they are, and the freed room goes to the
    // next piece of that type.
    --delivered[found->entry];
    counted.erase(found);
    return true;
}

bool DeliveryTally::IsCounted(std::string_view id) const {
    return std::any_of(counted.begin(), counted.end(), [id](const Counted& piece) { return piece.id == id; });
}

// Adds up all entries of the type, unlike FindOpenEntry, which stops at the first with room. Pipe
// wanted 2 and 1 with two counted leaves 0 + 1 = 1.
std::int32_t DeliveryTally::Remaining(std::string_view cargoName) const {
    std::int32_t remaining = 0;
    for (std::size_t entry = 0; entry < names.size(); ++entry) {
        if (names[entry] == cargoName) {
            remaining += std::max(required[entry] - delivered[entry], 0);
        }
    }
    return remaining;
}

std::vector<std::string> DeliveryTally::GetCountedIds() const {
    std::vector<std::string> ids;
    ids.reserve(counted.size());
    for (const Counted& piece : counted) {
        ids.push_back(piece.id);
    }
    return ids;
}

// Count accepts a piece only while its entry has room, so the ratio does not pass 1. The casts
// avoid integer division, which would give 0 for 1 of 4 instead of 0.25.
float DeliveryTally::GetRatio() const {
    return requiredTotal > 0 ? static_cast<float>(GetDeliveredTotal()) / static_cast<float>(requiredTotal) : 0.0f;
}

} // namespace sitework
