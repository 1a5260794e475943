/*
 * Times nearest-point lookups in two spatial trees: single and ten-fold searches in a PointTree,
 * and a single search in a SpatialTree. Each benchmark builds its tree and makes its allocation
 * counter before the timed loop, then moves to another query on each iteration so that one lookup
 * is not repeated. The points come from formulas, not a random generator, so every run measures
 * the same work.
 */
#include "foundation/spatial/point_tree.h"
#include "foundation/spatial/spatial_tree.h"
#include "support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace sitework {
namespace {

using Point = std::array<double, 3>;

/// Points spread over a digging tool's blade, about 2 m by 1 m by 0.5 m.
std::vector<Point> ToolPoints(int count) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        // The fractional parts of multiples of i scatter the points over the box: i = 1 gives
        // about (1.236, 0.414, 0.366), i = 2 about (0.472, 0.828, 0.232).
        points.push_back(
            {std::fmod(i * 0.618034, 1.0) * 2.0, std::fmod(i * 0.414214, 1.0), std::fmod(i * 0.732051, 1.0) * 0.5});
    }
    return points;
}

/// The digging tool's lookup: the single nearest point to each sampled contact, with no distance limit.
void FindNearestValueIn2000Points(benchmark::State& state) {
    PointTree<int> tree(3);
    const std::vector<Point> points = ToolPoints(2000);
    for (std::size_t i = 0; i < points.size(); ++i) {
        tree.Insert(points[i], static_cast<int>(i));
    }
    // The sequence is the same for any count, so these queries equal the tree's first 64 points
    // and each has a stored point at distance zero.
    const std::vector<Point> queries = ToolPoints(64);
    // One lookup before counting starts, so that first-use work is left out. The stored values run
    // from 0 to 1999, so -1 is none of them.
    benchmark::DoNotOptimize(tree.FindNearestValue(queries.front(), -1));
    const test::AllocationCounter allocations;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.FindNearestValue(queries[next], -1));
        next = (next + 1) % queries.size();
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 1 us, no allocation");
}
BENCHMARK(FindNearestValueIn2000Points);

/// Ten nearest points through a search object that is kept and begun again for each query.
void TenNearestIn2000Points(benchmark::State& state) {
    PointTree<int> tree(3);
    const std::vector<Point> points = ToolPoints(2000);
    for (std::size_t i = 0; i < points.size(); ++i) {
        tree.Insert(points[i], static_cast<int>(i));
    }
    const std::vector<Point> queries = ToolPoints(64);
    // Made ahead of the allocation counter; the loop only begins this same object again.
    NearestPointSearch<int> search = tree.SearchNearest(queries.front(), 10, -1);
    const test::AllocationCounter allocations;
    std::size_t next = 0;
    for (auto _ : state) {
        search.Begin(tree, queries[next], SquaredEuclideanDistance::Instance(), 10,
                     NearestPointSearch<int>::kUnlimited);
        int sum = 0;
        while (search.Advance()) {
            sum += search.Current();
        }
        benchmark::DoNotOptimize(sum);
        next = (next + 1) % queries.size();
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 5 us, no allocation");
}
BENCHMARK(TenNearestIn2000Points);

/// The ground mesh's lookup of the vertex nearest to a point.
void SpatialTreeFindNearestIn10000Points(benchmark::State& state) {
    std::vector<Vector3> points;
    for (int i = 0; i < 10'000; ++i) {
        // A grid of 100 by 100 with a wave for height: i = 4217 stands at x = 17, z = 42.
        points.push_back({static_cast<float>(i % 100), std::sin(i * 0.1f), static_cast<float>(i / 100)});
    }
    const SpatialTree tree = SpatialTree::Build(points);
    const test::AllocationCounter allocations;
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.FindNearest({x, 0.0f, 50.5f}));
        // The query slides along x between rows 50 and 51; a step of 0.37 varies its offset from
        // the columns, and past 99 it starts again at 0.
        x = x > 99.0f ? 0.0f : x + 0.37f;
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetLabel("target: under 20 us, no allocation");
}
BENCHMARK(SpatialTreeFindNearestIn10000Points);

} // namespace
} // namespace sitework
