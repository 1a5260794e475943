/// Where the text import reads the shared text spreadsheet from: its worksheets by title, and a worksheet's cells in
/// a window of rows and columns, handed over in chunks. The export of the spreadsheet is a folder with one CSV file a
/// worksheet, named by its title (`Info.csv`, `Texts.csv`), UTF-8, with the usual quoting.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

struct SheetCell {
    int row = 0;
    int column = 0;
    std::string value;
};

/// Rows and columns count from 1; an unset bound is open.
struct CellQuery {
    std::string worksheet;
    int minRow = 1;
    std::optional<int> maxRow;
    int minColumn = 1;
    std::optional<int> maxColumn;
};

/// One chunk of a query's cells, row by row and left to right; `more` when another chunk follows.
struct CellChunk {
    std::vector<SheetCell> cells;
    bool more = false;
};

class ISpreadsheetSource {
public:
    virtual ~ISpreadsheetSource() = default;
    virtual std::string Title() const = 0;
    virtual std::vector<std::string> WorksheetTitles() const = 0;
    /// Chunk `index` (from 0) of the query's answer. Throws when the worksheet cannot be read.
    virtual CellChunk QueryCells(const CellQuery& query, int index) const = 0;
};

/// The spreadsheet as an export of its worksheets in a folder. Empty cells are left out of an answer, as the service
/// leaves them out.
class SpreadsheetExport final : public ISpreadsheetSource {
public:
    static constexpr std::size_t kCellsPerChunk = 256;

    explicit SpreadsheetExport(std::filesystem::path folder);

    std::string Title() const override;
    std::vector<std::string> WorksheetTitles() const override;
    CellChunk QueryCells(const CellQuery& query, int index) const override;

    /// The rows of a CSV text, each a list of its fields.
    static std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

private:
    std::filesystem::path folder;
};

} // namespace sitework
