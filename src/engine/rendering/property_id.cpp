// The name of a shader value or keyword, turned into a number once.
#include "engine_api/rendering/property_id.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace sitework {

namespace {

/// Only ever grows, and outlives the engine because ids are kept in constants.
struct NameTable {
    std::mutex mutex;
    std::deque<std::string> names{""};
    std::unordered_map<std::string_view, int> ids{{"", 0}};
};

NameTable& Names() {
    static NameTable table;
    return table;
}

} // namespace

PropertyId::PropertyId(std::string_view name) {
    NameTable& table = Names();
    const std::scoped_lock lock(table.mutex);
    if (const auto known = table.ids.find(name); known != table.ids.end()) {
        value = known->second;
    } else {
        value = static_cast<int>(table.names.size());
        table.ids.emplace(table.names.emplace_back(name), value);
    }
}

const std::string& PropertyId::Name() const {
    const std::scoped_lock lock(Names().mutex);
    return Names().names[value];
}

} // namespace sitework
