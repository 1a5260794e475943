/// The data file that holds every text in every language.
#pragma once

#include "data/datafile/data_file.h"
#include "data/localization/text_source_table.h"

namespace sitework {

class LocalizationDocument : public DataFile {
public:
    /// Where it lies, both among the streaming assets and in the player's folder.
    static constexpr std::string_view kRelativePath = "texts/texts.data";

    LocalizationDocument() : DataFile({"data", {1, 1}}) {}

    /// Puts the table into an empty document.
    void Fill(const TextSourceTable& table, DateTime date = DateTime::Now());

    /// None when it is missing or no date.
    std::optional<DateTime> CreationDate() const;
    bool HasCreationDate() const { return dateSection.Count() > 0; }

    /// In the order of the columns.
    std::vector<std::string> CultureNames() const;

    /// In the order of the rows.
    std::vector<std::string> Keys() const;

    /// Throws a `FormatError` when there is no such column.
    std::vector<std::string> Texts(std::size_t column) const;

private:
    DataFileSection& dateSection = DeclareSection(0);
    DataFileSection& cultureSection = DeclareSection(1);
    DataFileSection& keySection = DeclareSection(2);
    DataFileSection& textSection = DeclareSection(3);
};

} // namespace sitework
