/// The locations of one kind of filing, by name, in the order they were filed: the order reaches the save.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/containers/string_key_comparer.h"
#include "locations/core/location.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sitework {

class LocationTable {
public:
    Location* Find(std::string_view name) const {
        const auto found = byName.find(name);
        return found != byName.end() ? found->second : nullptr;
    }
    bool Contains(std::string_view name) const { return byName.contains(name); }
    /// False, and nothing filed, when the name is there already.
    bool Insert(std::unique_ptr<Location>& location) {
        if (Contains(location->name)) {
            return false;
        }
        byName.emplace(location->name, location.get());
        ordered.push_back(std::move(location));
        return true;
    }
    /// The location leaves the table and is destroyed.
    void Erase(std::string_view name) {
        const auto found = byName.find(name);
        if (found == byName.end()) {
            return;
        }
        const Location* location = found->second;
        byName.erase(found);
        std::erase_if(ordered, [location](const std::unique_ptr<Location>& entry) { return entry.get() == location; });
    }
    void Clear() {
        byName.clear();
        ordered.clear();
    }
    const std::vector<std::unique_ptr<Location>>& Values() const { return ordered; }
    std::size_t Count() const { return ordered.size(); }

private:
    std::unordered_map<std::string, Location*, StringKeyComparer, StringKeyComparer> byName;
    std::vector<std::unique_ptr<Location>> ordered;
};

} // namespace sitework
