/// The world's asset table on disk: section 1 names the scenery meshes, section 2 lists the content cells as x, z
/// pairs. The baker writes it; the asset streamer reads it at start-up.
#pragma once

#include "data/datafile/data_file.h"
#include "data/datafile/data_file_section.h"

namespace sitework {

class AssetListDocument : public DataFile {
public:
    static constexpr DataFileFormat kFormat{"swAssets", {1, 0}};

    AssetListDocument() : DataFile(kFormat) {}

    DataFileSection& meshes = DeclareSection(1);
    DataFileSection& cells = DeclareSection(2);
};

} // namespace sitework
