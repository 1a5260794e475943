// Runs the canvases: layout when something moved, batching of what changed, pointer events, and handing the lists to
// the renderer.
#include "engine/canvas/canvas_system.h"

#include "engine/canvas/canvas_events.h"
#include "engine/canvas/canvas_walk.h"
#include "engine/canvas/canvas_widget_locator.h"
#include "engine/canvas/graphic_mesh.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/mask.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text_mesh.h"

#include <algorithm>

namespace sitework::engine {
namespace {

// Turns the canvases into draw lists and hands them to the renderer once a frame. BeforeUpdate
// settles the layout and then runs the pointer events; AfterLateUpdate builds, uploads the atlas
// and submits, in that order. Build keeps a canvas's cached pieces if nothing they depend on
// changed, and otherwise has Walk fill new ones through Batcher. Gather then puts the pieces of
// inner canvases back in drawing order, and JoinFresh merges neighbouring lists built in the same
// frame. Vertices are in the space of the outermost canvas, whose matrix is added at submission.
CanvasVertex Lerp(const CanvasVertex& a, const CanvasVertex& b, float t) {
    return {Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            Color32(Color::LerpUnclamped(a.color.ToColor(), b.color.ToColor(), t))};
}

/// Cuts a triangle to an upright rectangle; the result is a convex polygon of up to seven corners.
std::vector<CanvasVertex> ClipTriangle(const std::array<CanvasVertex, 3>& triangle, const Rect& clip) {
    std::vector<CanvasVertex> polygon(triangle.begin(), triangle.end());
    // Keeps the side where `distance` is zero or more. The corners are taken in a ring, so the
    // last one is paired with the first; a polygon already cut away entirely skips the loop and
    // stays empty.
    const auto cut = [&](auto distance) {
        std::vector<CanvasVertex> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const CanvasVertex& a = polygon[i];
            const CanvasVertex& b = polygon[(i + 1) % polygon.size()];
            const float da = distance(a.position);
            const float db = distance(b.position);
            if (da >= 0) {
                kept.push_back(a);
            }
            // The edge crosses the border, so a corner is added there. With da = 3 and db = -1 it
            // lies at t = 3 / 4. The signs differ, so the divisor can't be zero.
            if ((da >= 0) != (db >= 0)) {
                kept.push_back(Lerp(a, b, da / (da - db)));
            }
        }
        polygon = std::move(kept);
    };
    cut([&](Vector2 p) { return p.x - clip.XMin(); });
    cut([&](Vector2 p) { return clip.XMax() - p.x; });
    cut([&](Vector2 p) { return p.y - clip.YMin(); });
    cut([&](Vector2 p) { return clip.YMax() - p.y; });
    return polygon;
}

/// Draws a run of triangles that reads `texture` and `alphaPage` (either may be none) with what `into` draws, if
/// one call can: where each of the two is none in one of them or the same in both, and an alpha page goes beside no
/// texture but a colour page of the atlas, whose u is known to stay below `kAlphaPageU`.
bool JoinTextures(CanvasBatch& into, const std::shared_ptr<Texture>& texture, const std::shared_ptr<Texture>& alphaPage,
                  const CanvasAtlas& atlas) {
    if ((texture && into.texture && texture != into.texture) ||
        (alphaPage && into.alphaPage && alphaPage != into.alphaPage)) {
        return false;
    }
    // Both refusals come before the first assignment, so a batch that can't take the run is left
    // as it was.
    const Texture* joinedTexture = into.texture ? into.texture.get() : texture.get();
    if (joinedTexture && (into.alphaPage || alphaPage) && !atlas.IsColourPage(joinedTexture)) {
        return false;
    }
    if (texture) {
        into.texture = texture;
    }
    if (alphaPage) {
        into.alphaPage = alphaPage;
    }
    return true;
}

/// Puts graphics into draw lists, starting a batch only when the texture, material or clip changes. The atlas's
/// pages of alpha go into `CanvasBatch::alphaPage`, the vertices that read them moved along u.
class Batcher {
public:
    Batcher(CanvasDrawList& list, const CanvasAtlas& atlas) : list(list), atlas(atlas) {}

