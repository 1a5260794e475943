/// Runs the canvases: layout when something moved, batching of what changed, pointer events, and handing the lists
/// to the renderer.
#pragma once

#include "engine/canvas/canvas_atlas.h"
#include "engine/canvas/layout_pass.h"
#include "engine/canvas/text/font_library.h"
#include "engine/core/engine_system.h"
#include "engine/rendering/canvas_draw_list.h"
#include "engine_api/objects/ref.h"

#include <memory>
#include <vector>

namespace sitework {
class Canvas;
class TextMesh;
} // namespace sitework

namespace sitework::engine {

class CanvasEvents;
class CanvasWidgetLocator;

/// What a frame cost, for tests and benchmarks.
struct CanvasStatistics {
    int layoutPasses = 0;    ///< Rectangles that were laid out, summed over all frames.
    int rebuiltCanvases = 0; ///< Draw lists that were built again, summed over all frames.
    int batches = 0;         ///< Draw calls submitted in the last frame.
};

class CanvasSystem : public SingleSystem<CanvasSystem> {
public:
    CanvasSystem();
    ~CanvasSystem() override;

    void BeforeUpdate() override;
    void AfterLateUpdate() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(TextMesh& text);
    void Unregister(TextMesh& text);
    /// The enabled canvases, in the order they were enabled.
    const std::vector<Ref<Canvas>>& Canvases() const { return canvases; }

    /// Fits the canvases to the screen and runs the layout that is due.
    void UpdateLayout();
    /// Does everything but submitting: layout and the draw lists of the canvases that changed.
    void Prepare();

    LayoutPass& Layout() { return layout; }
    CanvasAtlas& Atlas() { return atlas; }
    FontLibrary& Fonts();
    CanvasEvents& Events() { return *events; }
    const CanvasWidgetLocator& Locator() const { return *locator; }

    CanvasStatistics& Statistics() { return statistics; }

    struct Submission {
        std::shared_ptr<const CanvasDrawList> list;
        int order = 0;
        bool world = false;
        Matrix4x4 matrix;
        int layer = 0;
    };
    /// What was handed to the renderer in the last frame.
    const std::vector<Submission>& Submissions() const { return submissions; }

private:
    struct Built;
    void Rebuild(Canvas& root);

    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<TextMesh>> textMeshes;
    LayoutPass layout;
    CanvasAtlas atlas;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<CanvasEvents> events;
    std::unique_ptr<CanvasWidgetLocator> locator;
    CanvasStatistics statistics;

    struct Cache {
        Ref<Canvas> canvas;
        unsigned revision = 0;
        std::vector<Submission> lists;
    };
    std::vector<Cache> caches;
    std::vector<Submission> submissions;
};

} // namespace sitework::engine
