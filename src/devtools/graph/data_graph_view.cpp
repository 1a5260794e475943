// A strip chart for telemetry: channels of numbers against time, drawn in software into a pixel canvas with grid lines,
// a zero line for each channel, time labels and each channel's name and newest value.
#include "devtools/graph/data_graph_view.h"

#include "foundation/graphics/color_palette.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework::devtools {
namespace {

/// The entries of the game's palette that the chart's lines and marks take.
constexpr int kGridColour = 9;
constexpr int kMarkColour = 17;

// The format is read at run time, because a channel's format can be changed while the chart runs.
// A format that doesn't suit a float throws, and the value is then shown in the library's default
// form, so a bad format can't stop the drawing.
std::string Format(std::string_view format, float value) {
    try {
        return fmt::vformat(format, fmt::make_format_args(value));
    } catch (const fmt::format_error&) {
        return fmt::format("{}", value);
    }
}

} // namespace

// Both steps are tested whatever the grid's mode, so vertical lines also vanish when the y step
// gets too narrow. On a canvas 1024 pixels wide, a view of 30 units gives a step of 1 about 34
// pixels, enough for a minimum of 10; a view of 200 units gives it 5, and the grid is hidden.
bool GraphGrid::IsVisible(const PixelCanvas& canvas) const {
    return visible && canvas.WorldToPixelsX(step.x) >= minimumSpacing &&
           canvas.WorldToPixelsY(step.y) >= minimumSpacing;
}

// The pointer is moved into the member first, and the channel is then added through the member, as
// `samples` is empty by that time. This relies on `buffer` being declared before `channel` in the
// class.
GraphChannel::GraphChannel(std::shared_ptr<TimeSeriesBuffer> samples)
    : buffer(std::move(samples)), channel(buffer->AddFloatChannel()) {}

void GraphChannel::AddSample(float value) {
    buffer->SetFloat(channel, value);
}

float GraphChannel::GetValue() const {
    return buffer->GetFloat(channel);
}

// The view is the unit square until a view is set. Window and interval are kept because
// ClearChannels builds a new buffer from them.
DataGraphView::DataGraphView(const GraphFrame& givenFrame, float window, float interval)
    : buffer(std::make_shared<TimeSeriesBuffer>(window, interval)),
      canvas(givenFrame.width, givenFrame.height, 0, 0, 1, 1),
      frame(givenFrame),
      windowLength(window),
      sampleInterval(interval) {
    const Color grid = ColorPalette::At(kGridColour);
    const Color mark = ColorPalette::At(kMarkColour);
    lineColor = mark * 0.3f;
    gridA = {true, GraphGrid::Mode::Vertical, {1, 1}, grid * 0.2f, 10};
    gridB = {true, GraphGrid::Mode::Vertical, {10, 10}, grid * 0.4f, 1};
    // Steps of 0.1 that need 10 pixels each way show the dots from about 100 pixels per unit on,
    // so they appear when the chart is zoomed well in.
    dotGrid = {true, GraphGrid::Mode::Both, {0.1f, 0.1f}, mark * 0.2f, 10};
}

Rect DataGraphView::ClampView(Rect view) const {
    view.height = std::min(view.height, valueCeiling - valueFloor);
    view.y = std::max(view.y, valueFloor);
    view.y = std::min(view.y, valueCeiling - view.height);
    const float ts = static_cast<float>(buffer->GetFirstIndex()) * sampleInterval;
    const float te = static_cast<float>(buffer->GetLastIndex()) * sampleInterval;
    view.width = std::max(view.width, minimumViewWidth);
    // The view may be as wide as the recorded span plus 2, but at least 30 is allowed: 10 units of
    // samples permit 30, and 60 permit 62.
    view.width = std::min(view.width, std::max(te - ts + 2, 30.0f));
    // These margins are measured at the canvas's present scale, as the new rectangle isn't applied
    // yet.
    const float p20 = canvas.PixelsToWorldX(20);
    const float p100 = canvas.PixelsToWorldX(100);
    // The left edge may go 20 pixels before the oldest sample and must leave 100 pixels of samples
    // in view. At 10 pixels per unit with samples from 0 to 50, x runs from -2 to 40. The
    // right-hand limit is applied last and wins where the two conflict; it doesn't fall below 0.
    view.x = std::max(view.x, ts - p20);
    view.x = std::min(view.x, std::max(0.0f, te - p100));
    return view;
}

