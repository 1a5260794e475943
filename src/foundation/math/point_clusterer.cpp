// Groups points of the plane into k clusters by k-means, alternating mean and assignment steps over columns normalised
// to zero mean, and prints rows and clusters for inspection.
#include "foundation/math/point_clusterer.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace sitework::PointClusterer {

namespace {

constexpr const char* kSeparator = " ";
constexpr const char* kClusterLine = "-------------------";

/// Knuth's subtractive generator, so that a seed gives the same clusters on every machine.
class SubtractiveRandom {
public:
    // Fills slots 1..55 of the table from the seed; slot 0 stays unused. Only the seed's magnitude
    // counts, so 5 and -5 start the same sequence.
    explicit SubtractiveRandom(int seed) {
        constexpr std::int32_t kSeedConstant = 161803398;
        // The lowest 32-bit integer has no positive counterpart, so taking its absolute value
        // would overflow; kBig stands in for it.
        const std::int32_t subtraction = seed == std::numeric_limits<std::int32_t>::min() ? kBig : std::abs(seed);
        std::int32_t mj = kSeedConstant - subtraction;
        table[55] = mj;
        std::int32_t mk = 1;
        for (int i = 1; i < 55; ++i) {
            // 21 and 55 share no factor, so i = 1..54 reaches each of the slots 1..54 exactly
            // once: 21, 42, 8, 29 and so on.
            const int ii = (21 * i) % 55;
            table[static_cast<std::size_t>(ii)] = mk;
            mk = mj - mk;
            if (mk < 0) {
                mk += kBig;
            }
            mj = table[static_cast<std::size_t>(ii)];
        }
        // Four mixing passes subtract from each slot the one 31 places further round the ring of
        // 55: slot 1 takes slot 32, slot 25 takes slot 1.
        for (int round = 1; round < 5; ++round) {
            for (int i = 1; i < 56; ++i) {
                std::int32_t& entry = table[static_cast<std::size_t>(i)];
                entry -= table[static_cast<std::size_t>(1 + (i + 30) % 55)];
                if (entry < 0) {
                    entry += kBig;
                }
            }
        }
    }

    /// In [min, max).
    int Next(int min, int max) {
        // NextBits stays below kBig, so the sample stays below 1 and max is not reached. With min
        // 0 and max 3, a sample of 0.5 gives 1.5, which truncates to 1.
        const double sample = static_cast<double>(NextBits()) * (1.0 / kBig);
        return static_cast<int>(sample * static_cast<double>(max - min)) + min;
    }

private:
    static constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();

    // Moves both positions one step round slots 1..55 and stores the difference back into the slot
    // at `next`, so each draw feeds later ones.
    std::int32_t NextBits() {
        if (++next >= 56) {
            next = 1;
        }
        if (++nextLag >= 56) {
            nextLag = 1;
        }
        std::int32_t value = table[static_cast<std::size_t>(next)] - table[static_cast<std::size_t>(nextLag)];
        // Keeps the result under kBig, on which the half-open range of Next rests. A negative
        // difference is lifted instead: -1 becomes kBig - 1.
        if (value == kBig) {
            --value;
        }
        if (value < 0) {
            value += kBig;
        }
        table[static_cast<std::size_t>(next)] = value;
        return value;
    }

    std::array<std::int32_t, 56> table{};
    // Both positions advance before the first read, so the first draw subtracts slot 22 from slot
    // 1.
    int next = 0;
    int nextLag = 21;
};

// Indexes the counts directly, so every entry must lie in 0..k-1. A cluster without rows keeps the
// 0 that AnyEmpty looks for.
std::vector<int> CountPerCluster(std::span<const int> assignment, std::size_t k) {
    std::vector<int> counts(k);
    for (const int cluster : assignment) {
        ++counts[static_cast<std::size_t>(cluster)];
    }
    return counts;
}

bool AnyEmpty(const std::vector<int>& counts) {
    return std::find(counts.begin(), counts.end(), 0) != counts.end();
}

void PrintRow(std::size_t index, const Row& row, int decimals, bool showIndex) {
    std::string line;
    if (showIndex) {
        line += fmt::format("{:>3}{}", index, kSeparator);
    }
    for (const double value : row) {
        // A blank stands where a negative number has its minus sign, so that 1.5 and -2.0 line up
        // in a column.
        if (value >= 0.0) {
            line += kSeparator;
        }
        line += fmt::format("{:.{}f}{}", value, decimals, kSeparator);
    }
    fmt::print("{}\n", line);
}

} // namespace

std::vector<int> Cluster(std::span<const Vector2> points, int k) {
    const std::vector<Row> rows = ToRows(points);
    return ClusterRows(rows, k);
}

std::vector<Row> ToRows(std::span<const Vector2> points) {
    std::vector<Row> rows;
    rows.reserve(points.size());
    for (const Vector2& point : points) {
        rows.push_back({point.x, point.y});
    }
    return rows;
}

std::vector<int> ClusterRows(std::span<const Row> rows, int k) {
    // Past this check there is at least one row, which the front() calls below rely on. Testing k
    // < 1 first keeps a negative k out of the unsigned cast.
    if (k < 1 || static_cast<std::size_t>(k) > rows.size()) {
        throw std::invalid_argument(fmt::format("cannot make {} clusters of {} points", k, rows.size()));
    }
    for (const Row& row : rows) {
        if (row.size() != rows.front().size()) {
            throw std::invalid_argument("the rows to cluster differ in length");
        }
    }
    const std::vector<Row> data = Normalize(rows);
    // The fixed seed makes repeated calls with the same rows and k give the same clusters.
    std::vector<int> assignment = InitialAssignment(static_cast<int>(rows.size()), k, 0);
    std::vector<Row> means = AllocateMeans(k, static_cast<int>(data.front().size()));
    const std::size_t maxIterations = rows.size() * 10;
    for (std::size_t iteration = 1;; ++iteration) {
        // Both steps run in every iteration, even after a failed mean step.
        const bool success = UpdateMeans(data, assignment, means);
        const bool changed = UpdateAssignment(data, assignment, means);
        // UpdateAssignment also answers false when it refuses a pass that would empty a cluster,
        // so the loop then ends with the last accepted assignment. The cap guards against endless
        // swapping: five rows allow at most 50 passes.
        if (iteration >= maxIterations || !success || !changed) {
            break;
        }
    }
    return assignment;
}