    void Add(const GraphicMesh& mesh, const Affine2& toRoot, Color tint, const std::shared_ptr<Material>& material,
             const CanvasWalkState& state) {
        // A rounded clip is left to the renderer and becomes part of the batch. A plain rectangle
        // is cut into the triangles here, so graphics under different rectangular masks can still
        // share a batch.
        const bool roundClip = state.clip && state.clipRadius > 0;
        const bool rectangleClip = state.clip && !roundClip;
        if (mesh.vertices.empty()) {
            return;
        }
        // Each corner is placed and tinted once, however many triangles share it; the corners of a graphic mostly
        // share one colour, so its tint is worked out again only when the colour changes.
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        // Corners to be cut go to a scratch buffer first; the others go straight into the list.
        std::vector<CanvasVertex>& target = rectangleClip ? placed : list.vertices;
        const std::size_t start = rectangleClip ? 0 : target.size();
        target.resize(start + mesh.vertices.size());
        // Taken after the resize, which may move the storage.
        CanvasVertex* out = target.data() + start;
        Color32 from = mesh.vertices.front().color;
        Color32 to = Tinted(from, tint, state.alpha);
        for (const CanvasVertex& vertex : mesh.vertices) {
            if (vertex.color != from) {
                from = vertex.color;
                to = Tinted(from, tint, state.alpha);
            }
            *out++ = {toRoot.Point(vertex.position), vertex.uv, to};
        }
        // Stays valid through the loop below: with a rectangular clip the list's vertices grow but
        // these are in `placed`, and without one no more vertices are added.
        CanvasVertex* const corners = target.data() + start;
        for (const GraphicMesh::Section& section : mesh.sections) {
            // A section without a texture reads the atlas's first page, so it can share a batch
            // with pictures from there.
            const std::shared_ptr<Texture>& texture = section.texture ? section.texture : atlas.FirstPage();
            // Only the standard shader reads a second page.
            const bool onAlphaPage = !material && atlas.IsAlphaPage(texture.get());
            Use(texture, onAlphaPage, material, roundClip ? state.clip : std::nullopt,
                roundClip ? state.clipRadius : 0);
            // Leftover indices that make no whole triangle are dropped: 8 become 6.
            const std::uint32_t count = section.indexCount - section.indexCount % 3;
            const std::uint32_t* first = mesh.indices.data() + section.firstIndex;
            // With a single section the whole mesh reads the alpha page, so its corners are moved
            // without tracking which were done.
            if (onAlphaPage && mesh.sections.size() == 1) {
                for (CanvasVertex* corner = corners; corner != corners + mesh.vertices.size(); ++corner) {
                    corner->uv.x += kAlphaPageU;
                }
            } else if (onAlphaPage) {
                // A section's corners are its own, so each is moved once, however many of its triangles share it.
                moved.assign(mesh.vertices.size(), false);
                for (const std::uint32_t* index = first; index != first + count; ++index) {
                    if (!moved[*index]) {
                        moved[*index] = true;
                        corners[*index].uv.x += kAlphaPageU;
                    }
                }
            }
            if (!rectangleClip) {
                const std::size_t at = list.indices.size();
                list.indices.resize(at + count);
                // The mesh's indices count from its own first corner; with 40 vertices already in
                // the list, index 2 becomes 42.
                std::transform(first, first + count, list.indices.begin() + static_cast<std::ptrdiff_t>(at),
                               [base](std::uint32_t index) { return base + index; });
                list.batches.back().indexCount += count;
                continue;
            }
            // Cut triangles share no corners, because each may be cut differently; they are
            // written out with vertices of their own.
            for (std::uint32_t i = 0; i < count; i += 3) {
                AddClipped({placed[first[i]], placed[first[i + 1]], placed[first[i + 2]]}, *state.clip);
            }
        }
    }

private:
    // Multiplied as floats and turned into bytes once at the end, so the tint and the groups'
    // alpha don't round twice.
    static Color32 Tinted(Color32 color, Color tint, float alpha) {
        Color tinted = color.ToColor() * tint;
        tinted.a *= alpha;
        return Color32(tinted);
    }

