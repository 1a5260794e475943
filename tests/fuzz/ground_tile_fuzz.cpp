// Loads a ground tile file into a stack. A cut or damaged file must end in a reset layer and a logged error, never in
// a crash, a hang or a read past the data. The first byte picks whether the rest is the packed file or its content.
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    if (size == 0) {
        return 0;
    }
    const LogSink quiet([](LogType, std::string_view) {});
    const ByteSpan rest(data + 1, size - 1);
    std::unique_ptr<GroundTileReader> reader;
    if ((data[0] & 1) == 0) {
        try {
            reader = GroundTileReader::FromPacked(rest);
        } catch (const FormatError&) {
            return 0;
        }
    } else {
        reader = std::make_unique<GroundTileReader>(Bytes(rest.begin(), rest.end()));
    }
    // Few cells, so that the fuzzer reaches the layers above the root.
    auto root = GroundTile::CreateTileObject();
    root->Init({.cells = {4, 4}, .reader = reader.get(), .sizeX = 4, .sizeZ = 4, .baseHeight = 3.0f});
    for (const GroundTile* layer = root.get(); layer != nullptr; layer = layer->Child()) {
        for (const GroundCell& cell : layer->Cells()) {
            if (!(cell.height >= 0.0f && cell.height <= HeightBytes::kMaxHeight + 3.0f)) {
                __builtin_trap(); // a height that no record can hold
            }
        }
    }
    root->Destroy(true);
    return 0;
}
