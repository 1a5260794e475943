// A drawing surface in memory, drawn into pixel by pixel in the units of the data plotted and copied into a texture
// when it is shown: lines with dotted or dashed patterns, grids, dots, crosses, circles and ellipses, filled rectangles
// and plots of functions.
#include "devtools/graph/pixel_canvas.h"

#include "engine_api/gui/gui.h"
#include "engine_api/rendering/texture2d.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// Out-of-range values are clamped and the fraction is cut off, so 0.5 gives 127.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

} // namespace

PixelCanvas::PixelCanvas(int canvasWidth, int canvasHeight, float worldX, float worldY, float worldWidth,
                         float worldHeight) {
    // The size must be known first, because SetWorldRect divides it by the world's extent to get
    // the scales.
    CreateTexture(canvasWidth, canvasHeight);
    SetWorldRect(worldX, worldY, worldWidth, worldHeight);
    UpdateColor();
}

void PixelCanvas::CreateTexture(int canvasWidth, int canvasHeight) {
    width = std::max(canvasWidth, 1);
    height = std::max(canvasHeight, 1);
    texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false);
    buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
    // A backup of the old size must not survive, or RestoreBuffer would bring back a buffer that
    // no longer fits width and height.
    backup.reset();
    changed = true;
}

// The picture is lost, but the world rectangle stays; setting it again works out scales and clip
// limits for the new size.
void PixelCanvas::Resize(int canvasWidth, int canvasHeight) {
    Destroy();
    CreateTexture(canvasWidth, canvasHeight);
    SetWorldRect(world.x, world.y, world.width, world.height);
}

// Just the texture is released. The pixels stay and can still be drawn into, while Apply and
// DrawToScreen do nothing without a texture.
void PixelCanvas::Destroy() {
    texture.reset();
}

const std::shared_ptr<Texture2D>& PixelCanvas::GetTexture() {
    Apply();
    return texture;
}

// Neither extent may be zero, as both are divisors. A width of 1200 pixels over 10 units gives 120
// pixels per unit. Pixels already drawn stay as they are, and any clip set earlier is dropped for
// the full canvas.
void PixelCanvas::SetWorldRect(float x, float y, float worldWidth, float worldHeight) {
    world = {x, y, worldWidth, worldHeight};
    scaleX = static_cast<float>(width) / worldWidth;
    scaleY = static_cast<float>(height) / worldHeight;
    clip = world;
    clipColumn = 0;
    clipColumnEnd = width;
    clipRow = 0;
    clipRowEnd = height;
}

// The clip is kept twice: in world units for LineTo and in pixels for spans and single pixels. The
// pixel ends are exclusive. A rectangle outside the world leaves an empty range, and nothing is
// drawn.
void PixelCanvas::SetClipRect(float x, float y, float clipWidth, float clipHeight) {
    const float x0 = std::max(x, world.x);
    const float y0 = std::max(y, world.y);
    const float x1 = std::min(x + clipWidth, world.XMax());
    const float y1 = std::min(y + clipHeight, world.YMax());
    clip = {x0, y0, x1 - x0, y1 - y0};
    clipColumn = std::max(WorldToPixelX(x0), 0);
    clipColumnEnd = std::min(WorldToPixelX(x1), width);
    clipRow = std::max(WorldToPixelY(y0), 0);
    clipRowEnd = std::min(WorldToPixelY(y1), height);
}

int PixelCanvas::WorldToPixelX(float x) const {
    return RoundEven((x - world.x) * scaleX);
}

int PixelCanvas::WorldToPixelY(float y) const {
    return RoundEven((y - world.y) * scaleY);
}

// For lengths, so the world's origin is left out, unlike in WorldToPixelX.
int PixelCanvas::WorldToPixelsX(float w) const {
    return RoundEven(scaleX * w);
}

int PixelCanvas::WorldToPixelsY(float h) const {
    return RoundEven(scaleY * h);
}

void PixelCanvas::SetColor(float r, float g, float b, float a) {
    color = {r, g, b, a};
    UpdateColor();
}

void PixelCanvas::SetOpacity(float value) {
    opacity = value;
    UpdateColor();
}

void PixelCanvas::SetBlend(bool on) {
    blend = on;
    UpdateColor();
}

