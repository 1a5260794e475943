// A picture made of filled and stroked outlines, which can be turned into pixels at any size.
#include "engine/canvas/pictures/vector_picture.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace sitework::engine {
namespace {

/// A paint, ready to be asked for the colour of each pixel.
class Brush {
public:
    Brush(const Paint& paint, const Affine2& toPixels) : colors(paint.colors), start(toPixels.Point(paint.from)) {
        const Vector2 along = toPixels.Point(paint.to) - start;
        const float squaredLength = along.x * along.x + along.y * along.y;
        stopsPerPixel = squaredLength > 0 ? along * ((colors.size() - 1) / squaredLength) : Vector2{0, 0};
    }

    Color At(int x, int y) const {
        if (colors.size() == 1) {
            return colors.front();
        }
        const float stop = (x + 0.5f - start.x) * stopsPerPixel.x + (y + 0.5f - start.y) * stopsPerPixel.y;
        const int before = static_cast<int>(std::clamp<float>(stop, 0, colors.size() - 2));
        return Color::Lerp(colors[before], colors[before + 1], stop - before);
    }

private:
    std::span<const Color> colors;
    Vector2 start;
    Vector2 stopsPerPixel;
};

/// The pixels that shapes are laid over each other on, with premultiplied alpha: the whole picture, or a band of its
/// rows. Each row of a fill or a stroke comes out the same in a band as in the whole, so bands side by side make the
/// same picture; a blur reaches across rows, and is drawn whole.
class Easel {
public:
    Easel(PixelArea area, const Affine2& frameToPixels)
        : area(area), frameToPixels(frameToPixels), pixels(area.Width() * area.Height(), Color{0, 0, 0, 0}) {}

    void Draw(const VectorShape& shape) {
        if (shape.shadow) {
            DrawShadow(shape, *shape.shadow);
        }
        const Affine2 toPixels = frameToPixels * shape.placement;
        const std::vector<Polyline> lines = shape.path.Flatten(toPixels);
        if (shape.fill) {
            Coverage coverage(lines, 0, area);
            coverage.Fill(lines, shape.fillRule);
            Blend(coverage, Brush(*shape.fill, toPixels), shape);
        }
        if (shape.stroke) {
            const float width = shape.strokeWidth * toPixels.MeanScale();
            Coverage coverage(lines, width / 2 + 1, area);
            coverage.Stroke(lines, width);
            Blend(coverage, Brush(*shape.stroke, toPixels), shape);
        }
    }

    /// Sets the rows from `top` to `bottom` of the picture; the easel holds the rows beside them too, where the
    /// picture has them, since a clear pixel takes its colour from its neighbours.
    void FinishRows(Bitmap& bitmap, int top, int bottom) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const float alpha = At(x, y).a;
                // Filtering mixes in the colour of clear pixels too, so they take that of their neighbours.
                const Color hue = alpha > kClear ? At(x, y) : SumAround(x, y);
                bitmap.At(x, y) = hue.a > kClear ? Color32(Color{hue.r / hue.a, hue.g / hue.a, hue.b / hue.a, alpha})
                                                 : Color32{0, 0, 0, 0};
            }
        }
    }

private:
    static constexpr float kClear = 0.001f;

    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - area.top) * area.Width() + static_cast<std::size_t>(x - area.left);
    }
    const Color& At(int x, int y) const { return pixels[Index(x, y)]; }

    Color SumAround(int x, int y) const {
        Color sum{0, 0, 0, 0};
        for (int row = std::max(y - 1, area.top); row < std::min(y + 2, area.bottom); ++row) {
            for (int column = std::max(x - 1, area.left); column < std::min(x + 2, area.right); ++column) {
                sum = sum + At(column, row);
            }
        }
        return sum;
    }

    void DrawShadow(const VectorShape& shape, const DropShadow& shadow) {
        const Affine2 toPixels = frameToPixels * Affine2::Translation(shadow.offset) * shape.placement;
        const std::vector<Polyline> lines = shape.path.Flatten(toPixels);
        const float width = shape.stroke ? shape.strokeWidth * toPixels.MeanScale() : 0;
        const float reach = shadow.blur * frameToPixels.MeanScale();
        Coverage coverage(lines, width / 2 + reach + 1, area);
        if (shape.fill) {
            coverage.Fill(lines, shape.fillRule);
        }
        if (shape.stroke) {
            coverage.Stroke(lines, width);
        }
        coverage.Blur(reach);
        const Paint paint{{shadow.color}};
        Blend(coverage, Brush(paint, toPixels), shape);
    }

    void Blend(const Coverage& coverage, const Brush& brush, const VectorShape& shape) {
        const PixelArea covered = coverage.Area();
        for (int y = covered.top; y < covered.bottom; ++y) {
            for (int x = covered.left; x < covered.right; ++x) {
                if (const float share = coverage.At(x, y); share > kClear) {
                    const Color color = brush.At(x, y);
                    const float alpha = color.a * share * shape.opacity;
                    Color& pixel = pixels[Index(x, y)];
                    pixel = pixel * (1 - alpha) + Color{color.r, color.g, color.b, 1} * (shape.erases ? 0 : alpha);
                }
            }
        }
    }

    PixelArea area;
    Affine2 frameToPixels;
    std::vector<Color> pixels;
};

} // namespace

