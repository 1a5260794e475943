// The shared text spreadsheet as an export of its worksheets, read as CSV files and answered in chunks of cells.
#include "devtools/text_import/spreadsheet_source.h"

#include "foundation/io/whole_file.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sitework {

SpreadsheetExport::SpreadsheetExport(std::filesystem::path exportFolder) : folder(std::move(exportFolder)) {}

std::string SpreadsheetExport::Title() const {
    return folder.filename().string();
}

std::vector<std::string> SpreadsheetExport::WorksheetTitles() const {
    std::vector<std::string> titles;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception. The extension must match in case.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv") {
            titles.push_back(entry.path().stem().string());
        }
    }
    // A directory is listed in no set order, so sorting keeps the titles the same from call to
    // call.
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::vector<std::vector<std::string>> SpreadsheetExport::ParseCsv(std::string_view text) {
    // There is always an open last row to add to; the end of the function completes or drops it.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b; commas and
            // line breaks there are plain text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at its start; in ab"c it is an ordinary character.
        // Marking the field as started lets an empty quoted field at the end of the text still
        // count.
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            rows.back().push_back(std::exchange(field, {}));
            fieldStarted = false;
        } else if (c == '\n' || c == '\r') {
            // A carriage return with a line feed is one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            // A blank line becomes a row with one empty field, so the rows after it keep their
            // numbers.
            rows.back().push_back(std::exchange(field, {}));
            fieldStarted = false;
            rows.emplace_back();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        throw std::runtime_error("a quoted field is not closed");
    }
    // Text may end without a line break. "a,b" still owes its b, and "a," owes an empty second
    // field because its row already holds one. Empty text gives no rows at all.
    if (fieldStarted || !rows.back().empty()) {
        rows.back().push_back(std::move(field));
    } else {
        rows.pop_back(); // the line break that ends the last row
    }
    return rows;
}

CellChunk SpreadsheetExport::QueryCells(const CellQuery& query, int index) const {
    const std::filesystem::path file = folder / (query.worksheet + ".csv");
    // Each call reads and parses the whole file again, so a change to it between two calls can
    // shift the cells from one chunk to another.
    const Bytes bytes = ReadFile(file);
    const auto rows = ParseCsv(AsText(bytes));
    std::vector<SheetCell> cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows and columns count from 1, both limits are inclusive, and an absent maximum leaves
        // that side open.
        const int row = static_cast<int>(r) + 1;
        if (row < query.minRow || (query.maxRow && row > *query.maxRow)) {
            continue;
        }
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int column = static_cast<int>(c) + 1;
            if (column < query.minColumn || (query.maxColumn && column > *query.maxColumn) || rows[r][c].empty()) {
                continue;
            }
            cells.push_back({row, column, rows[r][c]});
        }
    }
    // Chunks count the cells that passed the filter, not rows, and a negative index is taken as 0.
    // An index past the end gives an empty chunk with more left false.
    const std::size_t first = static_cast<std::size_t>(std::max(index, 0)) * kCellsPerChunk;
    CellChunk chunk;
    if (first < cells.size()) {
        const std::size_t last = std::min(cells.size(), first + kCellsPerChunk);
        chunk.cells.assign(std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(first)),
                           std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(last)));
        chunk.more = last < cells.size();
    }
    return chunk;
}

} // namespace sitework