// The alpha byte comes from the opacity, while the colour's own alpha is the weight of new over
// old and counts when blending is on.
void PixelCanvas::UpdateColor() {
    packed = Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(opacity));
    sourceWeight = color.a;
    destinationWeight = 1 - color.a;
}

// Each call in a patterned mode counts one pixel, so it must be asked once per step even if the
// pixel ends up clipped. A dot spacing of 3 draws pixels 0, 3 and 6, and a spacing of 0 draws the
// first alone. A dash length of 4 draws 0 to 3 and skips 4 to 7.
bool PixelCanvas::DashAllows() {
    switch (dashMode) {
    case DashMode::Dotted: {
        const int old = dashCounter++;
        return dotSpacing == 0 ? old == 0 : old % dotSpacing == 0;
    }
    case DashMode::Dashed: {
        const int old = dashCounter++;
        return dashLength > 0 && old % (2 * dashLength) < dashLength;
    }
    default: return true;
    }
}

// Has no bounds check: callers clip first. When blending, an old 100 and a new 200 at a weight of
// 0.25 give 125. The alpha byte is replaced, not mixed.
void PixelCanvas::Write(std::size_t index) {
    if (!blend) {
        buffer[index] = packed;
        return;
    }
    Color32& old = buffer[index];
    const auto mix = [&](std::uint8_t previous, std::uint8_t added) {
        return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(previous) * destinationWeight +
                                                          static_cast<float>(added) * sourceWeight) &
                                         0xFF);
    };
    old = Color32(mix(old.r, packed.r), mix(old.g, packed.g), mix(old.b, packed.b), packed.a);
}

void PixelCanvas::SetPixel(int column, int row) {
    if (column >= clipColumn && column < clipColumnEnd && row >= clipRow && row < clipRowEnd) {
        Write(Index(column, row));
    }
}

// The ends may come in either order and the higher one is left out: 2 to 5 draws 2, 3 and 4, and
// equal ends draw nothing. The pattern starts counting at the clipped start.
void PixelCanvas::HorizontalSpan(int c0, int c1, int row) {
    if (row < clipRow || row >= clipRowEnd) {
        return;
    }
    const int from = std::max(std::min(c0, c1), clipColumn);
    const int to = std::min(std::max(c0, c1), clipColumnEnd);
    for (int c = from; c < to; ++c) {
        if (DashAllows()) {
            Write(Index(c, row));
        }
    }
}

void PixelCanvas::VerticalSpan(int column, int r0, int r1) {
    if (column < clipColumn || column >= clipColumnEnd) {
        return;
    }
    const int from = std::max(std::min(r0, r1), clipRow);
    const int to = std::min(std::max(r0, r1), clipRowEnd);
    for (int r = from; r < to; ++r) {
        if (DashAllows()) {
            Write(Index(column, r));
        }
    }
}

// Straight runs go to the span methods; the rest is Bresenham's method with doubled whole numbers,
// so no fractions are needed. From (0, 0) to (4, 2) it draws (0, 0), (1, 1), (2, 1), (3, 2) and
// (4, 2), both ends included.
void PixelCanvas::DrawLinePixels(int c0, int r0, int c1, int r1) {
    if (c0 == c1) {
        VerticalSpan(c0, r0, r1);
        return;
    }
    if (r0 == r1) {
        HorizontalSpan(c0, c1, r0);
        return;
    }
    const int dy2 = 2 * std::abs(r1 - r0);
    const int dx2 = 2 * std::abs(c1 - c0);
    const int sc = c1 > c0 ? 1 : -1;
    const int sr = r1 > r0 ? 1 : -1;
    int c = c0;
    int r = r0;
    if (DashAllows()) {
        SetPixel(c, r);
    }
    // The longer axis advances by one each time, which leaves no gaps; the error term decides when
    // the shorter axis follows.
    if (dy2 < dx2) {
        int error = dy2 - dx2 / 2;
        while (c != c1) {
            const bool draw = DashAllows();
            const int next = error + dy2 - (error < 0 ? 0 : dx2);
            if (error >= 0) {
                r += sr;
            }
            c += sc;
            if (draw) {
                SetPixel(c, r);
            }
            error = next;
        }
    } else {
        int error = dx2 - dy2 / 2;
        while (r != r1) {
            const bool draw = DashAllows();
            const int next = error + dx2 - (error < 0 ? 0 : dy2);
            r += sr;
            if (error >= 0) {
                c += sc;
            }
            if (draw) {
                SetPixel(c, r);
            }
            error = next;
        }
    }
}

