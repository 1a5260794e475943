/// Colours left on scene objects by whoever lays the scene out, and a box round the most detailed level of an object
/// that shows in levels of detail.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/behaviour.h"

namespace sitework {

class ColorMarkerA final : public Behaviour {
public:
    Color color = Color::White();
    static void DescribeFields(FieldTable<ColorMarkerA>& fields);
};

class ColorMarkerB final : public Behaviour {
public:
    Color color = Color::White();
    static void DescribeFields(FieldTable<ColorMarkerB>& fields);
};

class ColorMarkerC final : public Behaviour {
public:
    Color color = Color::White();
    static void DescribeFields(FieldTable<ColorMarkerC>& fields);
};

class LodBoundsGizmo {
public:
    /// A magenta wire box round the first renderer of the first level of the object's level-of-detail group. False,
    /// with a warning and nothing drawn, for an object without a group, a level or a renderer there.
    static bool Draw(const Component& component);
};

} // namespace sitework
