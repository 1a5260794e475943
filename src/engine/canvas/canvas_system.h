/// Runs the canvases: layout when something moved, batching of what changed, pointer events, and handing the lists
/// to the renderer.
#pragma once

#include "engine/canvas/canvas_atlas.h"
#include "engine/canvas/canvas_walk.h"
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
    /// What a canvas draws, in order: lists of its own, and the inner canvases between them, which keep lists of
    /// their own so that a change below one builds only that one again.
    struct Piece {
        std::shared_ptr<CanvasDrawList> list;
        Ref<Canvas> inner;
    };
    /// What a canvas's lists were built from: its picture's revision and what it takes from the canvases above.
    struct Cache {
        Ref<Canvas> canvas;
        unsigned revision = 0;
        CanvasWalkState entry;
        float density = 1;
        std::vector<Piece> pieces;
        std::vector<Submission> lists; ///< Of an outermost canvas: all its pieces, by the order they are drawn in.
        bool seen = false;
    };

    /// The lists of one order, in the order they are drawn.
    struct Stream {
        int order = 0;
        std::vector<std::shared_ptr<CanvasDrawList>> lists;
    };

    Cache& CacheOf(Canvas& canvas);
    Cache* FindCache(const Canvas& canvas);
    /// Builds the lists of `canvas` again if anything on it or what it takes from above changed, and those of the
    /// inner canvases on it that changed.
    void Build(Canvas& canvas, CanvasWalkState entry, float density);
    void Walk(Cache& cache, CanvasWalkState entry, float density);
    /// Adds the lists of the canvas and of its inner canvases to `streams`; those of the canvas go to `stream`.
    void Gather(const Cache& cache, std::size_t stream, std::vector<Stream>& streams);
    /// The lists to draw: runs of lists built in this frame are joined into one, the others are kept as they are,
    /// so that what is drawn unchanged can stay on the device.
    std::vector<std::shared_ptr<CanvasDrawList>>
    JoinFresh(const std::vector<std::shared_ptr<CanvasDrawList>>& lists) const;

    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<TextMesh>> textMeshes;
    LayoutPass layout;
    CanvasAtlas atlas;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<CanvasEvents> events;
    std::unique_ptr<CanvasWidgetLocator> locator;
    CanvasStatistics statistics;

    std::vector<const CanvasDrawList*> fresh;   ///< The lists built since the last `Prepare`.
    std::vector<std::unique_ptr<Cache>> caches; ///< Apart, so that a cache stays where it is while others are added.
    std::vector<Submission> submissions;
};

} // namespace sitework::engine
