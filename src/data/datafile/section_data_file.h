/// A data file of one section, such as the mesh document whose first value a loader reads.
#pragma once

#include "data/datafile/data_file.h"

namespace sitework {

class SectionDataFile : public DataFile {
public:
    /// The mesh document's format and section.
    static constexpr DataFileFormat kMeshFormat{"qvMesh", {1, 1}};
    static constexpr std::uint8_t kMeshSection = 1;

    explicit SectionDataFile(DataFileFormat format = kMeshFormat, std::uint8_t index = kMeshSection)
        : DataFile(format), section(DeclareSection(index)) {}

    DataFileSection& Section() { return section; }
    const DataFileSection& Section() const { return section; }

private:
    DataFileSection& section;
};

} // namespace sitework
