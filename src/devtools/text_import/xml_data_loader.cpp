// The import of the shared text spreadsheet into the text service's source table, a queue of chunked cell queries.
#include "devtools/text_import/xml_data_loader.h"

#include "data/localization/localization_manager.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"

#include <charconv>
#include <stdexcept>

namespace sitework {

namespace {

// Accepts the text only when from_chars uses it up to its last character: "12" gives 12, while
// "12a", " 12", "+12", an empty text and a number beyond 32 bits give nullopt.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

XmlDataLoader::XmlDataLoader(std::shared_ptr<const ISpreadsheetSource> spreadsheet) : source(std::move(spreadsheet)) {}

// The whole import runs inside this call, so `busy` is false again when it returns and `succeeded`
// holds the outcome. A std::exception on the way is logged and becomes a failed end instead of
// reaching the caller.
void XmlDataLoader::Start(bool all) {
    allLanguages = all;
    outsidePlay = !Application::IsPlaying();
    busy = true;
    succeeded = false;
    keyCount = 0;
    languageCount = 0;
    queue.clear();
    keyRows.clear();
    textCells.clear();
    languageColumns.clear();
    pendingRow = {};
    currentKey.clear();
    currentKeyRow = 0;
    try {
        Log::Info("Importing the texts of the spreadsheet \"{}\"", source->Title());
        for (const std::string& title : source->WorksheetTitles()) {
            if (title == kInfoSheet) {
                // The numbers are the first and last row, then the first and last column: this
                // asks for the single cell in row 2, column 6.
                queue.push_back({{title, 2, 2, 6, 6}, Handler::KeyCount});
                queue.push_back({{title, 2, 2, 7, 7}, Handler::LanguageCount});
                queue.push_back({{title, 3, std::nullopt, 1, outsidePlay ? 4 : 1}, Handler::KeyRows});
            } else if (title == kLanguageSheet) {
                queue.push_back({{title, 1, std::nullopt, 1, std::nullopt}, Handler::LanguageCells});
            }
        }
        RunQueue();
    } catch (const std::exception& error) {
        Log::Error("The text import stopped: {}", error.what());
        End(false);
    }
}

void XmlDataLoader::RunQueue() {
    while (!queue.empty()) {
        QueuedQuery& next = queue.front();
        // The counts come from answers to queries ahead of this one, so its bounds can only be set
        // once it reaches the front. With 100 keys and 3 languages it stops at row 102 and column
        // 4.
        if (next.handler == Handler::LanguageCells) {
            next.query.maxRow = keyCount + 2;
            next.query.maxColumn = languageCount + 1;
        }
        // Every chunk of one answer is worked through before the next query starts.
        for (int index = 0;; ++index) {
            const CellChunk chunk = source->QueryCells(next.query, index);
            Receive(next.handler, chunk);
            if (!chunk.more) {
                break;
            }
        }
        // Handing over waits for the complete answer, so a query that throws midway passes on none
        // of its cells. The entry is popped last because `next` refers to it.
        const Handler finished = next.handler;
        HandOver(finished);
        queue.pop_front();
    }
    End(true);
}

std::int32_t XmlDataLoader::ParseCount(const SheetCell& cell) {
    const std::optional<std::int32_t> value = ParseInteger(cell.value);
    // Zero passes as a count. A negative number or other text throws, which ends the whole import.
    if (!value || *value < 0) {
        throw std::runtime_error("the count in row " + std::to_string(cell.row) + ", column " +
                                 std::to_string(cell.column) + " is not a number: \"" + cell.value + "\"");
    }
    return *value;
}

void XmlDataLoader::CloseRow() {
    if (!pendingRow.key.empty()) {
        keyRows.push_back(std::move(pendingRow));
    }
    // Moving from the row leaves its id in place, so a fresh one is needed to bring back -1 and
    // empty texts.
    pendingRow = {};
}

// A chunk may end in the middle of a row, so the unfinished row and the current key live in
// members and carry over to the next call.
void XmlDataLoader::Receive(Handler handler, const CellChunk& chunk) {
    for (const SheetCell& cell : chunk.cells) {
        switch (handler) {
        case Handler::KeyCount: keyCount = ParseCount(cell); break;
        // Without all languages the cell's value is not parsed: the count is 2, and the language
        // query ends at column 3.
        case Handler::LanguageCount: languageCount = allLanguages ? ParseCount(cell) : 2; break;
        case Handler::KeyRows:
            if (cell.column == 1) {
                CloseRow();
                pendingRow.key = cell.value;
                if (pendingRow.key.find(kForbiddenKeyText) != std::string::npos) {
                    Log::Error("The text key \"{}\" holds a space; it is taken out", pendingRow.key);
                    // Takes out every space, so "A B C" becomes "ABC". A key of spaces alone ends
                    // up empty, and CloseRow then drops its row.
                    std::erase(pendingRow.key, kForbiddenKeyText.front());
                }
            } else if (cell.column == 2) {
                if (const auto id = ParseInteger(cell.value)) {
                    pendingRow.id = *id;
                } else {
                    Log::Error("The id of the text key \"{}\" is not a number", pendingRow.key);
                }
            } else if (cell.column == 3) {
                pendingRow.text3 = cell.value;
            } else if (cell.column == 4) {
                pendingRow.text4 = cell.value;
            }
            break;
        case Handler::LanguageCells:
            if (cell.row == 1) {
                if (cell.column >= 2) {
                    // Cells come row by row, so the headings of row 1 are all known before the
                    // first text looks up its culture.
                    languageColumns[cell.column] = cell.value;
                    Log::Info("Importing the language \"{}\"", cell.value);
                }
            } else if (cell.column == 1) {
                currentKey = cell.value;
                currentKeyRow = cell.row;
            } else if (currentKey.empty() || currentKeyRow != cell.row) {
                // A row whose key cell is empty: its texts belong to no key, not to the row before.
                Log::Info("A text in row {} has no key; it is left out", cell.row);
            } else if (const auto culture = languageColumns.find(cell.column); culture != languageColumns.end()) {
                textCells.push_back({currentKey, culture->second, cell.value});
            }
            break;
        }
    }
    // A row is closed by the next key cell, which the last row never gets, so the final chunk
    // closes it.
    if (handler == Handler::KeyRows && !chunk.more) {
        CloseRow();
    }
}

void XmlDataLoader::HandOver(Handler handler) {
    if (handler == Handler::KeyRows) {
        for (const KeyRow& row : keyRows) {
            LocalizationManager::AddSourceKey(row.key);
        }
    } else if (handler == Handler::LanguageCells) {
        for (TextCell& cell : textCells) {
            LocalizationManager::SetSourceText(cell.key, cell.culture, std::move(cell.text));
        }
    }
}

// The two counts are left standing, so KeyCount and LanguageCount still answer after the import.
void XmlDataLoader::End(bool whole) {
    queue.clear();
    keyRows.clear();
    textCells.clear();
    languageColumns.clear();
    succeeded = whole;
    busy = false;
    allLanguages = false;
    outsidePlay = false;
}

} // namespace sitework
