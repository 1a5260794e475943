/// Scales the immediate-mode interface's skin to the screen each frame: fonts and the thumbs and scrollbars grow with
/// the sum of the screen's sides, so the developer's windows read the same on a small and a large screen.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/behaviour.h"

#include <memory>
#include <optional>

namespace sitework {

class GuiScaler final : public Behaviour {
public:
    /// Scaled each frame and drawn with by every layer while the scaler lives; a copy of the skin in use when none
    /// is given.
    std::shared_ptr<GuiSkin> skin;
    float boxFont = 0.1f;
    float buttonFont = 0.1f;
    float toggleFont = 0.1f;
    float labelFont = 0.1f;
    float textFieldFont = 0.1f;
    float textAreaFont = 0.1f;
    /// Width and height of the horizontal and the vertical slider's thumb.
    Vector2 horizontalThumb{0.2f, 0.2f};
    Vector2 verticalThumb{0.2f, 0.2f};
    /// The vertical scrollbar's width and the horizontal scrollbar's height.
    Vector2 scrollbars{0.2f, 0.2f};

    /// The screen's measure that every factor multiplies: a tenth of the sum of its sides.
    static float Measure(float width, float height) { return (width + height) * 0.1f; }
    /// Sets the skin's sizes for a screen of that many pixels.
    void Apply(GuiSkin& target, float width, float height) const;

    static void DescribeFields(FieldTable<GuiScaler>& fields);

private:
    void Start() override;
    void Update() override;

    std::shared_ptr<GuiSkin> previous;
    std::optional<GuiLayer> install;
    std::optional<GuiLayer> restore;
};

} // namespace sitework
