/// The pieces kept as numbers only: a count per cargo type, in the order the types were first stored. Saved as a
/// dictionary of name and count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;

class CargoStore {
public:
    using Entry = std::pair<std::string, std::int32_t>;

    /// Null when the type has no entry.
    const std::int32_t* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    /// 0 for a type with no entry.
    std::int32_t Count(std::string_view name) const;
    /// Creates the entry at 0 when it is missing, then adds.
    void Add(std::string_view name, std::int32_t count);
    void Erase(std::string_view name);
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    void Write(BinaryWriter& writer) const;
    /// Throws a `FormatError` when a type is stored twice.
    void Read(BinaryReader& reader);

    bool operator==(const CargoStore&) const = default;

private:
    std::vector<Entry> entries;
};

} // namespace sitework
