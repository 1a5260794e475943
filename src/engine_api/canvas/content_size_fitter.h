/// Sizes its own rectangle to what its text, image or layout group asks for.
#pragma once

#include "engine_api/canvas/canvas_component.h"

namespace sitework {

enum class FitMode { Unconstrained, Min, Preferred };

class ContentSizeFitter : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<ContentSizeFitter>& fields);

    FitMode Fit(RectAxis axis) const { return axis == RectAxis::Horizontal ? horizontalFit : verticalFit; }
    void SetFit(RectAxis axis, FitMode mode);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace sitework
