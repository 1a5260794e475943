/// The free-standing spots of the scene where a machine or a cargo piece may be put down: each search sorts them by
/// their distance on the ground from where it asks and takes the first whose box is clear, skipping the spots of the
/// expansion stages the company has not reached.
#pragma once

#include "foundation/math/pose_value.h"

#include <string>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class LocationManager;
class Machine;

class SpawnSpots {
public:
    explicit SpawnSpots(LocationManager& manager) : manager(manager) {}

    /// Content: the spots, in the order a search with no clear one nearer would try them.
    std::vector<PoseValue> spots;

    static void DescribeFields(FieldTable<SpawnSpots>& fields);

    /// The extra spots after the scene's own.
    void Append(const std::vector<PoseValue>& extra) { spots.insert(spots.end(), extra.begin(), extra.end()); }
    /// The empty pose when the cargo manager does not know the piece's footprint or no spot is clear.
    PoseValue FindCargoPose(const std::string& cargoName, float x, float z);
    PoseValue FindFreeNear(const Vector3& size, const Vector3& centre, float x, float z);
    /// Nor inside the running mission's area.
    PoseValue FindMachinePose(Machine& machine, bool withCoupling, float x, float z);
    /// Sorts the spots by their distance on the ground from (x, z).
    void SortByDistance(float x, float z);

private:
    /// Whether the spot lies in an expansion stage the company has reached.
    bool IsOpen(const PoseValue& spot) const;

    LocationManager& manager;
    std::vector<float> spotDistances;
};

} // namespace sitework
