/// The data file of one mission's definition: entry 0 of its first section is the `MissionData` record. The baker
/// writes one for each mission prefab; the mission manager reads it by the mission's name.
#pragma once

#include "data/datafile/data_file.h"

namespace sitework {

class MissionDocument : public DataFile {
public:
    /// The format written now; records gate the fields added over time on the version a file was written in.
    static constexpr FormatVersion kVersion{2, 3};

    MissionDocument() : DataFile({"msn", kVersion}) {}

    DataFileSection& mission = DeclareSection(0);
};

} // namespace sitework