// Takes the rectangle as it is, so callers pass it through ClampView first. The picture isn't
// redrawn here but marked as out of date.
void DataGraphView::ApplyView(const Rect& view) {
    canvas.SetWorldRect(view.x, view.y, view.width, view.height);
    dirty = true;
}

void DataGraphView::SetViewRect(float x, float y, float width, float height) {
    ApplyView(ClampView({x, y, width, height}));
}

// The distances are fractions of the view: with a width of 30, a dx of 0.1 moves it by 3.
void DataGraphView::Pan(float dx, float dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    Rect view = GetViewRect();
    view.x += view.width * dx;
    view.y += view.height * dy;
    ApplyView(ClampView(view));
}

// A positive factor narrows the view and a negative one widens it, about the pivot. With x at 10,
// a width of 20 and the pivot at 0.5, a factor of 0.5 gives d = 10 and a view from 15 to 25; a
// factor of -0.5 gives 5 to 35. Clamping afterwards may shift the result off the pivot.
void DataGraphView::ZoomX(float factor) {
    if (factor == 0) {
        return;
    }
    Rect view = GetViewRect();
    const float d = view.width * factor;
    const float left = view.x + d * horizontalPivot;
    const float right = view.XMax() - d * (1 - horizontalPivot);
    ApplyView(ClampView({left, view.y, right - left, view.height}));
}

// As ZoomX, with the vertical pivot measured from the bottom of the view.
void DataGraphView::ZoomY(float factor) {
    if (factor == 0) {
        return;
    }
    Rect view = GetViewRect();
    const float d = view.height * factor;
    const float bottom = view.y + d * verticalPivot;
    const float top = view.YMax() - d * (1 - verticalPivot);
    ApplyView(ClampView({view.x, bottom, view.width, top - bottom}));
}

void DataGraphView::FollowLatest() {
    buffer->Advance();
    const float t = static_cast<float>(buffer->GetCount()) * sampleInterval;
    const float margin = canvas.PixelsToWorldX(static_cast<float>(followMargin));
    Rect view = GetViewRect();
    // Scrolls just far enough to keep the newest time `followMargin` pixels from the right edge,
    // and doesn't scroll back. With a view from 0 to 30 and a margin worth 2.5 units, a time of 28
    // moves x to 0.5. The rectangle goes straight to the canvas without ClampView.
    if (t > view.XMax() - margin) {
        view.x += t - (view.XMax() - margin);
        canvas.SetWorldRect(view.x, view.y, view.width, view.height);
    }
    // The new sample needs drawing even when the view stays where it was.
    dirty = true;
}

// Each channel is allocated on its own, so the returned reference stays good while the list grows.
// It ends with ClearChannels.
GraphChannel& DataGraphView::AddChannel(std::string name, float r, float g, float b, float a, float offset) {
    auto channel = std::make_unique<GraphChannel>(buffer);
    channel->name = std::move(name);
    channel->color = {r, g, b, a};
    channel->offset = offset;
    channels.push_back(std::move(channel));
    return *channels.back();
}

void DataGraphView::ResetView() {
    // The samples go first, because ClampView reads the buffer's first and last index. The
    // channels themselves stay, as do the view's width and height.
    buffer->Clear();
    Rect view = GetViewRect();
    view.x = 0;
    ApplyView(ClampView(view));
}

void DataGraphView::ClearChannels() {
    channels.clear();
    // A new buffer is made because each channel added its own column to the old one. References
    // got from Buffer() or AddChannel before this must not be used afterwards.
    buffer = std::make_shared<TimeSeriesBuffer>(windowLength, sampleInterval);
    dirty = true;
}

