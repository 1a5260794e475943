#include "hud/interface/icon_table.h"

#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

#include <charconv>

namespace sitework {

std::shared_ptr<Sprite> IconTable::Find(int id) const {
    const auto found = sprites.find(id);
    return found == sprites.end() ? nullptr : found->second;
}

void IconTable::Set(int id, std::shared_ptr<Sprite> sprite) {
    sprites[id] = std::move(sprite);
}

void ReadContent(IconTable& table, const ContentNode& node) {
    table = IconTable();
    for (const ContentNode& entry : node.Entries()) {
        const std::string& key = entry.Key();
        int id = -1;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (error != std::errc() || end != key.data() + key.size() || id < 0) {
            entry.Fail(fmt::format("an icon's key is its number, not '{}'", key));
        }
        table.Set(id, entry.As<std::shared_ptr<Sprite>>());
    }
}

} // namespace sitework