std::vector<Row> Normalize(std::span<const Row> rows) {
    std::vector<Row> data(rows.begin(), rows.end());
    const auto count = static_cast<double>(data.size());
    // The row length comes from the first row, and at() throws when there are no rows. The checked
    // read in the first pass covers the unchecked ones after it.
    for (std::size_t column = 0; column < data.at(0).size(); ++column) {
        double sum = 0.0;
        for (const Row& row : data) {
            sum += row.at(column);
        }
        const double mean = sum / count;
        double squares = 0.0;
        for (const Row& row : data) {
            squares += (row[column] - mean) * (row[column] - mean);
        }
        // This is the variance, not its square root, so a wider column ends up with smaller
        // values: 0 and 4 become -0.5 and 0.5, while 0 and 2 become -1 and 1.
        const double spread = squares / count;
        for (Row& row : data) {
            row[column] = spread == 0.0 ? 0.0 : (row[column] - mean) / spread;
        }
    }
    return data;
}

std::vector<int> InitialAssignment(int rowCount, int k, int seed) {
    SubtractiveRandom random(seed);
    std::vector<int> assignment(static_cast<std::size_t>(rowCount));
    // Giving each cluster one row up front means none starts empty, so the first UpdateMeans can
    // succeed. Fewer rows than k make at() throw.
    for (int i = 0; i < k; ++i) {
        assignment.at(static_cast<std::size_t>(i)) = i;
    }
    for (int i = k; i < rowCount; ++i) {
        assignment[static_cast<std::size_t>(i)] = random.Next(0, k);
    }
    return assignment;
}

std::vector<Row> AllocateMeans(int k, int columns) {
    return std::vector<Row>(static_cast<std::size_t>(k), Row(static_cast<std::size_t>(columns)));
}

bool UpdateMeans(std::span<const Row> data, std::span<const int> assignment, std::vector<Row>& means) {
    const std::vector<int> counts = CountPerCluster(assignment, means.size());
    // Checked before the means are cleared, so a refusal leaves the old ones whole and the
    // division below never meets a zero count.
    if (AnyEmpty(counts)) {
        return false;
    }
    for (Row& mean : means) {
        std::fill(mean.begin(), mean.end(), 0.0);
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        Row& mean = means[static_cast<std::size_t>(assignment[i])];
        for (std::size_t column = 0; column < mean.size(); ++column) {
            mean[column] += data[i][column];
        }
    }
    for (std::size_t cluster = 0; cluster < means.size(); ++cluster) {
        for (double& value : means[cluster]) {
            value /= counts[cluster];
        }
    }
    return true;
}

bool UpdateAssignment(std::span<const Row> data, std::vector<int>& assignment, std::span<const Row> means) {
    // Changes go into a copy, since only the finished pass shows whether a cluster has lost its
    // last row.
    std::vector<int> candidate = assignment;
    std::vector<double> distances(means.size());
    bool changed = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        for (std::size_t cluster = 0; cluster < means.size(); ++cluster) {
            distances[cluster] = Distance(data[i], means[cluster]);
        }
        const int best = IndexOfMinimum(distances);
        if (best != candidate[i]) {
            candidate[i] = best;
            changed = true;
        }
    }
    if (!changed || AnyEmpty(CountPerCluster(candidate, means.size()))) {
        return false;
    }
    assignment = std::move(candidate);
    return true;
}

double Distance(const Row& row, const Row& mean) {
    double sum = 0.0;
    for (std::size_t column = 0; column < row.size(); ++column) {
        sum += (row[column] - mean[column]) * (row[column] - mean[column]);
    }
    return std::sqrt(sum);
}

int IndexOfMinimum(std::span<const double> values) {
    // Needs at least one value, as the first is read unchecked. For 2, 1, 1 the strict comparison
    // keeps index 1.
    int index = 0;
    double best = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] < best) {
            best = values[i];
            index = static_cast<int>(i);
        }
    }
    return index;
}

void PrintRows(std::span<const Row> rows, int decimals, bool showIndices, bool newLineAfter) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PrintRow(i, rows[i], decimals, showIndices);
    }
    if (newLineAfter) {
        fmt::print("\n");
    }
}

void PrintVector(std::span<const int> values, bool newLineAfter) {
    std::string line;
    for (const int value : values) {
        line += fmt::format("{}{}", value, kSeparator);
    }
    fmt::print("{}{}", line, newLineAfter ? "\n" : "");
}

void PrintClustered(std::span<const Row> rows, std::span<const int> assignment, int k, int decimals) {
    for (int cluster = 0; cluster < k; ++cluster) {
        fmt::print("{}\n", kClusterLine);
        // Scans all rows once per cluster, so rows keep their input order and the printed index is
        // the position in `rows`. The assignment must be at least as long.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (assignment[i] == cluster) {
                PrintRow(i, rows[i], decimals, true);
            }
        }
        fmt::print("{}\n", kClusterLine);
    }
}

} // namespace sitework::PointClusterer