void DataGraphView::SetFrame(const GraphFrame& givenFrame) {
    frame = givenFrame;
    // With the size unchanged, a new position counts from the next Draw, and a new background or
    // opacity from the next Redraw that draws.
    if (canvas.Width() == frame.width && canvas.Height() == frame.height) {
        return;
    }
    // The view is read before the canvas is replaced and handed to the new one, so the same data
    // stays in sight and the pixels per unit change. The new canvas is blank, hence the forced
    // redraw.
    const Rect view = GetViewRect();
    canvas.Destroy();
    canvas = PixelCanvas(frame.width, frame.height, view.x, view.y, view.width, view.height);
    Redraw(true);
}

// Paints from back to front: background, dots, grids, time zero, the channels' zero lines, then
// the curves. The pixels change in memory; the texture follows when the canvas is next shown.
void DataGraphView::Redraw(bool force) {
    if (!dirty && !force) {
        return;
    }
    canvas.SetColor(frame.background);
    canvas.SetOpacity(frame.opacity);
    canvas.SetBlend(false);
    canvas.Clear();
    if (dotGrid.IsVisible(canvas)) {
        canvas.SetColor(dotGrid.color);
        canvas.DrawDotGrid(dotGrid.step.x, dotGrid.step.y);
    }
    // gridB comes second, so its stronger lines cover those of gridA where the two coincide.
    for (const GraphGrid* grid : {&gridA, &gridB}) {
        if (!grid->IsVisible(canvas)) {
            continue;
        }
        canvas.SetColor(grid->color);
        switch (grid->mode) {
        case GraphGrid::Mode::Both: canvas.DrawGrid(grid->step.x, grid->step.y); break;
        case GraphGrid::Mode::Vertical: canvas.DrawVerticalGrid(grid->step.x); break;
        case GraphGrid::Mode::Horizontal: canvas.DrawHorizontalGrid(grid->step.y); break;
        }
    }
    canvas.SetColor(Color::White());
    canvas.DrawVerticalLine(0);
    canvas.SetColor(lineColor);
    for (const auto& channel : channels) {
        canvas.DrawHorizontalLine(channel->offset);
    }
    DrawChannels([this](GraphChannel& c, bool pv, bool cv, float p, float pt, float v, float t) {
        DrawSegment(c, pv, cv, p, pt, v, t);
    });
    // Dots are a second pass over the channels, so they lie on top of all the curves. When samples
    // are this far apart, DrawChannels doesn't group them, and each one in range gets its dot.
    if (canvas.WorldToPixelsX(sampleInterval) > 5) {
        DrawChannels([this](GraphChannel& c, bool pv, bool cv, float p, float pt, float v, float t) {
            DrawSampleDots(c, pv, cv, p, pt, v, t);
        });
    }
    dirty = false;
}