    // Makes the last batch one that the coming triangles can be added to, by joining it or opening
    // a new one. It has to run before indices are appended, since a new batch starts at the
    // current end of the index list.
    void Use(const std::shared_ptr<Texture>& texture, bool onAlphaPage, const std::shared_ptr<Material>& material,
             std::optional<Rect> clip, float radius) {
        // Static, so that the references below have an empty pointer to refer to.
        static const std::shared_ptr<Texture> kNone;
        const std::shared_ptr<Texture>& main = onAlphaPage ? kNone : texture;
        const std::shared_ptr<Texture>& alphaPage = onAlphaPage ? texture : kNone;
        if (!list.batches.empty()) {
            CanvasBatch& last = list.batches.back();
            if (last.material == material && last.clip == clip && last.clipRadius == radius &&
                JoinTextures(last, main, alphaPage, atlas)) {
                return;
            }
            // A batch whose triangles were all clipped away would cost a draw call for nothing, so
            // the new one replaces it.
            if (last.indexCount == 0) {
                list.batches.pop_back();
            }
        }
        CanvasBatch& batch = list.batches.emplace_back();
        batch.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        batch.texture = main;
        batch.alphaPage = alphaPage;
        batch.material = material;
        batch.clip = clip;
        batch.clipRadius = radius;
    }

    // Counts towards the last batch, so Use must have been called for this section.
    void AddTriangle(const std::array<CanvasVertex, 3>& triangle) {
        const auto first = static_cast<std::uint32_t>(list.vertices.size());
        list.vertices.insert(list.vertices.end(), triangle.begin(), triangle.end());
        list.indices.insert(list.indices.end(), {first, first + 1, first + 2});
        list.batches.back().indexCount += 3;
    }

    // A triangle wholly inside skips the cutting, which allocates. Corners on the border count as
    // inside.
    void AddClipped(const std::array<CanvasVertex, 3>& triangle, const Rect& clip) {
        bool inside = true;
        for (const CanvasVertex& vertex : triangle) {
            const Vector2 p = vertex.position;
            inside = inside && p.x >= clip.XMin() && p.x <= clip.XMax() && p.y >= clip.YMin() && p.y <= clip.YMax();
        }
        if (inside) {
            AddTriangle(triangle);
            return;
        }
        const std::vector<CanvasVertex> polygon = ClipTriangle(triangle, clip);
        // A convex polygon splits into a fan around its first corner: five corners give three
        // triangles, and fewer than three give none. Written as i + 1 < size because size - 1
        // would wrap round for an empty polygon.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            AddTriangle({polygon[0], polygon[i], polygon[i + 1]});
        }
    }

    CanvasDrawList& list;
    const CanvasAtlas& atlas;
    std::vector<CanvasVertex> placed; ///< A clipped mesh's corners, placed, before they are cut.
    std::vector<bool> moved;          ///< Which corners of a section on an alpha page read it already.
};

} // namespace

CanvasSystem::CanvasSystem()
    : events(std::make_unique<CanvasEvents>()), locator(std::make_unique<CanvasWidgetLocator>()) {}

CanvasSystem::~CanvasSystem() = default;

// Made on first use, so a program that shows no text doesn't pay for it.
FontLibrary& CanvasSystem::Fonts() {
    if (!fonts) {
        fonts = std::make_unique<FontLibrary>();
    }
    return *fonts;
}

void CanvasSystem::Register(Canvas& canvas) {
    // A canvas registered again keeps its first place and isn't drawn twice.
    if (std::find(canvases.begin(), canvases.end(), Ref<Canvas>(&canvas)) == canvases.end()) {
        canvases.push_back(&canvas);
    }
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, Ref<Canvas>(&canvas));
}

// Unlike canvases, texts are not checked for duplicates: one registered twice would be prepared
// and submitted twice.
void CanvasSystem::Register(TextMesh& text) {
    textMeshes.push_back(&text);
}

void CanvasSystem::Unregister(TextMesh& text) {
    std::erase(textMeshes, Ref<TextMesh>(&text));
}

void CanvasSystem::BeforeUpdate() {
    // Layout comes first, so that the pointer is tested against where the controls are in this
    // frame.
    UpdateLayout();
    events->Process();
}

