/// A strip chart for telemetry: channels of numbers against time, drawn in software into a pixel canvas with grid
/// lines, a zero line for each channel, time labels and each channel's name and newest value. It pans, zooms and
/// follows the newest samples. It is the developer tools' own chart, apart from the truck's telemetry picture on the
/// HUD (`vehicle/telemetry`), which is why it has a namespace of its own.
#pragma once

#include "devtools/graph/pixel_canvas.h"
#include "engine_api/gui/gui.h"
#include "foundation/containers/time_series_buffer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sitework::devtools {

/// Where the chart lies on the screen, in points.
struct GraphFrame {
    int x = 10;
    int y = 10;
    int width = 1024;
    int height = 512;
    Color background = Color::Black();
    float opacity = 0.8f;
};

struct GraphGrid {
    enum class Mode { Both = 0, Vertical = 1, Horizontal = 2 };

    bool visible = true;
    Mode mode = Mode::Both;
    Vector2 step{1, 1};
    Color color; ///< Entry 9 of the game's palette times 0.3 when the chart sets none.
    int minimumSpacing = 1;

    bool IsVisible(const PixelCanvas& canvas) const;
};

class GraphChannel {
public:
    static constexpr std::string_view kDefaultFormat = "{:.2f}";

    GraphChannel(std::shared_ptr<TimeSeriesBuffer> buffer);

    std::string name;
    /// Where the channel's zero lies; a value is drawn at value times scale plus offset.
    float offset = 0;
    float scale = 1;
    Color color = Color::White();
    bool blend = false;
    bool riseFromOffset = false;
    bool dropToOffset = false;
    /// How many label lines above its zero line the labels sit.
    float labelLine = 1;
    std::string numberFormat{kDefaultFormat};

    /// To the sample being recorded.
    void AddSample(float value);
    /// At the buffer's cursor: not a number when missing.
    float GetValue() const;

private:
    std::shared_ptr<TimeSeriesBuffer> buffer;
    int channel;
};

class DataGraphView {
public:
    static constexpr std::string_view kGridLabelFormat = "{:.1f}";
    static constexpr std::string_view kPlaceholder = "-";

    /// Draws a segment of a channel: (channel, previous valid, current valid, previous value, previous time,
    /// current value, current time).
    using GraphSegmentHandler = std::function<void(GraphChannel&, bool, bool, float, float, float, float)>;

    DataGraphView(const GraphFrame& frame, float windowLength, float sampleInterval);

    float minimumViewWidth = 0.2f;
    float valueCeiling = 12;
    float valueFloor = -0.5f;
    int followMargin = 80;
    float horizontalPivot = 0.5f;
    float verticalPivot = 0.5f;
    bool autoRedraw = true;
    GraphGrid gridA;
    GraphGrid gridB;
    GraphGrid dotGrid;
    Color lineColor;
    int labelInset = 4;

    void SetViewRect(float x, float y, float width, float height);
    Rect GetViewRect() const { return canvas.GetWorldRect(); }
    void Pan(float dx, float dy);
    void ZoomX(float factor);
    void ZoomY(float factor);
    /// Closes the sample being recorded and keeps the newest in view.
    void FollowLatest();
    GraphChannel& AddChannel(std::string name, float r, float g, float b, float a, float offset);
    const std::vector<std::unique_ptr<GraphChannel>>& Channels() const { return channels; }
    int GetSampleCount() const { return buffer->GetCount(); }
    void ResetView();
    void ClearChannels();
    void SetFrame(const GraphFrame& frame);
    const GraphFrame& Frame() const { return frame; }
    bool IsDirty() const { return dirty; }

    void Redraw(bool force);
    /// From a layer's pass.
    void Draw();
    void DrawChannels(const GraphSegmentHandler& handler);
    void DrawLabel(const GuiStylePtr& style);
    void DrawTextAt(float x, float y, const std::string& text, const GuiStylePtr& style);
    void DrawColumnLabel(float column, float row, const std::string& text, const GuiStylePtr& style);
    static bool SpanContains(float a, float b, float c, float d);

    PixelCanvas& Canvas() { return canvas; }
    TimeSeriesBuffer& Buffer() { return *buffer; }
    /// The number of a channel formatted, or its format with the placeholder when it has none.
    static std::string FormatValue(const std::string& format, float value);

private:
    Rect ClampView(Rect view) const;
    void ApplyView(const Rect& view);
    void DrawSegment(GraphChannel& channel, bool previousValid, bool currentValid, float previousValue,
                     float previousTime, float currentValue, float currentTime);
    void DrawSampleDots(GraphChannel& channel, bool previousValid, bool currentValid, float previousValue,
                        float previousTime, float currentValue, float currentTime);

    std::shared_ptr<TimeSeriesBuffer> buffer;
    PixelCanvas canvas;
    GraphFrame frame;
    std::vector<std::unique_ptr<GraphChannel>> channels;
    float windowLength;
    float sampleInterval;
    bool dirty = true;
};

} // namespace sitework::devtools