// Walks each channel's samples in view and hands the handler one segment at a time, already scaled
// and offset. It moves the buffer's shared cursor, so code that reads a value afterwards must
// place the cursor itself.
void DataGraphView::DrawChannels(const GraphSegmentHandler& handler) {
    const Rect view = GetViewRect();
    const auto [rangeFirst, rangeCount] = buffer->GetIndexRange(view.x, view.XMax());
    // Whole samples per pixel: 0.09 units per pixel at an interval of 0.02 gives 4.5, so k is 4.
    const int k = static_cast<int>(std::floor(canvas.PixelsToWorldX(1) / sampleInterval));
    for (const auto& owned : channels) {
        GraphChannel& channel = *owned;
        canvas.SetColor(channel.color);
        canvas.SetBlend(channel.blend);
        if (rangeCount < 2) {
            continue;
        }
        // The channels share one cursor, so it goes back to the start of the range for each of
        // them.
        buffer->SetCursor(rangeFirst);
        const auto point = [&] {
            // A missing sample is NaN and stays NaN through the arithmetic, so it can still be
            // told apart afterwards.
            const float raw = channel.GetValue();
            return raw * channel.scale + channel.offset;
        };
        float previous = point();
        bool previousValid = !std::isnan(previous);
        float previousTime = static_cast<float>(rangeFirst) * sampleInterval;
        if (k < 2) {
            for (int i = 1; i < rangeCount; ++i) {
                buffer->Next();
                const float value = point();
                const bool valid = !std::isnan(value);
                const float time = static_cast<float>(rangeFirst + i) * sampleInterval;
                handler(channel, previousValid, valid, previous, previousTime, value, time);
                previous = value;
                previousValid = valid;
                previousTime = time;
            }
            continue;
        }
        // With two or more samples to a pixel, each group of k is reduced to one value, so the
        // number of segments follows the canvas's width and not the number of samples.
        bool groupValid = false;
        float groupValue = 0;
        float deviation = 0;
        for (int i = 1; i < rangeCount; ++i) {
            buffer->Next();
            const int index = rangeFirst + i;
            const float value = point();
            if (!std::isnan(value)) {
                if (!groupValid) {
                    groupValid = true;
                    groupValue = value;
                    deviation = 0;
                } else if (std::abs(value - previous) > deviation) {
                    deviation = std::abs(value - previous);
                    groupValue = value;
                }
            }
            // Groups end at multiples of k in the buffer's own numbering, so they hold the same
            // samples while the view scrolls and the curve doesn't flicker. With k = 4 and a range
            // starting at 10, they end at 12, 16 and 20. The last sample closes its group early,
            // so that the curve reaches the end of the range.
            if (index % k == 0 || i == rangeCount - 1) {
                // The point takes the time of the sample that closes the group, which is less than
                // a pixel from the one chosen.
                const float time = static_cast<float>(index) * sampleInterval;
                handler(channel, previousValid, groupValid, previous, previousTime, groupValue, time);
                // After a group without valid samples this is still an older value; the flag set
                // next tells the handler to ignore it.
                previous = groupValue;
                previousValid = groupValid;
                previousTime = time;
                groupValid = false;
                deviation = 0;
            }
        }
    }
    canvas.SetBlend(false);
}

// Two valid ends are joined. Where samples stop or start, the curve falls to or rises from the
// channel's zero line if the channel asks for it; otherwise a gap is left. With an offset of 2, a
// dropping curve ends at height 2 at the first missing sample's time.
void DataGraphView::DrawSegment(GraphChannel& channel, bool previousValid, bool currentValid, float previousValue,
                                float previousTime, float currentValue, float currentTime) {
    if (previousValid && currentValid) {
        canvas.DrawLine(previousTime, previousValue, currentTime, currentValue);
    } else if (previousValid && channel.dropToOffset) {
        canvas.DrawLine(previousTime, previousValue, currentTime, channel.offset);
    } else if (currentValid && channel.riseFromOffset) {
        canvas.DrawLine(previousTime, channel.offset, currentTime, currentValue);
    }
}

void DataGraphView::DrawSampleDots(GraphChannel&, bool previousValid, bool currentValid, float previousValue,
                                   float previousTime, float currentValue, float currentTime) {
    if (previousValid) {
        // Needed for the first sample in range, which is never the current end of a segment.
        canvas.DrawDot(previousTime, previousValue);
    }
    if (currentValid) {
        canvas.DrawDot(currentTime, currentValue);
    }
}

// With autoRedraw off, the last picture is shown until someone calls Redraw.
void DataGraphView::Draw() {
    if (autoRedraw) {
        Redraw(false);
    }
    canvas.DrawToScreen(static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.width),
                        static_cast<float>(frame.height));
}

std::string DataGraphView::FormatValue(const std::string& format, float value) {
    if (!std::isnan(value)) {
        return Format(format, value);
    }
    std::string shown = format;
    std::replace(shown.begin(), shown.end(), kGridLabelFormat.front(), kPlaceholder.front());
    return shown;
}

