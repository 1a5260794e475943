/// The frame rate in a corner of the screen, averaged over half a second of game time.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/math/rect.h"
#include "engine_api/objects/behaviour.h"

#include <optional>
#include <string>

namespace sitework {

class FrameRateCounter final : public Behaviour {
public:
    /// Seconds between two new figures.
    float updateInterval = 0.5f;
    /// Screen points.
    Rect labelRect{10, 10, 75, 25};
    /// The figure last shown.
    std::string text;

    /// One frame of `deltaTime` seconds at a time scale: a new text once the interval has run out.
    void Step(float deltaTime, float timeScale);

    static void DescribeFields(FieldTable<FrameRateCounter>& fields);

private:
    void Start() override;
    void Update() override;

    float accumulated = 0;
    int frames = 0;
    float timeLeft = 0;
    std::optional<GuiLayer> layer;
};

} // namespace sitework
