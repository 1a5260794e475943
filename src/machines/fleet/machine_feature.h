/// One entry of a machine's feature list, and a requirement that missions test records against: a feature id (one
/// state bit from 2 to 131072), a level and a value.
#pragma once

#include <cstdint>
#include <string>

namespace sitework {

template <class T>
class FieldTable;

struct MachineFeature {
    std::int32_t id = 0;
    std::int32_t level = 0;
    float value = 0.0f;

    /// The requirement is met by a feature with this id, at least its level and at least its value.
    bool Matches(std::int32_t featureId, std::int32_t featureLevel, float featureValue) const {
        return id == featureId && featureLevel >= level && featureValue >= value;
    }
    /// The text id of the feature's name; 0 for an id that is no feature.
    static int GetTextId(std::int32_t featureId);
    std::string ToString() const;

    static void DescribeFields(FieldTable<MachineFeature>& fields);
};

} // namespace sitework
