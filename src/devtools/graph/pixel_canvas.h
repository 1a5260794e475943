/// A drawing surface in memory, drawn into pixel by pixel in the units of the data plotted and copied into a
/// texture when it is shown: lines with dotted or dashed patterns, grids, dots, crosses, circles and ellipses,
/// filled rectangles and plots of functions. One backup keeps a background that is drawn once.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/rect.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class Texture2D;

enum class DashMode { Solid = 0, Dotted = 1, Dashed = 2 };

class PixelCanvas {
public:
    PixelCanvas() : PixelCanvas(1, 1, 0, 0, 1, 1) {}
    PixelCanvas(int width, int height, float worldX, float worldY, float worldWidth, float worldHeight);
    PixelCanvas(int width, int height, float worldWidth, float worldHeight)
        : PixelCanvas(width, height, 0, 0, worldWidth, worldHeight) {}
    static PixelCanvas Create(int width, int height) { return PixelCanvas(width, height, 0, 0, 1, 1); }

    void CreateTexture(int width, int height);
    void Resize(int width, int height);
    void Destroy();

    int Width() const { return width; }
    int Height() const { return height; }
    /// With the drawing so far in it.
    const std::shared_ptr<Texture2D>& GetTexture();

    void SetWorldRect(float x, float y, float worldWidth, float worldHeight);
    const Rect& GetWorldRect() const { return world; }
    void SetClipRect(float x, float y, float clipWidth, float clipHeight);
    const Rect& GetClipRect() const { return clip; }

    int WorldToPixelX(float x) const;
    int WorldToPixelY(float y) const;
    int WorldToPixelsX(float w) const;
    int WorldToPixelsY(float h) const;
    float PixelsToWorldX(float n) const { return n / scaleX; }
    float PixelsToWorldY(float n) const { return n / scaleY; }

    void SetColor(float r, float g, float b, float a);
    void SetColor(Color value) { SetColor(value.r, value.g, value.b, value.a); }
    Color GetColor() const { return color; }
    /// The alpha that the texture keeps; the colour's own alpha is the weight of blending.
    void SetOpacity(float value);
    float GetOpacity() const { return opacity; }
    void SetBlend(bool on);
    bool GetBlend() const { return blend; }
    DashMode dashMode = DashMode::Solid;
    int dotSpacing = 5;
    int dashLength = 5;
    int plotStep = 3;

    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void DrawLine(float x0, float y0, float x1, float y1);
    void DrawHorizontalLine(float y);
    void DrawVerticalLine(float x);
    void Clear();
    void DrawGrid(float stepX, float stepY);
    void DrawHorizontalGrid(float stepY);
    void DrawVerticalGrid(float stepX);
    void DrawDotGrid(float stepX, float stepY);
    void ForEachGridX(const std::function<void(float)>& action, float step, float offset);
    void ForEachGridY(const std::function<void(float)>& action, float step, float offset);
    void DrawDot(float x, float y);
    void DrawCross(int halfWidth, int halfHeight, float x, float y);
    void FillRect(float x, float y, float rectWidth, float rectHeight);
    void DrawCircle(float x, float y, float radius);
    void FillCircle(float x, float y, float radius);
    void DrawEllipse(float x, float y, float radiusX, float radiusY);
    void FillEllipse(float x, float y, float radiusX, float radiusY);
    void PlotFunction(const std::function<float(float)>& function, float from, float to);
    void PlotFunction(const std::function<float(float)>& function) { PlotFunction(function, world.x, world.XMax()); }
    void PlotBars(const std::function<float(float)>& function, float from, float to);
    void PlotBars(const std::function<float(float)>& function) { PlotBars(function, world.x, world.XMax()); }

    /// One pixel inside the clip, written or blended; no pattern.
    void SetPixel(int column, int row);
    Color32 GetPixel(int column, int row) const { return buffer[Index(column, row)]; }

    void SaveBuffer();
    void RestoreBuffer();
    /// Copies the drawing into the texture once per change.
    void Apply();
    bool IsChanged() const { return changed; }
    /// Shows the texture from a layer's pass, at its own size, stretched into a rectangle, or at a width.
    void DrawToScreen(float x, float y);
    void DrawToScreen(float x, float y, float screenWidth, float screenHeight);
    void DrawToScreen(float x, float y, float screenWidth);

private:
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    }
    void UpdateColor();
    bool DashAllows();
    void Write(std::size_t index);
    void HorizontalSpan(int c0, int c1, int row);
    void VerticalSpan(int column, int r0, int r1);
    void DrawLinePixels(int c0, int r0, int c1, int r1);
    void Ellipse(int column, int row, float rx, float ry, bool filled);
    float GridStep(float step, float scale) const;

    std::shared_ptr<Texture2D> texture;
    int width = 1;
    int height = 1;
    bool changed = false;
    std::vector<Color32> buffer;
    std::optional<std::vector<Color32>> backup;
    Rect world{0, 0, 1, 1};
    float scaleX = 1;
    float scaleY = 1;
    Rect clip{0, 0, 1, 1};
    int clipColumn = 0;
    int clipColumnEnd = 1;
    int clipRow = 0;
    int clipRowEnd = 1;
    Color32 packed;
    Color color = Color::White();
    float opacity = 1;
    bool blend = false;
    float sourceWeight = 1;
    float destinationWeight = 0;
    float penX = 0;
    float penY = 0;
    int dashCounter = 0;
};

} // namespace sitework
