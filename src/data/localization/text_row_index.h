/// The first row of each text id in the loaded texts, found in constant time with one read of memory in the usual
/// case: a flat table of ids and rows side by side, open addressed, however many rows the texts have.
#pragma once

#include "data/localization/text_id.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sitework {

class TextRowIndex {
public:
    /// Replaces the index with that of `ids`, row by row; an id that repeats keeps its first row.
    void Build(std::span<const TextId> ids);
    /// The first row of the id, or nothing when no row holds it.
    std::optional<std::size_t> Find(TextId id) const {
        if (slots.empty()) {
            return std::nullopt;
        }
        for (std::size_t at = SlotOf(id);; at = (at + 1) & mask) {
            const Slot& slot = slots[at];
            if (slot.row == kEmpty) {
                return std::nullopt;
            }
            if (slot.id == id) {
                return slot.row;
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    /// Eight bytes: an id and its row read together.
    struct Slot {
        TextId id = TextId::None;
        std::uint32_t row = kEmpty;
    };

    /// Where the id's probe starts: the ids are near one another, so they are spread by Fibonacci hashing first.
    std::size_t SlotOf(TextId id) const { return ((static_cast<std::uint32_t>(id) * 0x9E3779B9u) >> shift) & mask; }
    void Insert(TextId id, std::uint32_t row);

    std::vector<Slot> slots;
    std::size_t mask = 0;
    int shift = 0;
};

} // namespace sitework