void CanvasSystem::UpdateLayout() {
    std::erase_if(canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
    // Loops over a copy, so that a canvas registered or unregistered while another is fitted
    // doesn't disturb the loop. Fitting comes before the layout, which works from the sizes it
    // sets.
    for (const Ref<Canvas>& canvas : std::vector(canvases)) {
        if (canvas && canvas->IsRootCanvas()) {
            canvas->FitToScreen();
        }
    }
    if (layout.IsDue()) {
        statistics.layoutPasses += layout.Run();
    }
}

void CanvasSystem::Prepare() {
    UpdateLayout();
    // Build marks again what it reaches; whatever stays unmarked is removed at the end.
    for (const std::unique_ptr<Cache>& cache : caches) {
        cache->seen = false;
    }
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas && canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) {
            // A scale of zero or less would ask for meshes of no size, so 1 is used instead.
            const float density = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
            Build(*canvas, CanvasWalkState{}, density);
            Cache& cache = CacheOf(*canvas);
            // The first stream has the canvas's own order; Gather appends one for each inner
            // canvas with an order of its own.
            std::vector<Stream> streams{{canvas->SortingOrder(), {}}};
            Gather(cache, 0, streams);
            cache.lists.clear();
            for (const Stream& stream : streams) {
                for (std::shared_ptr<CanvasDrawList>& list : JoinFresh(stream.lists)) {
                    cache.lists.push_back({std::move(list), stream.order});
                }
            }
        }
    }
    // Cleared once the last canvas has been joined and before caches are erased: it holds bare
    // addresses, which would dangle once their lists are freed.
    fresh.clear();
    // What was not reached is no longer drawn: an inner canvas that is shown again is built afresh.
    std::erase_if(caches, [](const std::unique_ptr<Cache>& cache) { return !cache->seen || !cache->canvas; });
    // Building may have put pictures into the atlas, and the lists already refer to their places.
    atlas.Upload();
}

std::vector<std::shared_ptr<CanvasDrawList>>
CanvasSystem::JoinFresh(const std::vector<std::shared_ptr<CanvasDrawList>>& lists) const {
    const auto isFresh = [&](const std::shared_ptr<CanvasDrawList>& list) {
        // Compares addresses: a list is fresh if Walk made it during this Prepare.
        return std::ranges::find(fresh, list.get()) != fresh.end();
    };
    std::vector<std::shared_ptr<CanvasDrawList>> joined;
    // Takes the longest run of fresh lists from `i`. An old list followed by two fresh ones and
    // another old one gives three lists, the middle one merged.
    for (std::size_t i = 0; i < lists.size();) {
        std::size_t end = i + 1;
        while (isFresh(lists[i]) && end < lists.size() && isFresh(lists[end])) {
            ++end;
        }
        // A list on its own is shared with the cache, not copied.
        if (end == i + 1) {
            joined.push_back(lists[i++]);
            continue;
        }
        // Lists built in this frame side by side are drawn as the one list they would have been on one canvas, with
        // the batches that meet at their seams joined, so that a page that changes all over costs no more calls.
        auto whole = std::make_shared<CanvasDrawList>();
        // The sizes are added up first so that the storage is allocated once. The parts themselves
        // stay unchanged in their caches, and are drawn separately again in a later frame that
        // doesn't rebuild them.
        std::size_t vertices = 0;
        std::size_t indices = 0;
        for (std::size_t part = i; part < end; ++part) {
            vertices += lists[part]->vertices.size();
            indices += lists[part]->indices.size();
        }
        whole->vertices.reserve(vertices);
        whole->indices.reserve(indices);
        for (; i < end; ++i) {
            const CanvasDrawList& part = *lists[i];
            // Read before the part is appended. With 100 vertices already there, the part's index
            // 3 becomes 103, and its batches move along by the indices in the same way.
            const auto firstVertex = static_cast<std::uint32_t>(whole->vertices.size());
            const auto firstIndex = static_cast<std::uint32_t>(whole->indices.size());
            whole->vertices.insert(whole->vertices.end(), part.vertices.begin(), part.vertices.end());
            for (const std::uint32_t index : part.indices) {
                whole->indices.push_back(firstVertex + index);
            }
            // Copied, because the cached batch must keep its own first index.
            for (CanvasBatch batch : part.batches) {
                batch.firstIndex += firstIndex;
                if (!whole->batches.empty()) {
                    CanvasBatch& last = whole->batches.back();
                    // One call draws one unbroken range of indices, so besides equal material,
                    // clip and textures the two ranges must meet exactly. Batches with a mask are
                    // not joined.
                    if (last.material == batch.material && last.clip == batch.clip &&
                        last.clipRadius == batch.clipRadius && !last.mask && !batch.mask &&
                        last.firstIndex + last.indexCount == batch.firstIndex &&
                        JoinTextures(last, batch.texture, batch.alphaPage, atlas)) {
                        last.indexCount += batch.indexCount;
                        continue;
                    }
                }
                whole->batches.push_back(std::move(batch));
            }
        }
        joined.push_back(std::move(whole));
    }
    return joined;
}