void DataGraphView::DrawLabel(const GuiStylePtr& given) {
    const GuiStylePtr style = given ? given : Gui::skin().label;
    const Color c = style->normal.textColor;
    const TextAnchor alignment = style->alignment;
    // The style is shared, possibly with the whole skin, so its colour and alignment are changed
    // in place here and put back at the end. A return added in between would leave them changed.
    style->normal.textColor = c * 0.9f;
    style->alignment = TextAnchor::TopLeft;
    const float fontSize = style->fontSize;
    // Counted down from the frame's top: a height of 512, an inset of 4 and a font size of 12 give
    // 492.
    const float row = static_cast<float>(frame.height - labelInset) - fontSize - 4;
    const auto label = [&](float time, bool inset) {
        DrawColumnLabel(static_cast<float>(canvas.WorldToPixelX(time) + (inset ? labelInset : 0)), row,
                        Format(kGridLabelFormat, time), style);
    };
    // Labels need more than 40 pixels between lines. When gridB's lines are closer, every tenth
    // one is labelled: with a step of 10, that is each 100.
    if (canvas.WorldToPixelsX(gridB.step.x) > 40) {
        canvas.ForEachGridX([&](float t) { label(t, true); }, gridB.step.x, 0);
    } else {
        canvas.ForEachGridX([&](float t) { label(t, false); }, gridB.step.x * 10, 0);
    }
    if (canvas.WorldToPixelsX(gridA.step.x) > 40) {
        canvas.ForEachGridX([&](float t) { label(t, true); }, gridA.step.x, 0);
    }
    // Drawing the curves left the cursor elsewhere; GetValue below has to read the newest sample.
    buffer->CursorToLast();
    for (const auto& channel : channels) {
        const int r = canvas.WorldToPixelY(channel->offset);
        // r counts up from the bottom edge. It must be above 0, because DrawTextAt measures a
        // negative y from the bottom and would take 0 as the top.
        if (r <= 0 || static_cast<float>(r) >= static_cast<float>(frame.height) - fontSize - 2) {
            continue;
        }
        style->normal.textColor = Color::Lerp(channel->color, c, 0.5f);
        // With r at 100, a font size of 10 and one label line, y is -116, so the text starts 116
        // points above the bottom edge.
        const float y = static_cast<float>(-r) - std::floor(channel->labelLine * fontSize * 1.6f);
        style->alignment = TextAnchor::TopLeft;
        DrawTextAt(static_cast<float>(labelInset), y, channel->name, style);
        style->alignment = TextAnchor::TopRight;
        DrawTextAt(static_cast<float>(labelInset), y, FormatValue(channel->numberFormat, channel->GetValue()), style);
    }
    style->normal.textColor = c;
    style->alignment = alignment;
}

// Negative coordinates count from the right or bottom edge. In a frame at y = 10 with a height of
// 512, a y of -116 gives 406. The rectangle reaches to the inset at the far edges, which is what
// lets right-aligned text sit at the right.
void DataGraphView::DrawTextAt(float x, float y, const std::string& text, const GuiStylePtr& style) {
    float left = static_cast<float>(frame.x) + x;
    if (x < 0) {
        left += static_cast<float>(frame.width);
    }
    float top = static_cast<float>(frame.y) + y;
    if (y < 0) {
        top += static_cast<float>(frame.height);
    }
    const float right = static_cast<float>(frame.x + frame.width - labelInset);
    const float bottom = static_cast<float>(frame.y + frame.height - labelInset);
    Gui::Label({left, top, right - left, bottom - top}, GuiContent(text), style);
}

void DataGraphView::DrawColumnLabel(float column, float row, const std::string& text, const GuiStylePtr& style) {
    // The grid walk can start at a line left of the view, whose label is dropped here, as is one
    // starting in the last 30 points.
    if (column < 0 || column > static_cast<float>(frame.width - 30)) {
        return;
    }
    // The label is drawn from its corner and runs over its small rectangle, as the engine's labels allow.
    Gui::Label({static_cast<float>(frame.x) + column, static_cast<float>(frame.y) + row, 60, style->fontSize * 1.4f},
               GuiContent(text), style);
}

// Whether c and d both lie between a and b, given in either order, ends included: (5, 1, 2, 5) is
// true.
bool DataGraphView::SpanContains(float a, float b, float c, float d) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return c >= lo && c <= hi && d >= lo && d <= hi;
}

} // namespace sitework::devtools
