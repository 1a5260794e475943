/// The base of the components that own a canvas of their own (the popup root, the HUD root, the showroom): it finds
/// the canvas scaler of its object once and lets the interface root enlarge the canvas by a multiplier.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Canvas;
class CanvasScaler;

class ScaledCanvasBehaviour : public ManagedBehaviour {
public:
    /// Looked up once and kept while it lives.
    Ref<CanvasScaler> GetScaler();
    /// Logs an error when the object has no scaler.
    void SetScaleMultiplier(float multiplier);

    Ref<Canvas> canvas;

    static void DescribeFields(FieldTable<ScaledCanvasBehaviour>& fields);

private:
    Ref<CanvasScaler> scaler;
};

} // namespace sitework
