/// Loads every file of a content folder, to find the broken ones before a player does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sitework::engine {

/// One message for each problem. The folder must be one that the running engine searches. Nothing wakes.
std::vector<std::string> CheckContent(const std::filesystem::path& folder);

} // namespace sitework::engine
