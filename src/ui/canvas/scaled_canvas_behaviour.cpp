// The base of the components that own a canvas of their own (the popup root, the HUD root, the showroom): it finds the
// canvas scaler of its object once and lets the interface root enlarge the canvas by a multiplier.
#include "ui/canvas/scaled_canvas_behaviour.h"

#include "engine_api/canvas/canvas.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ui/canvas/canvas_scaler.h"

namespace sitework {

Ref<CanvasScaler> ScaledCanvasBehaviour::GetScaler() {
    if (!scaler) {
        scaler = GetComponent<CanvasScaler>();
    }
    return scaler;
}

void ScaledCanvasBehaviour::SetScaleMultiplier(float multiplier) {
    if (const Ref<CanvasScaler> found = GetScaler()) {
        found->scaleMultiplier = multiplier;
    } else {
        Log::Error(*this, "{} has no canvas scaler to enlarge", Describe());
    }
}

void ScaledCanvasBehaviour::DescribeFields(FieldTable<ScaledCanvasBehaviour>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("canvas", &ScaledCanvasBehaviour::canvas);
}

} // namespace sitework
