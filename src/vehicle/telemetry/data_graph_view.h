/// A plot of sampled channels over time, drawn into a picture: the graph keeps a clock that advances by one sample
/// step each time the channels are sampled, a window of history, a value range, and the rectangle of time and value
/// that the picture shows, which can follow the newest samples.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/rect.h"
#include "vehicle/telemetry/graph_channel.h"

#include <memory>
#include <string>
#include <vector>

namespace sitework {

class Texture2D;

class DataGraphView {
public:
    /// Seconds of samples kept, and of one sample step.
    DataGraphView(float historySeconds, float sampleStep);

    /// Bounds of the values that the view may show.
    float maxValue = 1.0f;
    float minValue = 0.0f;

    GraphChannel& AddChannel(std::string name, const Color& color, float labelLevel);
    void ClearChannels() { channels.clear(); }
    std::vector<std::unique_ptr<GraphChannel>>& GetChannels() { return channels; }
    /// Every channel's samples go, the clock returns to 0 and the view to the start.
    void Clear();

    /// The shown window: from time x and value y, w seconds wide and h values high.
    void SetViewRect(float x, float y, float w, float h) { view = Rect{x, y, w, h}; }
    const Rect& GetViewRect() const { return view; }

    /// The clock of the samples now added: `AddSample` on a channel stamps them with it.
    float Now() const { return clock; }
    /// Ends a sampling step: the clock advances one step and samples past the history are dropped.
    void EndStep();
    /// Moves the window by shares of its own width and height.
    void Pan(float dx, float dy);
    /// Narrows the window about its centre by the factor e^amount (a negative amount widens it), along time or
    /// along the values; never narrower than one sample step or a hundredth of a value.
    void ZoomX(float amount);
    void ZoomY(float amount);
    /// Moves the window so that its right edge is at the newest sample, once the history is wider than it.
    void FollowLatest();

    /// Draws the window into the picture: the background, the value zero line, each channel's level line and its
    /// samples as a line. Points outside the range of values are clipped to it.
    void Draw(Texture2D& picture) const;
    /// The picture's row and column of a time and value; either may lie outside it.
    static float ToColumn(const Rect& view, int width, float time);
    static float ToRow(const Rect& view, int height, float value);

    static constexpr Color kBackground{0.08f, 0.09f, 0.1f, 0.85f};
    static constexpr Color kZeroLine{0.45f, 0.45f, 0.45f, 1.0f};
    static constexpr float kLevelLineAlpha = 0.35f;
    static constexpr float kMinimumHeight = 0.01f;

private:
    std::vector<std::unique_ptr<GraphChannel>> channels;
    Rect view{0, 0, 30, 10};
    float historySeconds;
    float sampleStep;
    float clock = 0.0f;
};

} // namespace sitework
