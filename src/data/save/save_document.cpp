// The save of one slot: the whole state of a career but the ground, in eleven sections.
#include "data/save/save_document.h"

namespace sitework {

SaveDocument::SaveDocument() : DataFile({"qvp", kVersion}) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sections[i] = &DeclareSection(static_cast<std::uint8_t>(i + 1));
    }
}

} // namespace sitework
