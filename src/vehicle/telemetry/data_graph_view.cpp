// A plot of sampled channels over time, drawn into a picture: the graph keeps a clock that advances by one sample step
// each time the channels are sampled, a window of history, a value range, and the rectangle of time and value that the
// picture shows, which can follow the newest samples.
#include "vehicle/telemetry/data_graph_view.h"

#include "engine_api/rendering/texture2d.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// A line of one-pixel width between two points of the picture, clipped to it.
void DrawLine(Texture2D& picture, float x0, float y0, float x1, float y1, const Color& color) {
    const int width = picture.Width();
    const int height = picture.Height();
    // The longer axis sets the number of steps, so neighbouring points are at most one pixel apart
    // and the line has no gaps: from (0, 0) to (10, 4) it takes 10 steps and sets 11 pixels. The
    // floor of 1 keeps the division below defined when both ends coincide.
    const float steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1.0f});
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
        const float t = static_cast<float>(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        if (x >= 0 && x < width && y >= 0 && y < height) {
            picture.SetPixel(x, y, color);
        }
    }
}

} // namespace

DataGraphView::DataGraphView(float historySeconds, float sampleStep)
    : historySeconds(historySeconds), sampleStep(sampleStep) {}

// Each channel has its own allocation, so the returned reference stays valid while further
// channels are added. It ends with `ClearChannels`, after which the pointers that a page keeps
// must not be used.
GraphChannel& DataGraphView::AddChannel(std::string name, const Color& color, float labelLevel) {
    auto& channel = channels.emplace_back(std::make_unique<GraphChannel>());
    channel->name = std::move(name);
    channel->color = color;
    channel->labelLevel = labelLevel;
    return *channel;
}

// The channels themselves stay, so pointers to them remain valid. Samples and clock go back
// together because `DropBefore` relies on times that rise from front to back. The window keeps its
// size and its value position.
void DataGraphView::Clear() {
    for (const auto& channel : channels) {
        channel->ClearSamples();
    }
    clock = 0.0f;
    view.x = 0.0f;
}

// Must follow the sampling of all channels, so that the samples of one step share one time. Until
// the clock passes the history the limit is negative and nothing is dropped; with 60 s of history
// and the clock at 70, samples before 10 go.
void DataGraphView::EndStep() {
    clock += sampleStep;
    for (const auto& channel : channels) {
        channel->DropBefore(clock - historySeconds);
    }
}

void DataGraphView::FollowLatest() {
    view.x = std::max(0.0f, clock - view.width);
}

void DataGraphView::Pan(float dx, float dy) {
    view.x = std::max(0.0f, view.x + dx * view.width);
    view.y += dy * view.height;
}

void DataGraphView::ZoomX(float amount) {
    // The clamp needs a sample step no longer than the history.
    const float width = std::clamp(view.width * std::exp(-amount), sampleStep, historySeconds);
    // Half of the width lost goes to the left edge, which keeps the centre: from x 10 and width 30
    // to width 20, x becomes 15 and the centre stays at 25. When widening near the start, the
    // limit at 0 moves the centre to the right instead.
    view.x = std::max(0.0f, view.x + (view.width - width) * 0.5f);
    view.width = width;
}

void DataGraphView::ZoomY(float amount) {
    const float height = std::max(view.height * std::exp(-amount), kMinimumHeight);
    view.y += (view.height - height) * 0.5f;
    view.height = height;
}

float DataGraphView::ToColumn(const Rect& view, int width, float time) {
    // The window's right edge falls on the last column, hence `width - 1`: in a picture 301 wide,
    // the middle of the window is column 150.
    return view.width > 0.0f ? (time - view.x) / view.width * static_cast<float>(width - 1) : 0.0f;
}

float DataGraphView::ToRow(const Rect& view, int height, float value) {
    return view.height > 0.0f ? (value - view.y) / view.height * static_cast<float>(height - 1) : 0.0f;
}

void DataGraphView::Draw(Texture2D& picture) const {
    const int width = picture.Width();
    const int height = picture.Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.SetPixel(x, y, kBackground);
        }
    }
    const float zero = ToRow(view, height, 0.0f);
    DrawLine(picture, 0.0f, zero, static_cast<float>(width - 1), zero, kZeroLine);
    const auto clamp = [this](float value) { return std::clamp(value, minValue, maxValue); };
    for (const auto& channel : channels) {
        Color level = channel->color;
        level.a = kLevelLineAlpha;
        const float row = ToRow(view, height, clamp(channel->labelLevel));
        DrawLine(picture, 0.0f, row, static_cast<float>(width - 1), row, level);
        // A line needs two samples, so a lone one draws nothing. Steps in which a channel took no
        // sample are bridged by a straight line.
        const GraphChannel::Sample* previous = nullptr;
        for (const GraphChannel::Sample& sample : channel->GetSamples()) {
            if (previous) {
                DrawLine(picture, ToColumn(view, width, previous->time),
                         ToRow(view, height, clamp(previous->value * channel->scale)),
                         ToColumn(view, width, sample.time), ToRow(view, height, clamp(sample.value * channel->scale)),
                         channel->color);
            }
            previous = &sample;
        }
    }
    picture.Apply();
}

} // namespace sitework
