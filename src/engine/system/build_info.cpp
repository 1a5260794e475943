// Facts that the build system hands to the program.
#include "engine/system/build_info.h"

namespace sitework::engine::build_info {

std::string_view Version() {
    return SITEWORK_VERSION;
}

std::filesystem::path SourceDirectory() {
    return SITEWORK_SOURCE_DIR;
}

std::filesystem::path ContentDirectory() {
    return SourceDirectory() / "content";
}

std::filesystem::path BakedContentDirectory() {
    return std::filesystem::path(SITEWORK_BINARY_DIR) / "baked";
}

} // namespace sitework::engine::build_info
