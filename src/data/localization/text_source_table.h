/// The editable form of the text document: a row for each key and a column for each culture.
#pragma once

#include "data/localization/culture.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {

class TextSourceTable {
public:
    /// A key that is there already is logged and keeps its texts.
    void AddKey(const std::string& key);
    bool HasKey(const std::string& key) const { return rows.contains(key); }

    /// Returns the culture's column.
    std::size_t AddCulture(const Culture& culture);

    /// Adds the culture if it is new. A text for a key that was not added is dropped.
    void SetText(const std::string& key, const Culture& culture, std::string text);

    const std::vector<std::string>& Keys() const { return keys; }
    const std::vector<Culture>& Cultures() const { return cultures; }

    /// A text for each key, empty where none was set.
    const std::vector<std::string>& Column(std::size_t index) const { return columns.at(index); }

private:
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::size_t> rows;
    std::vector<Culture> cultures;
    std::vector<std::vector<std::string>> columns;
};

} // namespace sitework
