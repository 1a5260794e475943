/// Reads the files of the text table, for the header generator and the baker alike. See docs/texts.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sitework::texts {

inline constexpr std::string_view kTableSuffix = ".texts.yaml";

struct Row {
    std::int32_t id = 0;
    std::string name;
    std::string wording;
};

struct TableFile {
    /// The file's name without its suffix.
    std::string area;
    std::vector<Row> rows;
};

/// Throws at the first bad row, or id or name that is taken, with a message that starts with file and line.
std::vector<TableFile> ReadTableFiles(const std::vector<std::filesystem::path>& paths);

} // namespace sitework::texts
