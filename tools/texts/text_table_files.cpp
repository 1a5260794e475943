/*
 * Turns YAML tables into rows and rejects an id or name that occurs twice, in one table or across
 * several. ReadTableFiles runs a single TableReader over the paths in order; each label goes
 * through ReadRow, then its id and name are claimed in a map that lives as long as the reader.
 * Errors travel as YAML exceptions that carry a position, and ReadTableFiles turns them into
 * runtime errors with path and line, so the first one ends the whole read.
 */
#include "texts/text_table_files.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace sitework::texts {
namespace {

[[noreturn]] void Fail(const YAML::Node& node, const std::string& message) {
    throw YAML::Exception(node.Mark(), message);
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsName(std::string_view text) {
    return !text.empty() && std::isupper(static_cast<unsigned char>(text.front())) &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

/// An FNV-1a hash, moved above all hand-picked ids. It stays the same whatever other rows come and go.
std::int32_t IdFromName(std::string_view name) {
    constexpr std::uint32_t kFirstDerivedId = 1u << 30;
    constexpr std::uint32_t kOffsetBasis = 2166136261u;
    constexpr std::uint32_t kPrime = 16777619u;
    std::uint32_t hash = kOffsetBasis;
    for (const unsigned char c : name) {
        hash = (hash ^ c) * kPrime;
    }
    // The remainder keeps the id between 2^30 and 2^31 - 1, so it fits a positive int32_t.
    return static_cast<std::int32_t>(kFirstDerivedId + hash % kFirstDerivedId);
}

Row ReadRow(const YAML::Node& key, const YAML::Node& value) {
    const std::string& label = key.Scalar();
    Row row;
    // For '139 Ok' this reads 139 and stops at the space. Without a leading number idEnd stays at
    // the start, so the whole label is the name; a number too large leaves row.id at 0, which the
    // check below rejects.
    const auto [idEnd, idError] = std::from_chars(label.data(), label.data() + label.size(), row.id);
    row.name = idEnd;
    row.name.erase(0, row.name.find_first_not_of(' '));
    if (idError == std::errc::invalid_argument) {
        row.id = IdFromName(row.name);
    }
    if (row.id <= 0 || !IsName(row.name)) {
        Fail(key, fmt::format("'{}' is not a positive id and a name with a capital, such as '139 Ok'", label));
    }
    if (!value.IsScalar() || value.Scalar().empty()) {
        Fail(key, fmt::format("{} has no wording; quote one that starts with a brace, a bracket or '#'", row.name));
    }
    row.wording = value.Scalar();
    return row;
}

class TableReader {
public:
    TableFile Read(const std::filesystem::path& path) {
        const std::string fileName = path.filename().string();
        TableFile file{.area = fileName.substr(0, fileName.size() - kTableSuffix.size())};
        const YAML::Node root = YAML::LoadFile(path.string());
        // An empty file has a null root and gives a table without rows.
        if (!root.IsMap() && !root.IsNull()) {
            Fail(root, "expected rows such as '139 Ok: OK'");
        }
        for (const auto& pair : root) {
            const Row& row = file.rows.emplace_back(ReadRow(pair.first, pair.second));
            // This also stops two names whose hashes give the same id.
            Claim(fmt::format("the id {}", row.id), path, pair.first);
            // Names are looked up without regard to case.
            Claim(fmt::format("the name '{}'", Lowered(row.name)), path, pair.first);
        }
        return file;
    }

private:
    void Claim(const std::string& what, const std::filesystem::path& path, const YAML::Node& key) {
        // When the key exists, emplace keeps the old entry, so owner points at the first use. Mark
        // lines count from 0, hence the + 1.
        const auto [owner, isNew] = owners.emplace(what, fmt::format("{}:{}", path.string(), key.Mark().line + 1));
        if (!isNew) {
            Fail(key, fmt::format("{} is already used at {}", what, owner->second));
        }
    }

    std::unordered_map<std::string, std::string> owners;
};

} // namespace

std::vector<TableFile> ReadTableFiles(const std::vector<std::filesystem::path>& paths) {
    TableReader reader;
    std::vector<TableFile> files;
    for (const std::filesystem::path& path : paths) {
        try {
            files.push_back(reader.Read(path));
        } catch (const YAML::Exception& error) {
            throw std::runtime_error(fmt::format("{}:{}: {}", path.string(), error.mark.line + 1, error.msg));
        }
    }
    return files;
}

} // namespace sitework::texts
