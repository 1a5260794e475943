// The data file that holds every text in every language.
#include "data/localization/localization_document.h"

#include "engine_api/resources/asset_loader.h"

#include <fmt/format.h>

#include <ctime>

namespace sitework {

namespace {

using Strings = std::vector<std::string>;

// Lays a text table out in the four sections of a data file and reads it back. Date, culture names
// and keys take one entry each, while the text section gets one entry per culture. Nothing but
// position ties them together: text entry i belongs to culture name i, and row j in it to key j.
constexpr const char* kDatePattern = "%Y-%m-%d %H:%M:%S";
constexpr int kFirstYearOfTm = 1900;

} // namespace

// The text table in content/ is the baker's input; the game reads the document that was baked from it.
SITEWORK_REGISTER(AssetLoader::ForOtherFile(".texts.yaml"));

void LocalizationDocument::Fill(const TextSourceTable& table, DateTime date) {
    Strings names;
    for (const Culture& culture : table.Cultures()) {
        // The number of names so far is the index of this culture's column, so the name must be
        // pushed after the column is read.
        textSection.Add(table.Column(names.size()));
        names.push_back(culture.Name());
    }
    dateSection.Add(date.ToString(kDatePattern));
    cultureSection.Add(names);
    keySection.Add(table.Keys());
}

std::optional<DateTime> LocalizationDocument::CreationDate() const {
    const std::string text = dateSection.FirstValue<std::string>().value_or("");
    std::tm time{};
    // strptime returns null on a mismatch and otherwise the place where it stopped, so text left
    // over after the date is refused too.
    if (strptime(text.c_str(), kDatePattern, &time) != text.c_str() + text.size()) {
        return std::nullopt;
    }
    // A tm counts years from 1900 and months from 0: for 2024-03-05 it holds 124 and 2, which
    // become 2024 and 3.
    return DateTime::FromCalendar(
        {time.tm_year + kFirstYearOfTm, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec});
}

Strings LocalizationDocument::CultureNames() const {
    return cultureSection.FirstValue<Strings>().value_or(Strings());
}

Strings LocalizationDocument::Keys() const {
    return keySection.FirstValue<Strings>().value_or(Strings());
}

Strings LocalizationDocument::Texts(std::size_t column) const {
    const DataFileEntry* entry = textSection.GetEntry(column);
    if (!entry) {
        throw FormatError(fmt::format("The text document has no column {}", column));
    }
    return entry->GetValue<Strings>();
}

} // namespace sitework
