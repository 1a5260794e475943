/*
 * Merges the rows of all text tables into one localization document, with English as its only
 * culture; the tables are read inside the callback.
 */
#include "baker/bake_steps.h"
#include "data/localization/localization_document.h"
#include "texts/text_table_files.h"

namespace sitework::baker {

void BakeTexts(BakeContext& context) {
    const Paths sources = context.FindSources(texts::kTableSuffix);
    // A single output for all tables, requested even when no sources are found.
    context.Bake(LocalizationDocument::kRelativePath, sources, [&] {
        TextSourceTable table;
        table.AddCulture(Culture::English());
        for (const texts::TableFile& file : texts::ReadTableFiles(sources)) {
            for (const texts::Row& row : file.rows) {
                table.AddKey(row.name);
                table.SetText(row.name, Culture::English(), row.wording);
            }
        }
        LocalizationDocument document;
        document.Fill(table);
        return document.ToBytes();
    });
}

} // namespace sitework::baker
