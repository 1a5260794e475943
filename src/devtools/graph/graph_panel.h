/// A panel of the immediate-mode interface that plots over a grid: a dark backing, a green grid at its steps and the
/// two axes are drawn once into a pixel canvas and kept; each frame the kept picture comes back, a specialised panel
/// draws its content over it and names it in a label. A change of the panel's size, world rectangle or grid step
/// builds the picture anew in the next frame.
#pragma once

#include "devtools/graph/pixel_canvas.h"
#include "engine_api/gui/gui.h"
#include "engine_api/objects/behaviour.h"

#include <optional>
#include <string>

namespace sitework {

class GraphPanel : public Behaviour {
public:
    /// Pixels.
    int canvasWidth = 1200;
    int canvasHeight = 512;
    Rect worldRect{-5.0f, -2.5f, 10.0f, 5.0f};
    Vector2 gridStep{1, 1};
    std::string labelText;

    void Build();
    void ApplyStyle();
    void ReapplyStyle() { ApplyStyle(); }
    /// Rebuilds what changed, then restores the kept picture and draws over it.
    void Refresh();
    PixelCanvas& Canvas() { return canvas; }
    int BuildCount() const { return builds; }

    static void DescribeFields(FieldTable<GraphPanel>& fields);

protected:
    virtual void Setup() {}
    virtual void DrawContent(PixelCanvas&) {}
    virtual std::string LabelText() const { return "Graph"; }

    void Start() override;
    void Update() override;
    void OnDrawGui();

private:
    void Redraw();

    PixelCanvas canvas;
    GuiStylePtr labelStyle = std::make_shared<GuiStyle>();
    Vector2 builtGridStep{1, 1};
    int builds = 0;
    std::optional<GuiLayer> layer;
};

} // namespace sitework