void CanvasSystem::AfterLateUpdate() {
    Prepare();
    // Every text prepares before the upload and submits after it, so that what preparing added to
    // the atlas is there when it is drawn.
    for (const Ref<TextMesh>& text : textMeshes) {
        text->Prepare();
    }
    atlas.Upload();
    for (const Ref<TextMesh>& text : textMeshes) {
        text->Submit();
    }
    submissions.clear();
    statistics.batches = 0;
    for (const Ref<Canvas>& canvas : canvases) {
        if (!canvas || !canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) {
            continue;
        }
        const Cache* cache = FindCache(*canvas);
        if (!cache) {
            continue;
        }
        // Read anew in each frame and not baked into the vertices, so the cached lists can be
        // reused after the canvas has moved.
        const Matrix4x4 toScreen = canvas->GetRectTransform().LocalToWorldMatrix();
        // A copy, so that the matrix, the layer and the world flag don't end up in the cache.
        for (Submission submission : cache->lists) {
            submission.matrix = toScreen;
            submission.world = canvas->GetRenderMode() == RenderMode::World;
            submission.layer = canvas->GetGameObject().Layer();
            if (submission.list->batches.empty()) {
                continue;
            }
            statistics.batches += static_cast<int>(submission.list->batches.size());
            if (submission.world) {
                SubmitWorldCanvas(submission.list, submission.matrix, submission.layer, submission.order);
            } else {
                SubmitOverlay(submission.list, submission.order, submission.matrix);
            }
            submissions.push_back(submission);
        }
    }
}

namespace {

// Exact, with no tolerance: even the smallest movement must rebuild, or an inner canvas would lag
// behind its parent.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

/// Whether an inner canvas's lists, built in the outermost canvas's space, still hold after its place was walked again.
bool SameEntry(const CanvasWalkState& a, const CanvasWalkState& b) {
    // blocksRaycasts is left out because drawing doesn't read it.
    return Same(a.toRoot.xAxis, b.toRoot.xAxis) && Same(a.toRoot.yAxis, b.toRoot.yAxis) &&
           Same(a.toRoot.origin, b.toRoot.origin) && a.alpha == b.alpha && a.clip == b.clip &&
           a.clipRadius == b.clipRadius;
}

} // namespace

CanvasSystem::Cache& CanvasSystem::CacheOf(Canvas& canvas) {
    if (Cache* found = FindCache(canvas)) {
        return *found;
    }
    // Caches are held by pointer, so a reference to one stays good when building an inner canvas
    // adds another.
    return *caches.emplace_back(std::make_unique<Cache>(Cache{.canvas = &canvas}));
}

// `entry` is the state at the canvas's own object, its placement included. Every canvas reached is
// marked as seen, also when its pieces are kept, or Prepare would drop its cache.
void CanvasSystem::Build(Canvas& canvas, CanvasWalkState entry, float density) {
    Cache& cache = CacheOf(canvas);
    cache.seen = true;
    // The pieces hold only if the picture, density and entry state are the same and each inner
    // canvas still exists and has a cache. One that was destroyed or dropped forces a new walk.
    const bool kept = cache.revision == canvas.PictureRevision() && cache.density == density &&
                      SameEntry(cache.entry, entry) && std::ranges::all_of(cache.pieces, [&](const Piece& piece) {
                          return piece.list || (piece.inner && FindCache(*piece.inner));
                      });
    if (!kept) {
        Walk(cache, entry, density);
        return;
    }
    // Nothing on this canvas changed, but something on one of its inner canvases may have.
    for (const Piece& piece : cache.pieces) {
        if (piece.inner) {
            // The inner canvas's place is set by this one, which hasn't changed, so the entry
            // state and density stored with it still apply.
            const Cache& inner = *FindCache(*piece.inner);
            Build(*piece.inner, inner.entry, inner.density);
        }
    }
}

