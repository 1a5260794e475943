// A section of a data file: an ordered list of values and of further sections.
#include "data/datafile/data_file_section.h"

#include <fmt/format.h>

namespace sitework {

namespace {

using SectionPointer = std::unique_ptr<DataFileSection>;

// Tells absence from a wrong kind: an index past the end gives null, a child of the other kind
// throws. The pointer leads into the vector itself, so adding children or clearing the section can
// invalidate it.
template <class Kind>
const Kind* ChildAt(const std::vector<DataFileSection::Child>& children, std::size_t index, std::string_view kindName) {
    if (index >= children.size()) {
        return nullptr;
    }
    if (const Kind* child = std::get_if<Kind>(&children[index])) {
        return child;
    }
    throw FormatError(fmt::format("Entry {} of the section is not a {}", index, kindName));
}

} // namespace

DataFileSection& DataFileSection::AddSection() {
    // The section lives on the heap, so the returned reference survives later growth of the
    // children, which moves only the owning pointers.
    return *std::get<SectionPointer>(children.emplace_back(std::make_unique<DataFileSection>()));
}

const DataFileEntry* DataFileSection::GetEntry(std::size_t index) const {
    return ChildAt<DataFileEntry>(children, index, "value");
}

const DataFileSection* DataFileSection::GetSection(std::size_t index) const {
    const SectionPointer* section = ChildAt<SectionPointer>(children, index, "section");
    return section ? section->get() : nullptr;
}

} // namespace sitework
