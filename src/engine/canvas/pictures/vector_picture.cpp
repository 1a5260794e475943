// A picture made of filled and stroked outlines, which can be turned into pixels at any size.
#include "engine/canvas/pictures/vector_picture.h"

#include <algorithm>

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

/// The pixels that shapes are laid over each other on, with premultiplied alpha.
class Easel {
public:
    Easel(int width, int height, const Affine2& frameToPixels)
        : area{0, 0, width, height}, frameToPixels(frameToPixels), pixels(width * height, Color{0, 0, 0, 0}) {}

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

    Bitmap Finish() const {
        Bitmap bitmap(area.Width(), area.Height(), {});
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                const float alpha = At(x, y).a;
                // Filtering mixes in the colour of clear pixels too, so they take that of their neighbours.
                const Color hue = alpha > kClear ? At(x, y) : SumAround(x, y);
                bitmap.At(x, y) = hue.a > kClear ? Color32(Color{hue.r / hue.a, hue.g / hue.a, hue.b / hue.a, alpha})
                                                 : Color32{0, 0, 0, 0};
            }
        }
        return bitmap;
    }

private:
    static constexpr float kClear = 0.001f;

    const Color& At(int x, int y) const { return pixels[y * area.Width() + x]; }

    Color SumAround(int x, int y) const {
        Color sum{0, 0, 0, 0};
        for (int row = std::max(y - 1, 0); row < std::min(y + 2, area.bottom); ++row) {
            for (int column = std::max(x - 1, 0); column < std::min(x + 2, area.right); ++column) {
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
                    Color& pixel = pixels[y * area.Width() + x];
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
    const auto inset = static_cast<float>(margin);
    Easel easel(width + 2 * margin, height + 2 * margin,
                Affine2::Translation({inset, inset}) * Affine2::Scaling({width / size.x, height / size.y}));
    for (const VectorShape& shape : shapes) {
        easel.Draw(shape);
    }
    return easel.Finish();
}

} // namespace sitework::engine
