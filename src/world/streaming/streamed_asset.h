/// One streamed scenery mesh of the asset table, with the flags that keep it from loading twice.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace sitework {

class Mesh;

struct StreamedAsset {
    static constexpr std::int32_t kNoJob = std::numeric_limits<std::int32_t>::min();

    std::string name; ///< Resource name, without its extension.
    std::shared_ptr<Mesh> mesh;
    bool loading = false;
    bool requested = false;
    bool loaded = false;
    bool unloadQueued = false;
    std::int32_t jobId = kNoJob;

    /// Stops a file load of the entry that runs.
    void CancelLoad() { loading = false; }
};

} // namespace sitework
