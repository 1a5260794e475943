/// Writes the C++ side of the text table: text_generator OUTPUT_FOLDER TABLE_FILE...
#include "texts/text_table_files.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sitework::texts {
namespace {

// Doubled braces come out of fmt::format as single ones; the two {} slots take the area and then
// its constants.
constexpr std::string_view kHeader = R"(/// Generated from {}.texts.yaml.
#pragma once

#include "data/localization/text_id.h"

namespace sitework::text {{

{}
}} // namespace sitework::text
)";

constexpr std::string_view kNamesSource = R"(/// Generated from the text table.
#include "data/localization/text_id.h"

std::span<const sitework::TextName> sitework::AllTextNames() {{
    static constexpr TextName kNames[] = {{
{}    }};
    return kNames;
}}
)";

/// An unchanged file keeps its time stamp, so that nothing is rebuilt because of it.
void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    // A file that can't be opened reads as an empty string, which never equals the text here
    // because both templates have fixed parts, so a missing file gets written.
    if (std::ifstream old(path); std::string(std::istreambuf_iterator<char>(old), {}) == text) {
        return;
    }
    std::filesystem::create_directories(path.parent_path());
    // The flush inside the condition pushes buffered text out, so that a write that fails late is
    // reported too.
    if (!(std::ofstream(path) << text << std::flush)) {
        throw std::runtime_error("Cannot write " + path.string());
    }
}

void Generate(const std::filesystem::path& folder, const std::vector<TableFile>& files) {
    std::string names;
    for (const TableFile& file : files) {
        std::string constants;
        for (const Row& row : file.rows) {
            // The row '139 Ok' becomes kOk{139} in its own area's header, and {TextId{139}, "Ok"}
            // in the one list that gathers the names of all the tables.
            constants += fmt::format("inline constexpr TextId k{}{{{}}};\n", row.name, row.id);
            names += fmt::format("        {{TextId{{{}}}, \"{}\"}},\n", row.id, row.name);
        }
        WriteIfChanged(folder / "texts" / (file.area + ".h"), fmt::format(kHeader, file.area, constants));
    }
    WriteIfChanged(folder / "text_names.cpp", fmt::format(kNamesSource, names));
}

} // namespace
} // namespace sitework::texts

int main(int argumentCount, char** arguments) {
    try {
        if (argumentCount < 3) {
            throw std::runtime_error("Usage: text_generator OUTPUT_FOLDER TABLE_FILE...");
        }
        const std::vector<std::filesystem::path> tables(arguments + 2, arguments + argumentCount);
        // The tables are all read before Generate starts, so a bad row ends the run with no output
        // touched.
        sitework::texts::Generate(arguments[1], sitework::texts::ReadTableFiles(tables));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
