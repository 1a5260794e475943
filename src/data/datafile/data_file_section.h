/// A section of a data file: an ordered list of values and of further sections.
#pragma once

#include "data/datafile/data_file_entry.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace sitework {

class DataFileSection {
public:
    using Child = std::variant<DataFileEntry, std::unique_ptr<DataFileSection>>;

    /// Stores the value as it is now and returns its index.
    template <class T>
    std::size_t Add(const T& value) {
        AddWithFlags(value, DataFileEntryFlags::None);
        return Count() - 1;
    }

    template <class T>
    void AddWithFlags(const T& value, DataFileEntryFlags flags) {
        AddEntry({DataFileValueConverter<T>::ToBytes(value), flags});
    }

    void AddEntry(DataFileEntry entry) { children.emplace_back(std::move(entry)); }
    DataFileSection& AddSection();
    void Clear() { children.clear(); }

    std::size_t Count() const { return children.size(); }
    const std::vector<Child>& Children() const { return children; }

    /// Null beyond the end. Throws a `FormatError` when the child is of the other kind.
    const DataFileEntry* GetEntry(std::size_t index) const;
    const DataFileSection* GetSection(std::size_t index) const;

    /// The value of a section that holds one; none when it is empty.
    template <class T>
    std::optional<T> FirstValue() const {
        const DataFileEntry* entry = GetEntry(0);
        return entry ? std::optional<T>(entry->GetValue<T>()) : std::nullopt;
    }

    template <class T>
    std::vector<T> Values() const {
        std::vector<T> values;
        for (std::size_t i = 0; i < Count(); ++i) {
            values.push_back(GetEntry(i)->GetValue<T>());
        }
        return values;
    }

private:
    std::vector<Child> children;
};

} // namespace sitework
