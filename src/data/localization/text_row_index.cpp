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
    slots.clear();
    used = 0;
    Reserve(0);
    for (std::size_t row = 0; row < ids.size(); ++row) {
        if (Insert(ids[row], static_cast<std::uint32_t>(row)) && 2 * used > slots.size()) {
            Reserve(used);
        }
    }
}

void TextRowIndex::Reserve(std::size_t count) {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(2 * count + 2, 16));
    std::vector<Slot> old = std::move(slots);
    slots.assign(size, Slot{});
    mask = size - 1;
    shift = 32 - std::countr_zero(size);
    used = 0;
    for (const Slot& slot : old) {
        if (slot.row != kEmpty) {
            Insert(slot.id, slot.row);
        }
    }
}

bool TextRowIndex::Insert(TextId id, std::uint32_t row) {
    for (std::size_t at = SlotOf(id);; at = (at + 1) & mask) {
        Slot& slot = slots[at];
        if (slot.row == kEmpty) {
            slot = {id, row};
            ++used;
            return true;
        }
        if (slot.id == id) {
            return false;
        }
    }
}

} // namespace sitework
