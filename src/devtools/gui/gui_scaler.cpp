// Scales the immediate-mode interface's skin to the screen each frame.
#include "devtools/gui/gui_scaler.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"

#include <cmath>
#include <limits>

namespace sitework {

namespace {

void SetFont(const std::shared_ptr<GuiStyle>& style, float measure, float factor) {
    if (style) {
        style->fontSize = std::floor(measure * factor);
    }
}

/// Our thumbs and bars have one fixed size across their run; `fixedWidth` is it.
void SetFixed(const std::shared_ptr<GuiStyle>& style, float size) {
    if (style) {
        style->fixedWidth = size;
    }
}

std::shared_ptr<GuiSkin> CopyOf(const GuiSkin& source) {
    auto copy = std::make_shared<GuiSkin>(source);
    for (std::shared_ptr<GuiStyle>* style :
         {&copy->label, &copy->box, &copy->button, &copy->toggle, &copy->textField, &copy->textArea, &copy->window,
          &copy->horizontalSlider, &copy->horizontalSliderThumb, &copy->verticalSlider, &copy->verticalSliderThumb,
          &copy->horizontalScrollbar, &copy->horizontalScrollbarThumb, &copy->verticalScrollbar,
          &copy->verticalScrollbarThumb, &copy->scrollView}) {
        if (*style) {
            *style = std::make_shared<GuiStyle>(**style);
        }
    }
    return copy;
}

} // namespace

void GuiScaler::Apply(GuiSkin& target, float width, float height) const {
    const float d = Measure(width, height);
    SetFont(target.box, d, boxFont);
    SetFont(target.button, d, buttonFont);
    SetFont(target.toggle, d, toggleFont);
    SetFont(target.label, d, labelFont);
    SetFont(target.textField, d, textFieldFont);
    SetFont(target.textArea, d, textAreaFont);
    SetFixed(target.horizontalSliderThumb, d * horizontalThumb.x);
    SetFixed(target.verticalSliderThumb, d * verticalThumb.y);
    SetFixed(target.verticalScrollbar, d * scrollbars.x);
    SetFixed(target.horizontalScrollbar, d * scrollbars.y);
}

void GuiScaler::Start() {
    // The skin lives in the interface's passes: it is put in before the first layer of a frame and the one before
    // it back after the last, so that the scaling reaches nothing once the scaler is gone.
    install.emplace(std::numeric_limits<int>::min(), [this] {
        if (!previous) {
            previous = std::make_shared<GuiSkin>(Gui::skin());
        }
        if (!skin) {
            skin = CopyOf(*previous);
            Update();
        }
        Gui::SetSkin(skin);
    });
    restore.emplace(std::numeric_limits<int>::max(), [this] { Gui::SetSkin(previous); });
}

void GuiScaler::Update() {
    if (skin) {
        Apply(*skin, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    }
}

void GuiScaler::DescribeFields(FieldTable<GuiScaler>& fields) {
    fields.Add("boxFont", &GuiScaler::boxFont);
    fields.Add("buttonFont", &GuiScaler::buttonFont);
    fields.Add("toggleFont", &GuiScaler::toggleFont);
    fields.Add("labelFont", &GuiScaler::labelFont);
    fields.Add("textFieldFont", &GuiScaler::textFieldFont);
    fields.Add("textAreaFont", &GuiScaler::textAreaFont);
    fields.Add("horizontalThumb", &GuiScaler::horizontalThumb);
    fields.Add("verticalThumb", &GuiScaler::verticalThumb);
    fields.Add("scrollbars", &GuiScaler::scrollbars);
}

SITEWORK_COMPONENT(GuiScaler);

} // namespace sitework
