/// Groups points of the plane into k clusters by k-means, alternating mean and assignment steps over columns
/// normalised to zero mean, and prints rows and clusters for inspection.
#pragma once

#include "engine_api/math/vector2.h"

#include <span>
#include <vector>

namespace sitework::PointClusterer {

using Row = std::vector<double>;

/// The cluster, 0..k-1, of every point. `k` outside 1..point count throws `std::invalid_argument`.
std::vector<int> Cluster(std::span<const Vector2> points, int k);
std::vector<Row> ToRows(std::span<const Vector2> points);
/// As `Cluster`, for rows that all have the length of the first.
std::vector<int> ClusterRows(std::span<const Row> rows, int k);

/// New rows, each column shifted to mean 0 and divided by its mean squared deviation. A column of equal values
/// becomes 0, which cannot mislead the distances as a not-a-number would.
std::vector<Row> Normalize(std::span<const Row> rows);
/// Rows 0..k-1 start in clusters 0..k-1; the others are drawn from the seeded generator.
std::vector<int> InitialAssignment(int rowCount, int k, int seed);
std::vector<Row> AllocateMeans(int k, int columns);
/// False, with the means unchanged, when a cluster is empty.
bool UpdateMeans(std::span<const Row> data, std::span<const int> assignment, std::vector<Row>& means);
/// False, with the assignment unchanged, when nothing would change or a cluster would become empty.
bool UpdateAssignment(std::span<const Row> data, std::vector<int>& assignment, std::span<const Row> means);
double Distance(const Row& row, const Row& mean);
/// Ties go to the lowest index; a NaN is never taken.
int IndexOfMinimum(std::span<const double> values);

void PrintRows(std::span<const Row> rows, int decimals, bool showIndices, bool newLineAfter);
void PrintVector(std::span<const int> values, bool newLineAfter);
void PrintClustered(std::span<const Row> rows, std::span<const int> assignment, int k, int decimals);

} // namespace sitework::PointClusterer
