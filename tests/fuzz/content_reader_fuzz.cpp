// Reads the input as a content file. A file that is no content must end in one `ContentError`, never in a crash, a
// hang or memory without end, however its aliases nest.
#include "engine_api/resources/content_node.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    try {
        ContentNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.prefab.yaml");
    } catch (const ContentError&) {
    }
    return 0;
}