void CanvasSystem::Walk(Cache& cache, CanvasWalkState entry, float density) {
    ++statistics.rebuiltCanvases;
    Canvas& canvas = *cache.canvas;
    // Noted before the walk, so a change made to the picture while walking is seen as new in the
    // next frame.
    cache.revision = canvas.PictureRevision();
    cache.entry = entry;
    cache.density = density;
    std::vector<Piece> pieces{{std::make_shared<CanvasDrawList>()}};

    // A lambda can't name itself, so it is handed itself as `self`. `state` is passed by value,
    // which keeps one child's clip and alpha from its siblings.
    const auto walk = [&](auto& self, RectTransform& rect, CanvasWalkState state, bool isRoot) -> void {
        GameObject& object = rect.GetGameObject();
        if (!object.IsActiveInHierarchy()) {
            return;
        }
        const CanvasParts& parts = rect.Parts();
        // The entry state already includes the placement of the canvas being walked; applying it
        // again would move an inner canvas twice.
        if (!isRoot) {
            state.toRoot = state.toRoot * LocalPlacement(rect);
            if (const Ref<Canvas> nested = parts.canvas) {
                if (!nested->IsEnabled()) {
                    return;
                }
                // An inner canvas with its own order leaves the masks above it but keeps their
                // alpha. The pointer search does the same.
                if (nested->OverridesSorting()) {
                    state.clip.reset();
                    state.clipRadius = 0;
                }
                // Drawn here, from lists of its own, built in their place so that pictures reach the atlas in the
                // order they are drawn; what follows it on this canvas goes into a new list.
                pieces.push_back({nullptr, nested});
                pieces.push_back({std::make_shared<CanvasDrawList>()});
                Build(*nested, state, density);
                // The subtree belongs to the inner canvas. A group or mask on this same object is
                // applied by the walk of that canvas, so it must not be applied here.
                return;
            }
        }
        if (const Ref<CanvasGroup> group = parts.group) {
            // Alphas multiply on the way down: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner
            // group ignores its parents.
            state.alpha = group->IgnoresParentGroups() ? group->Alpha() : state.alpha * group->Alpha();
        }
        if (const Ref<Mask> mask = parts.mask) {
            // The clip is an upright rectangle even under a turned mask, and the larger corner
            // radius wins when masks are nested.
            state.clip = Intersect(state.clip, Bounds(state.toRoot, rect.GetRect()));
            state.clipRadius = std::max(state.clipRadius, mask->CornerRadius() * state.toRoot.MeanScale());
        }
        // An invisible graphic is skipped, but its children are still walked, since a group
        // further down may ignore its parents and be visible.
        if (const Ref<Graphic> graphic = parts.graphic; graphic && state.alpha > 0) {
            // The mesh is asked for at its final size in pixels: a density of 2 under a scale of
            // 1.5 asks for 3.
            const GraphicMesh& mesh = graphic->MeshAt(density * state.toRoot.MeanScale());
            if (!mesh.IsEmpty()) {
                // A new Batcher for each graphic doesn't break batches, as the last batch is kept
                // in the list.
                Batcher batcher(*pieces.back().list, atlas);
                batcher.Add(mesh, state.toRoot, graphic->Tint(), graphic->GetMaterial(), state);
            }
        }
        for (Transform* child : rect.Children()) {
            if (RectTransform* childRect = ChildRect(child)) {
                self(self, *childRect, state, false);
            }
        }
    };
    walk(walk, canvas.GetRectTransform(), entry, true);
    // Lists left empty, for instance between two neighbouring inner canvases, are dropped; pieces
    // that stand for an inner canvas have no list and stay.
    std::erase_if(pieces, [](const Piece& piece) { return piece.list && piece.list->batches.empty(); });
    for (const Piece& piece : pieces) {
        if (piece.list) {
            // The address stays good after the move below, which moves the pointers and not the
            // lists.
            fresh.push_back(piece.list.get());
        }
    }
    cache.pieces = std::move(pieces);
}

CanvasSystem::Cache* CanvasSystem::FindCache(const Canvas& canvas) {
    const auto found = std::find_if(caches.begin(), caches.end(),
                                    [&](const std::unique_ptr<Cache>& c) { return c->canvas.Get() == &canvas; });
    return found != caches.end() ? found->get() : nullptr;
}

// Takes the stream by index and not by reference, because appending a stream may move the others.
void CanvasSystem::Gather(const Cache& cache, std::size_t stream, std::vector<Stream>& streams) {
    for (const Piece& piece : cache.pieces) {
        if (piece.list) {
            streams[stream].lists.push_back(piece.list);
            continue;
        }
        const Cache* inner = piece.inner ? FindCache(*piece.inner) : nullptr;
        // An inner canvas without a cache has nothing built to draw.
        if (!inner) {
            continue;
        }
        if (piece.inner->OverridesSorting()) {
            // Its own order, drawn after everything else of the same order on the canvases above it.
            streams.push_back({piece.inner->SortingOrder(), {}});
            Gather(*inner, streams.size() - 1, streams);
        } else {
            // Without an order of its own, the inner canvas's lists go between those before and
            // after it, which is where it is drawn.
            Gather(*inner, stream, streams);
        }
    }
}

} // namespace sitework::engine
