/// A table from names to values that keeps the order in which names were first added, so that what it writes to a
/// file, and which entry wins a tie, does not depend on hashing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

template <class T>
class NamedTable {
public:
    using Entry = std::pair<std::string, T>;

    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Size() const { return entries.size(); }
    bool IsEmpty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

    const T* Find(std::string_view name) const {
        for (const Entry& entry : entries) {
            if (entry.first == name) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    T* Find(std::string_view name) { return const_cast<T*>(std::as_const(*this).Find(name)); }

    /// The value under the name, added at the end with a default value when missing.
    T& operator[](std::string_view name) {
        if (T* found = Find(name)) {
            return *found;
        }
        return entries.emplace_back(std::string(name), T{}).second;
    }

    /// Replaces the value of a known name in its place; a new name goes at the end.
    void Set(std::string_view name, T value) { (*this)[name] = std::move(value); }

    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    bool operator==(const NamedTable&) const = default;

private:
    std::vector<Entry> entries;
};

/// Cargo type name to a number of pieces.
using CargoCounts = NamedTable<int>;

/// Adds every count of `from` into `into`: a known name gets the count added, a new one is appended.
inline void MergeCargoCounts(CargoCounts& into, const CargoCounts& from) {
    for (const auto& [name, count] : from) {
        into[name] += count;
    }
}

} // namespace sitework
