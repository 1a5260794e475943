// The first row of each text id in the loaded texts, in a flat table.
#include "data/localization/text_row_index.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace sitework {

void TextRowIndex::Build(std::span<const TextId> ids) {
    if (ids.size() >= kEmpty) {
        throw std::length_error("Too many text rows to index");
    }
    // At most half full, so that a probe meets an empty slot soon.
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(2 * ids.size() + 2, 16));
    slots.assign(size, Slot{});
    mask = size - 1;
    shift = 32 - std::countr_zero(size);
    for (std::size_t row = 0; row < ids.size(); ++row) {
        Insert(ids[row], static_cast<std::uint32_t>(row));
    }
}

void TextRowIndex::Insert(TextId id, std::uint32_t row) {
    for (std::size_t at = SlotOf(id);; at = (at + 1) & mask) {
        Slot& slot = slots[at];
        if (slot.row == kEmpty) {
            slot = {id, row};
            return;
        }
        if (slot.id == id) {
            return; // a repeated id keeps its first row
        }
    }
}

} // namespace sitework
