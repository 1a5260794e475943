// Reads the input as JSON text and as the binary form, and writes what it read in every form.
#include "data/json/json_text.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace sitework {
namespace {

void WriteEveryForm(const JsonNodePtr& root) {
    if (!root) {
        return;
    }
    root->ToString();
    root->ToIndentedString("");
    try {
        root->ToJson();
    } catch (const FormatError&) {
    }
    JsonNode::LoadFromBytes(root->SaveToBytes());
}

} // namespace
} // namespace sitework

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        WriteEveryForm(JsonText::Parse(text));
    } catch (const FormatError&) {
    }
    try {
        WriteEveryForm(JsonNode::LoadFromBytes(ByteSpan(data, size)));
    } catch (const FormatError&) {
    }
    return 0;
}