void PixelCanvas::MoveTo(float x, float y) {
    penX = x;
    penY = y;
    // Restarts the dash pattern. LineTo doesn't, so the pattern runs on through joined segments.
    dashCounter = 0;
}

void PixelCanvas::LineTo(float x, float y) {
    changed = true;
    float lx = penX;
    float ly = penY;
    float rx = x;
    float ry = y;
    // The pen moves before anything is clipped or rejected, so the next segment starts from the
    // true end point and not from where this one was cut.
    penX = x;
    penY = y;
    if (lx > rx) {
        std::swap(lx, rx);
        std::swap(ly, ry);
    }
    // A vertical line gives an infinite slope. That does no harm: dividing by it in `cut` yields 0
    // and leaves x alone. A level line never reaches that division, since it is either wholly
    // inside or already rejected.
    const float slope = (ry - ly) / (rx - lx);
    const float xmin = clip.x;
    const float xmax = clip.XMax();
    const float ymin = clip.y;
    const float ymax = clip.YMax();
    // With the clip's left edge at 0, a line from (-2, 0) to (2, 4) has slope 1 and now starts at
    // (0, 2).
    if (lx < xmin) {
        ly += slope * (xmin - lx);
        lx = xmin;
    }
    if (rx > xmax) {
        ry += slope * (xmax - rx);
        rx = xmax;
    }
    // This must follow the cuts in x, as a steep line may leave the clip's height only once its
    // ends have been moved.
    if (lx > xmax || rx < xmin || (ly < ymin && ry < ymin) || (ly > ymax && ry > ymax)) {
        return;
    }
    const auto cut = [&](float& px, float& py) {
        if (py < ymin) {
            px += (ymin - py) / slope;
            py = ymin;
        } else if (py > ymax) {
            px += (ymax - py) / slope;
            py = ymax;
        }
    };
    cut(lx, ly);
    cut(rx, ry);
    DrawLinePixels(WorldToPixelX(lx), WorldToPixelY(ly), WorldToPixelX(rx), WorldToPixelY(ry));
}

void PixelCanvas::DrawLine(float x0, float y0, float x1, float y1) {
    MoveTo(x0, y0);
    LineTo(x1, y1);
}

void PixelCanvas::DrawHorizontalLine(float y) {
    changed = true;
    dashCounter = 0;
    HorizontalSpan(clipColumn, clipColumnEnd, WorldToPixelY(y));
}

void PixelCanvas::DrawVerticalLine(float x) {
    changed = true;
    dashCounter = 0;
    VerticalSpan(WorldToPixelX(x), clipRow, clipRowEnd);
}

// Fills the whole buffer with the current colour and opacity, whatever the clip, the blending or
// the pattern.
void PixelCanvas::Clear() {
    changed = true;
    std::fill(buffer.begin(), buffer.end(), packed);
}

// Keeps grid lines at least 2 pixels apart, which also limits how often the loops run. At 10
// pixels per unit a step of 0.1 becomes 0.2, and a step of 0 is widened the same way, so the loops
// still advance.
float PixelCanvas::GridStep(float step, float scale) const {
    return step * scale < 2 ? 2 / scale : step;
}

// Positions are multiples of the step, so the lines stay with the data while the view pans.
// Truncation is towards zero: with a step of 5, a view starting at 12.5 begins at 10, just outside
// it, and one starting at -7 begins at -5.
void PixelCanvas::ForEachGridX(const std::function<void(float)>& action, float step, float offset) {
    step = GridStep(step, scaleX);
    for (float x = step * std::trunc(world.x / step); x + offset <= world.XMax(); x += step) {
        action(x + offset);
    }
}

void PixelCanvas::ForEachGridY(const std::function<void(float)>& action, float step, float offset) {
    step = GridStep(step, scaleY);
    for (float y = step * std::trunc(world.y / step); y + offset <= world.YMax(); y += step) {
        action(y + offset);
    }
}

void PixelCanvas::DrawVerticalGrid(float stepX) {
    changed = true;
    ForEachGridX([this](float x) { DrawVerticalLine(x); }, stepX, 0);
}

void PixelCanvas::DrawHorizontalGrid(float stepY) {
    changed = true;
    ForEachGridY([this](float y) { DrawHorizontalLine(y); }, stepY, 0);
}

