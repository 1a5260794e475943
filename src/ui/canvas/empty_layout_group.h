/// A layout group that takes part in the layout but places and asks for nothing, so that an object counts as a
/// group while its children keep their own placement.
#pragma once

#include "engine_api/canvas/layout_group.h"

namespace sitework {

class EmptyLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldTable<EmptyLayoutGroup>& fields);

protected:
    LayoutSizes CalculateLayoutInput(RectAxis, std::span<const Child>) const override { return {}; }
    void SetLayout(RectAxis, std::span<const Child>) override {}
};

} // namespace sitework
