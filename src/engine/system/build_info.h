/// Facts that the build system hands to the program.
#pragma once

#include <filesystem>
#include <string_view>

namespace sitework::engine::build_info {

std::string_view Version();

/// The checkout that the program was built from.
std::filesystem::path SourceDirectory();

/// The hand-written content.
std::filesystem::path ContentDirectory();

/// What the baker made of it.
std::filesystem::path BakedContentDirectory();

} // namespace sitework::engine::build_info
