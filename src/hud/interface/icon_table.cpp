// The interface's icons, as the HUD, the context menu and the lists ask for them.
#include "hud/interface/icon_table.h"

#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"
#include "ui/icons/icon_id.h"

#include <fmt/format.h>

#include <charconv>

namespace sitework {

// A missing icon gives null and adds no entry, so lookups leave `Size` unchanged.
std::shared_ptr<Sprite> IconTable::Find(IconId id) const {
    const auto found = sprites.find(id);
    return found == sprites.end() ? nullptr : found->second;
}

void IconTable::Set(IconId id, std::shared_ptr<Sprite> sprite) {
    sprites[id] = std::move(sprite);
}

void ReadContent(IconTable& table, const ContentNode& node) {
    // Starts from an empty table, so icons from an earlier read do not linger beside the new ones.
    table = IconTable();
    for (const ContentNode& entry : node.Entries()) {
        const std::string& key = entry.Key();
        if (const std::optional<IconId> named = ParseEnum<IconId>(key)) {
            table.Set(*named, entry.As<std::shared_ptr<Sprite>>());
            continue;
        }
        int number = -1;
        // Parsing may stop early: for "12x" it yields 12 without an error but leaves `end` at the
        // x, so the check below also compares `end` with the key's end.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (error != std::errc() || end != key.data() + key.size() || number < 0) {
            entry.Fail(fmt::format("'{}' is not the name of an icon, nor its number", key));
        }
        // A name and a number for the same icon share one slot, so the entry read later wins.
        table.Set(static_cast<IconId>(number), entry.As<std::shared_ptr<Sprite>>());
    }
}

} // namespace sitework
