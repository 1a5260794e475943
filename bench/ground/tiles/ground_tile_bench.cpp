#include "data/streams/gzip.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace sitework {
namespace {

constexpr float kFrame = 1.0f / 30;

/// A square of `side` x `side` flat world tiles around the origin.
void FillTable(GroundTileTable& table, int side) {
    for (int x = 0; x < side; ++x) {
        for (int z = 0; z < side; ++z) {
            table.CreateTile(x - side / 2, z - side / 2, 0, true, 1, false, 32.0f);
        }
    }
    table.Update(kFrame, false); // the set-up's own updates
}

/// One frame of digging: a bucket's worth of cells lowered in one tile, then the frame's deferred updates. Every other
/// tile is loaded and untouched; their number must not show in the cost.
void DiggingTileUpdate(benchmark::State& state) {
    GroundTileTable table;
    FillTable(table, static_cast<int>(state.range(0)));
    GroundTile& tile = *table.GetTileByIndex(0, 0);
    int frame = 0;
    for (auto _ : state) {
        const int col = 20 + frame % 101; // now and then on the east edge, which is matched with the neighbour
        for (int row = 40; row < 48; ++row) {
            for (int c = col; c < col + 8; ++c) {
                tile.GetTopTile().AddHeight(c, row, 1, true, -0.002f);
            }
        }
        table.Update(kFrame, false);
        ++frame;
    }
    state.counters["tiles"] = static_cast<double>(table.ActiveTileKeys().size());
    state.SetLabel("target: under 200 us, within 10% of each other");
}
BENCHMARK(DiggingTileUpdate)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

/// A dug tile with a layer of loose material on it.
GroundTile& DugTile(GroundTileTable& table) {
    GroundTile& tile = table.CreateTile(0, 0, 0, true, 1, false, 32.0f);
    for (int row = 0; row < 128; ++row) {
        for (int col = 0; col < 128; ++col) {
            tile.AddHeight(col, row, 1, true,
                           0.3f * std::sin(static_cast<float>(col) * 0.1f) * std::cos(static_cast<float>(row) * 0.07f));
        }
    }
    for (int row = 30; row < 60; ++row) {
        for (int col = 30; col < 60; ++col) {
            tile.GetTopTile().AddHeight(col, row, 2, false, 0.5f);
        }
    }
    return tile;
}

/// What saving costs the frame: the records of the stack, packed as the game writes them.
void PackTile(benchmark::State& state) {
    GroundTileTable table;
    const GroundTile& tile = DugTile(table);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Gzip::Compress(tile.EncodeStack(), 1));
    }
    state.SetLabel("target: under 5 ms");
}
BENCHMARK(PackTile)->Unit(benchmark::kMillisecond);

/// The whole save of one root layer, through the temporary file and the rename.
void SaveLayer(benchmark::State& state) {
    const test::TemporaryDirectory folder;
    GroundTileTable table;
    table.saveFolder = folder.Path();
    GroundTile& tile = table.CreateTile(0, 0, 0, true, 1, false, 32.0f);
    for (int row = 0; row < 128; ++row) {
        for (int col = 0; col < 128; ++col) {
            tile.AddHeight(col, row, 1, true, 0.3f * std::sin(static_cast<float>(col) * 0.1f));
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tile.Save(false));
    }
    state.SetLabel("target: under 5 ms");
}
BENCHMARK(SaveLayer)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sitework
