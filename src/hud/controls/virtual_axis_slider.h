/// A slider whose value is an axis value: the axis follows the slider on every change and drops back to 0 when the
/// finger lets go, as the slider springs back to its middle.
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "hud/controls/virtual_control.h"

#include <string>

namespace sitework {

class Slider;
class UIStateAnimator;

class VirtualAxisSlider : public VirtualControl, public IPointerUpHandler {
public:
    void Init() override;
    void Reset(bool clearInput) override;
    void SetActive(bool active) override;

    void OnPointerUp(PointerEventData& event) override;

    std::string axisName{kStandardAxisX};
    /// False for a slider whose negative travel is half as long as its positive one: negative values count double.
    bool symmetric = true;
    Ref<Slider> slider;
    Ref<UIStateAnimator> sliderAnimator;

    static void DescribeFields(FieldTable<VirtualAxisSlider>& fields);

private:
    void OnValueChanged(float value);
};

} // namespace sitework
