// The editable form of the text document: a row for each key and a column for each culture.
#include "data/localization/text_source_table.h"

#include "engine_api/system/log.h"

#include <algorithm>

namespace sitework {

void TextSourceTable::AddKey(const std::string& key) {
    // One emplace both tests for the key and gives it its row, the number of keys before this one
    // is pushed.
    if (!rows.emplace(key, keys.size()).second) {
        Log::Error("The text key '{}' is there twice", key);
        return;
    }
    keys.push_back(key);
    // Each column grows with the keys, so that a row number fits every column.
    for (std::vector<std::string>& column : columns) {
        column.emplace_back();
    }
}

std::size_t TextSourceTable::AddCulture(const Culture& culture) {
    const std::size_t column = std::find(cultures.begin(), cultures.end(), culture) - cultures.begin();
    if (column == cultures.size()) {
        cultures.push_back(culture);
        // A late culture starts with an empty text for each key already there.
        columns.emplace_back(keys.size());
    }
    return column;
}

void TextSourceTable::SetText(const std::string& key, const Culture& culture, std::string text) {
    // The key is looked up first, so a dropped text adds no culture either.
    if (const auto row = rows.find(key); row != rows.end()) {
        const std::size_t column = AddCulture(culture);
        columns[column][row->second] = std::move(text);
    }
}

} // namespace sitework
