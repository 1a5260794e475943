// A plot over a kept grid in the immediate-mode interface, rebuilt when its size, rectangle or step changes.
#include "devtools/graph/graph_panel.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

namespace {
constexpr int kLayerDepth = 800;
} // namespace

void GraphPanel::Start() {
    Build();
    Setup();
    ApplyStyle();
    // The layer comes last, since its callback draws the canvas and the label style prepared
    // above. It holds `this`, so the panel must stay at its address while the layer exists.
    layer.emplace(kLayerDepth, [this] { OnDrawGui(); });
}

void GraphPanel::Build() {
    canvas.Destroy();
    canvas = PixelCanvas(canvasWidth, canvasHeight, worldRect.x, worldRect.y, worldRect.width, worldRect.height);
    canvas.SetOpacity(0.5f);
    canvas.SetColor(Color::Black());
    canvas.Clear();
    // Opacity sets the alpha stored in the pixels; the fourth number given to SetColor is just a
    // weight for blending.
    canvas.SetOpacity(0.65f);
    canvas.SetColor(0.0f, 0.25f, 0.0f, 0.25f);
    canvas.DrawGrid(gridStep.x, gridStep.y);
    canvas.SetColor(0.6f, 0.6f, 0.6f, 0.6f);
    canvas.DrawHorizontalLine(0.0f);
    canvas.DrawVerticalLine(0.0f);
    // Saved before any content is drawn, so the kept picture holds the backing, grid and axes
    // alone.
    canvas.SaveBuffer();
    ++builds;
}

void GraphPanel::ApplyStyle() {
    labelStyle->fontSize = 10;
    labelStyle->normal.textColor = Color::White();
}

void GraphPanel::Update() {
    Refresh();
}

void GraphPanel::Refresh() {
    const Rect& built = canvas.GetWorldRect();
    const bool rectChanged = built.x != worldRect.x || built.y != worldRect.y || built.width != worldRect.width ||
                             built.height != worldRect.height;
    // The canvas remembers its rectangle and size, but not the grid step, which is why the panel
    // keeps that itself. Exact comparison of floats works here, as the values are copied over
    // unchanged.
    if (rectChanged || builtGridStep != gridStep || canvas.Width() != canvasWidth || canvas.Height() != canvasHeight) {
        builtGridStep = gridStep;
        Build();
    }
    Redraw();
}

void GraphPanel::Redraw() {
    // Restoring wipes the content of the previous frame. Opacity and blending are set again, as
    // DrawContent may have changed them.
    canvas.RestoreBuffer();
    canvas.SetOpacity(0.65f);
    canvas.SetBlend(false);
    DrawContent(canvas);
    // Asked for after the content is drawn, so a derived panel can report what it has just worked
    // out.
    labelText = LabelText();
}

void GraphPanel::OnDrawGui() {
    canvas.Apply();
    canvas.DrawToScreen(16, 16);
    Gui::Label({24, 24, static_cast<float>(canvasWidth), static_cast<float>(canvasHeight)}, GuiContent(labelText),
               labelStyle);
}

void GraphPanel::DescribeFields(FieldTable<GraphPanel>& fields) {
    fields.Add("canvasWidth", &GraphPanel::canvasWidth);
    fields.Add("canvasHeight", &GraphPanel::canvasHeight);
    fields.Add("worldRect", &GraphPanel::worldRect);
    fields.Add("gridStep", &GraphPanel::gridStep);
}

SITEWORK_COMPONENT(GraphPanel);

} // namespace sitework
