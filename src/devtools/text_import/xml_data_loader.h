/// The import of the shared text spreadsheet into the text service's source table: first the list of text keys from
/// the info sheet, then every key's text in each language from the language sheet. It runs as a queue of cell
/// queries, one at a time, each answered in chunks that its handler works through before the next query starts.
/// `LocalizationManager::ImportFromSpreadsheet` starts it and rebuilds the text document once it has finished whole.
///
///     auto import = std::make_shared<XmlDataLoader>(std::make_shared<SpreadsheetExport>(folder));
///     host.StartCoroutine(LocalizationManager::ImportFromSpreadsheet(import, {}, true));
#pragma once

#include "data/localization/text_table_import.h"
#include "devtools/text_import/spreadsheet_source.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class XmlDataLoader final : public TextTableImport {
public:
    /// The titles of the two worksheets read; every other one is passed over.
    static constexpr std::string_view kInfoSheet = "Info";
    static constexpr std::string_view kLanguageSheet = "Texts";
    /// Keys are names in the code: this may not be in one, and is taken out where it is.
    static constexpr std::string_view kForbiddenKeyText = " ";

    explicit XmlDataLoader(std::shared_ptr<const ISpreadsheetSource> source);

    void Start(bool allLanguages) override;
    bool IsBusy() const override { return busy; }
    bool Succeeded() const override { return succeeded; }

    std::int32_t KeyCount() const { return keyCount; }
    std::int32_t LanguageCount() const { return languageCount; }

private:
    enum class Handler { KeyCount, LanguageCount, KeyRows, LanguageCells };

    struct KeyRow {
        std::string key;
        std::int32_t id = -1;
        std::string text3;
        std::string text4;
    };
    struct TextCell {
        std::string key;
        std::string culture;
        std::string text;
    };
    struct QueuedQuery {
        CellQuery query;
        Handler handler;
    };

    void RunQueue();
    void Receive(Handler handler, const CellChunk& chunk);
    void CloseRow();
    void HandOver(Handler handler);
    void End(bool whole);
    static std::int32_t ParseCount(const SheetCell& cell);

    std::shared_ptr<const ISpreadsheetSource> source;
    bool busy = false;
    bool succeeded = false;
    bool allLanguages = true;
    bool outsidePlay = false;
    std::int32_t keyCount = 0;
    std::int32_t languageCount = 0;
    std::deque<QueuedQuery> queue;
    std::vector<KeyRow> keyRows;
    std::vector<TextCell> textCells;
    std::map<int, std::string> languageColumns;
    /// The key row being gathered, and the row of the language sheet whose key holds.
    KeyRow pendingRow;
    std::string currentKey;
    int currentKeyRow = 0;
};

} // namespace sitework
