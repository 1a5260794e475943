/// The save of one slot: the whole state of a career but the ground, in eleven sections.
#pragma once

#include "data/datafile/data_file.h"
#include "data/save/save_section.h"

#include <array>

namespace sitework {

class SaveDocument final : public DataFile {
public:
    static constexpr FormatVersion kVersion{2, 4};

    SaveDocument();

    DataFileSection& Section(SaveSection section) { return *sections[Index(section)]; }
    const DataFileSection& Section(SaveSection section) const { return *sections[Index(section)]; }

private:
    static std::size_t Index(SaveSection section) { return static_cast<std::size_t>(section) - 1; }

    std::array<DataFileSection*, kSaveSectionCount> sections{};
};

} // namespace sitework
