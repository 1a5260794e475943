// Animates the preferred width and height of a layout element, so that a row or a panel grows and shrinks within its
// layout.
#include "ui/animation/ui_size_tween.h"

#include "engine_api/canvas/layout_element.h"
#include "engine_api/system/log.h"
#include "ui/animation/tweened_property_fields.h"

namespace sitework {

template <class Self>
auto UISizeTween::Properties(Self& self) {
    return std::tuple{Bind<&LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth>(self.width),
                      Bind<&LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight>(self.height)};
}

template class UIPropertiesTween<UISizeTween, LayoutElement, UITweenKind::Size>;

void UISizeTween::Init() {
    Capture();
    if (!AnimatesAny()) {
        Log::Warning(*target, "a size tween of {} animates neither width nor height", target->Describe());
    }
}

void UISizeTween::DescribeFields(FieldTable<UISizeTween>& fields) {
    fields.Inherit<UITween>();
    fields.Require("target", &UISizeTween::target);
    fields.Add("width", &UISizeTween::width);
    fields.Add("height", &UISizeTween::height);
}

} // namespace sitework