float VectorPicture::Spill() const {
    float spill = 0;
    for (const VectorShape& shape : shapes) {
        if (const auto& shadow = shape.shadow) {
            spill = std::max(spill, shadow->blur + std::max(std::abs(shadow->offset.x), std::abs(shadow->offset.y)));
        }
    }
    return spill;
}

bool VectorPicture::IsWhite() const {
    const auto white = [](const Color& color) { return color.r == 1 && color.g == 1 && color.b == 1; };
    const auto whitePaint = [&](const std::optional<Paint>& paint) {
        return !paint || std::ranges::all_of(paint->colors, white);
    };
    return std::ranges::all_of(shapes, [&](const VectorShape& shape) {
        return whitePaint(shape.fill) && whitePaint(shape.stroke) && (!shape.shadow || white(shape.shadow->color));
    });
}

Bitmap VectorPicture::Rasterize(int width, int height, int margin) const {
    // A picture as large as the screen takes tens of milliseconds on one processor: it is shared out among them, in
    // bands small enough that the few being drawn at once hold little memory. Each band holds its rows in colours of
    // four floats, so a picture of a million pixels drawn whole would hold 16 MB beside its own 4 MB.
    constexpr int kPixelsPerBand = 16 * 1024;
    const int pixels = (width + 2 * margin) * (height + 2 * margin);
    return Rasterize(width, height, margin, std::max(1, pixels / kPixelsPerBand));
}

Bitmap VectorPicture::Rasterize(int width, int height, int margin, int bands) const {
    // A thread of its own pays for a fair share of the picture.
    constexpr int kPixelsPerThread = 64 * 1024;
    constexpr int kMostThreads = 8;
    const auto inset = static_cast<float>(margin);
    const Affine2 frameToPixels =
        Affine2::Translation({inset, inset}) * Affine2::Scaling({width / size.x, height / size.y});
    Bitmap bitmap(width + 2 * margin, height + 2 * margin, {});
    const bool blurred = std::ranges::any_of(shapes, [](const VectorShape& shape) { return shape.shadow.has_value(); });
    bands = blurred ? 1 : std::clamp(bands, 1, std::max(1, bitmap.height));
    const auto drawBand = [&](int band) {
        const int top = bitmap.height * band / bands;
        const int bottom = bitmap.height * (band + 1) / bands;
        Easel easel({0, std::max(top - 1, 0), bitmap.width, std::min(bottom + 1, bitmap.height)}, frameToPixels);
        for (const VectorShape& shape : shapes) {
            easel.Draw(shape);
        }
        easel.FinishRows(bitmap, top, bottom);
    };
    // Each thread takes the next band still to draw until none is left, this one among them; each sets rows of its
    // own.
    std::atomic<int> next = 0;
    const auto drawBands = [&] {
        for (int band = next++; band < bands; band = next++) {
            drawBand(band);
        }
    };
    const int processors = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const int threads =
        std::clamp(bitmap.width * bitmap.height / kPixelsPerThread, 1, std::min({processors, kMostThreads, bands}));
    std::vector<std::future<void>> others;
    others.reserve(static_cast<std::size_t>(threads - 1));
    for (int thread = 1; thread < threads; ++thread) {
        others.push_back(std::async(std::launch::async, drawBands));
    }
    drawBands();
    for (std::future<void>& other : others) {
        other.get();
    }
    return bitmap;
}

} // namespace sitework::engine