void PixelCanvas::DrawGrid(float stepX, float stepY) {
    DrawVerticalGrid(stepX);
    DrawHorizontalGrid(stepY);
}

void PixelCanvas::DrawDotGrid(float stepX, float stepY) {
    changed = true;
    ForEachGridY([&](float y) { ForEachGridX([&](float x) { DrawDot(x, y); }, stepX, 0); }, stepY, 0);
}

void PixelCanvas::DrawDot(float x, float y) {
    changed = true;
    const int c = WorldToPixelX(x);
    const int r = WorldToPixelY(y);
    SetPixel(c, r);
    SetPixel(c - 1, r);
    SetPixel(c + 1, r);
    SetPixel(c, r - 1);
    SetPixel(c, r + 1);
}

// The centre is in world units but the half sizes are in pixels: a half width of 3 draws 7 pixels.
void PixelCanvas::DrawCross(int halfWidth, int halfHeight, float x, float y) {
    changed = true;
    const int c = WorldToPixelX(x);
    const int r = WorldToPixelY(y);
    for (int i = c - halfWidth; i <= c + halfWidth; ++i) {
        SetPixel(i, r);
    }
    for (int j = r - halfHeight; j <= r + halfHeight; ++j) {
        SetPixel(c, j);
    }
}

void PixelCanvas::FillRect(float x, float y, float rectWidth, float rectHeight) {
    changed = true;
    const int c0 = WorldToPixelX(x);
    const int c1 = WorldToPixelX(x + rectWidth);
    for (int r = WorldToPixelY(y); r <= WorldToPixelY(y + rectHeight); ++r) {
        // Starting the pattern anew in each row lines the dashes up into vertical stripes.
        dashCounter = 0;
        HorizontalSpan(c0, c1, r);
    }
}

// Centre and radii are in pixels. It steps a circle of the larger radius with whole numbers
// through one eighth, up to 45 degrees, and mirrors each point; the factor f squeezes the other
// axis. With a larger radius of 5 the steps are (0, 5), (1, 5), (2, 5), (3, 4) and (4, 3).
void PixelCanvas::Ellipse(int c, int r, float rx, float ry, bool filled) {
    changed = true;
    dashCounter = 0;
    const auto at = [](int base, float offset) { return static_cast<int>(static_cast<float>(base) + offset); };
    if (rx < ry) {
        const int n = static_cast<int>(std::ceil(ry / 1.4142135f));
        int y = static_cast<int>(ry);
        int d = -y;
        const float f = rx / ry;
        for (int i = 0; i <= n; ++i) {
            const float h = f * static_cast<float>(i);
            const float k = f * static_cast<float>(y);
            if (filled) {
                // Each half runs from the edge to the centre column. As a span leaves out its
                // higher end, the right half includes that column and the left one doesn't.
                for (int row : {r + y, r - y}) {
                    HorizontalSpan(at(c, h), c, row);
                    HorizontalSpan(at(c, -h), c, row);
                }
                for (int row : {r + i, r - i}) {
                    HorizontalSpan(at(c, k), c, row);
                    HorizontalSpan(at(c, -k), c, row);
                }
            } else {
                SetPixel(at(c, h), r + y);
                SetPixel(at(c, h), r - y);
                SetPixel(at(c, -h), r + y);
                SetPixel(at(c, -h), r - y);
                SetPixel(at(c, k), r + i);
                SetPixel(at(c, -k), r + i);
                SetPixel(at(c, k), r - i);
                SetPixel(at(c, -k), r - i);
            }
            if (d + (2 * i + 1) <= 0) {
                d += 2 * i + 1;
            } else {
                d += 2 * i + 3 - 2 * y;
                --y;
            }
        }
    } else {
        const int n = static_cast<int>(std::ceil(rx / 1.4142135f));
        int x = static_cast<int>(rx);
        int d = -x;
        // rx is the larger radius here, so zero means both are zero and the ellipse shrinks to its
        // centre; the test avoids dividing by it.
        const float f = rx > 0 ? ry / rx : 0;
        for (int i = 0; i <= n; ++i) {
            const float h = f * static_cast<float>(x);
            const float k = f * static_cast<float>(i);
            if (filled) {
                for (int column : {c + i, c - i}) {
                    VerticalSpan(column, at(r, h), r);
                    VerticalSpan(column, at(r, -h), r);
                }
                for (int column : {c + x, c - x}) {
                    VerticalSpan(column, at(r, k), r);
                    VerticalSpan(column, at(r, -k), r);
                }
            } else {
                SetPixel(c + i, at(r, h));
                SetPixel(c + i, at(r, -h));
                SetPixel(c - i, at(r, h));
                SetPixel(c - i, at(r, -h));
                SetPixel(c + x, at(r, k));
                SetPixel(c - x, at(r, k));
                SetPixel(c + x, at(r, -k));
                SetPixel(c - x, at(r, -k));
            }
            if (d + (2 * i + 1) <= 0) {
                d += 2 * i + 1;
            } else {
                d += 2 * i + 3 - 2 * x;
                --x;
            }
        }
    }
}

