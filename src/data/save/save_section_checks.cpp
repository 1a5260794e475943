// The decoders of a save's sections, each registered by the owner of its records.
#include "data/save/save_section_checks.h"

#include "data/save/save_document.h"

#include <array>

namespace sitework {

namespace {

/// Filled while the program starts, before any save is read, and only read after.
std::array<SaveSectionChecks::Check, kSaveSectionCount + 1>& Checks() {
    static std::array<SaveSectionChecks::Check, kSaveSectionCount + 1> checks{};
    return checks;
}

} // namespace

bool SaveSectionChecks::Register(SaveSection section, Check check) {
    Checks()[static_cast<std::size_t>(section)] = check;
    return true;
}

void SaveSectionChecks::CheckAll(const SaveDocument& document) {
    for (std::size_t index = 1; index <= kSaveSectionCount; ++index) {
        if (const Check check = Checks()[index]) {
            try {
                check(document.Section(static_cast<SaveSection>(index)));
            } catch (const FormatError& error) {
                throw FormatError(fmt::format("section {} does not decode: {}", index, error.what()));
            }
        }
    }
}

} // namespace sitework
