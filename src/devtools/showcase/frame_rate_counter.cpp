// The frame rate in a corner of the screen, averaged over half a second of game time.
#include "devtools/showcase/frame_rate_counter.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <fmt/format.h>

namespace sitework {

namespace {
/// Over the scene's own overlays.
constexpr int kCounterDepth = 910;
} // namespace

void FrameRateCounter::Step(float deltaTime, float timeScale) {
    if (deltaTime <= 0) {
        return;
    }
    timeLeft -= deltaTime;
    accumulated += timeScale / deltaTime;
    ++frames;
    if (timeLeft <= 0) {
        text = fmt::format("{:.0f} FPS", accumulated / static_cast<float>(frames));
        timeLeft = updateInterval;
        accumulated = 0;
        frames = 0;
    }
}

void FrameRateCounter::Start() {
    timeLeft = updateInterval;
    layer.emplace(kCounterDepth, [this] { Gui::Label(labelRect, GuiContent(text), Gui::skin().label); });
}

void FrameRateCounter::Update() {
    Step(Time::DeltaTime(), Time::TimeScale());
}

void FrameRateCounter::DescribeFields(FieldTable<FrameRateCounter>& fields) {
    fields.Add("updateInterval", &FrameRateCounter::updateInterval);
    fields.Add("labelRect", &FrameRateCounter::labelRect);
}

SITEWORK_COMPONENT(FrameRateCounter);

} // namespace sitework
