/// How a surface grips and bounces. Its identity also tells the game what kind of ground it is.
#pragma once

#include "engine_api/resources/asset.h"

namespace sitework {

template <class T>
class FieldTable;

/// Read from `.physic.yaml`. A contact takes the mean of its two surfaces.
class PhysicMaterial : public Asset {
public:
    static constexpr float kDefaultFriction = 0.6f;

    float friction = kDefaultFriction;
    float bounciness = 0.0f;

    static void DescribeFields(FieldTable<PhysicMaterial>& fields);
};

} // namespace sitework
