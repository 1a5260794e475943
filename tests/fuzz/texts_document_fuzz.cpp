// Reads the input as the texts document, as the game does at start: damage must end in a `FormatError`.
#include "data/localization/localization_document.h"
#include "foundation/io/memory_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    LocalizationDocument document;
    try {
        document.Load(std::make_shared<MemoryStream>(Bytes(data, data + size)));
        document.CheckValues();
        document.Keys();
        const std::size_t columns = document.CultureNames().size();
        for (std::size_t column = 0; column < columns && column < 8; ++column) {
            document.Texts(column);
        }
    } catch (const FormatError&) {
    }
    return 0;
}
