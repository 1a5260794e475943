// Reads a data file and decodes every value in it. Damage must end in a `FormatError`, never in a crash or a hang.
#include "data/datafile/data_file.h"
#include "foundation/io/memory_stream.h"

#include <cstddef>
#include <cstdint>

namespace sitework {
namespace {

// The references bind as the object is constructed, so all four sections are declared before Load
// is called.
struct FourSections : DataFile {
    FourSections() : DataFile({"data", {1, 1}}) {}
    DataFileSection& first = DeclareSection(0);
    DataFileSection& second = DeclareSection(1);
    DataFileSection& third = DeclareSection(2);
    DataFileSection& fourth = DeclareSection(3);
};

void DecodeAll(const DataFileSection& section) {
    for (const DataFileSection::Child& child : section.Children()) {
        if (const auto* entry = std::get_if<DataFileEntry>(&child)) {
            // Each entry has its own try, so one damaged value does not keep those after it from
            // being decoded.
            try {
                entry->GetValueBytes();
            } catch (const FormatError&) {
            }
        } else {
            // A child that is not an entry is a nested section, walked by recursion as deep as the
            // file nests.
            DecodeAll(*std::get<std::unique_ptr<DataFileSection>>(child));
        }
    }
}

} // namespace
} // namespace sitework

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    FourSections document;
    try {
        document.Load(std::make_shared<MemoryStream>(Bytes(data, data + size)));
    } catch (const FormatError&) {
        return 0;
    }
    for (const DataFileSection* section : {&document.first, &document.second, &document.third, &document.fourth}) {
        DecodeAll(*section);
    }
    // Writing stands outside any try: a document that loaded must also serialise, and an exception
    // here ends the run as a failure.
    document.ToBytes();
    return 0;
}
