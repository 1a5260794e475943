/// A ground type as the scene sets it: how it looks (its colour, and a texture to tile over it when there is one) and
/// how it slides. The same ids serve the ground in tiles (1 soil, 3 gravel, 5 sand) and, through their loose form, the
/// heaps in buckets and beds.
#pragma once

#include "engine_api/math/color.h"

#include <cstdint>
#include <memory>

namespace sitework {

class Texture2D;
struct GroundTypeProperties;
template <class Owner>
class FieldTable;

struct GroundTypeLook {
    /// The ground type.
    std::uint8_t id = 0;
    Color color{0.52f, 0.4f, 0.28f, 1};
    std::shared_ptr<Texture2D> textureStandard;
    std::shared_ptr<Texture2D> textureSecond;
    std::shared_ptr<Texture2D> textureThird;
    bool slides = false;
    /// Height difference per cell step above which material slides.
    float slopeThreshold = 0.2f;
    /// Share of the excess moved per second.
    float slideRate = 10.0f;

    /// For a ground type, or for the loose material that it becomes when dug.
    bool Matches(int kind) const;
    /// What the ground model needs of it.
    GroundTypeProperties ToProperties() const;

    static void DescribeFields(FieldTable<GroundTypeLook>& fields);
};

} // namespace sitework