// The radius is scaled by x alone, so the shape is round in pixels even when the axes have
// different scales. DrawEllipse scales each radius by its own axis.
void PixelCanvas::DrawCircle(float x, float y, float radius) {
    const float r = radius * scaleX;
    Ellipse(WorldToPixelX(x), WorldToPixelY(y), r, r, false);
}

void PixelCanvas::FillCircle(float x, float y, float radius) {
    const float r = radius * scaleX;
    Ellipse(WorldToPixelX(x), WorldToPixelY(y), r, r, true);
}

void PixelCanvas::DrawEllipse(float x, float y, float radiusX, float radiusY) {
    Ellipse(WorldToPixelX(x), WorldToPixelY(y), radiusX * scaleX, radiusY * scaleY, false);
}

void PixelCanvas::FillEllipse(float x, float y, float radiusX, float radiusY) {
    Ellipse(WorldToPixelX(x), WorldToPixelY(y), radiusX * scaleX, radiusY * scaleY, true);
}

void PixelCanvas::PlotFunction(const std::function<float(float)>& function, float from, float to) {
    changed = true;
    // A step of 0 would keep the loop below from ever advancing. The raised value stays in the
    // field.
    plotStep = std::max(plotStep, 1);
    MoveTo(from, function(from));
    const float step = static_cast<float>(plotStep) / scaleX;
    float x = from;
    float last = from;
    for (; x <= to; x += step) {
        LineTo(x, function(x));
        last = x;
    }
    // Steps seldom land exactly on `to`, so a last, shorter segment closes the curve there. With
    // `from` beyond `to`, nothing is drawn.
    if (last < to) {
        LineTo(to, function(to));
    }
}

// One bar per pixel column, from the zero row to the value. Negative values hang below, as the
// span takes its ends in either order, and a value of 0 draws nothing.
void PixelCanvas::PlotBars(const std::function<float(float)>& function, float from, float to) {
    changed = true;
    const int first = WorldToPixelX(from);
    const int last = WorldToPixelX(to);
    const int zero = WorldToPixelY(0);
    for (int column = first, i = 0; column <= last; ++column, ++i) {
        dashCounter = 0;
        const float value = function(from + static_cast<float>(i) / scaleX);
        VerticalSpan(column, zero, zero + WorldToPixelsY(value));
    }
}

void PixelCanvas::SaveBuffer() {
    backup = buffer;
}

// Without a saved buffer the pixels stay as they are.
void PixelCanvas::RestoreBuffer() {
    if (backup) {
        buffer = *backup;
        changed = true;
    }
}

void PixelCanvas::Apply() {
    // The upload is skipped when nothing was drawn since the last one, so showing an unchanged
    // picture costs no copy.
    if (!changed || !texture) {
        return;
    }
    texture->SetPixels32(buffer);
    texture->Apply();
    changed = false;
}

void PixelCanvas::DrawToScreen(float x, float y) {
    DrawToScreen(x, y, static_cast<float>(width), static_cast<float>(height));
}

void PixelCanvas::DrawToScreen(float x, float y, float screenWidth, float screenHeight) {
    Apply();
    if (texture) {
        Gui::DrawTexture({x, y, screenWidth, screenHeight}, texture);
    }
}

// Keeps the canvas's proportions: 1200 by 512 shown 600 wide is 256 high.
void PixelCanvas::DrawToScreen(float x, float y, float screenWidth) {
    DrawToScreen(x, y, screenWidth, screenWidth * static_cast<float>(height) / static_cast<float>(width));
}

} // namespace sitework
