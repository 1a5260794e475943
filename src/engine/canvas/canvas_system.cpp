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
#include "engine_api/rendering/texture2d.h"

namespace sitework::engine {
namespace {

CanvasVertex Lerp(const CanvasVertex& a, const CanvasVertex& b, float t) {
    return {Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            Color32(Color::LerpUnclamped(a.color.ToColor(), b.color.ToColor(), t))};
}

/// Cuts a triangle to an upright rectangle; the result is a convex polygon of up to seven corners.
std::vector<CanvasVertex> ClipTriangle(const std::array<CanvasVertex, 3>& triangle, const Rect& clip) {
    std::vector<CanvasVertex> polygon(triangle.begin(), triangle.end());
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

/// Puts graphics into draw lists, starting a batch only when the texture, material or clip changes.
class Batcher {
public:
    explicit Batcher(CanvasDrawList& list) : list(list) {}

    void Add(const GraphicMesh& mesh, const Affine2& toRoot, Color tint, const std::shared_ptr<Material>& material,
             const CanvasWalkState& state, const std::shared_ptr<Texture>& whiteTexture) {
        const bool roundClip = state.clip && state.clipRadius > 0;
        for (const GraphicMesh::Section& section : mesh.sections) {
            const std::shared_ptr<Texture>& texture = section.texture ? section.texture : whiteTexture;
            Use(texture, material, roundClip ? state.clip : std::nullopt, roundClip ? state.clipRadius : 0);
            for (std::uint32_t i = 0; i + 2 < section.indexCount; i += 3) {
                std::array<CanvasVertex, 3> triangle;
                for (int corner = 0; corner < 3; ++corner) {
                    CanvasVertex vertex = mesh.vertices[mesh.indices[section.firstIndex + i + corner]];
                    vertex.position = toRoot.Point(vertex.position);
                    Color color = vertex.color.ToColor() * tint;
                    color.a *= state.alpha;
                    vertex.color = Color32(color);
                    triangle[corner] = vertex;
                }
                if (state.clip && !roundClip) {
                    AddClipped(triangle, *state.clip);
                } else {
                    AddTriangle(triangle);
                }
            }
        }
    }

private:
    void Use(const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material,
             std::optional<Rect> clip, float radius) {
        if (!list.batches.empty()) {
            const CanvasBatch& last = list.batches.back();
            if (last.texture == texture && last.material == material && last.clip == clip &&
                last.clipRadius == radius) {
                return;
            }
            if (last.indexCount == 0) {
                list.batches.pop_back();
            }
        }
        CanvasBatch& batch = list.batches.emplace_back();
        batch.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        batch.texture = texture;
        batch.material = material;
        batch.clip = clip;
        batch.clipRadius = radius;
    }

    void AddTriangle(const std::array<CanvasVertex, 3>& triangle) {
        const auto first = static_cast<std::uint32_t>(list.vertices.size());
        list.vertices.insert(list.vertices.end(), triangle.begin(), triangle.end());
        list.indices.insert(list.indices.end(), {first, first + 1, first + 2});
        list.batches.back().indexCount += 3;
    }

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
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            AddTriangle({polygon[0], polygon[i], polygon[i + 1]});
        }
    }

    CanvasDrawList& list;
};

} // namespace

/// The lists of one outermost canvas while they are being built.
struct CanvasSystem::Built {
    std::vector<std::shared_ptr<CanvasDrawList>> lists;
    std::vector<Batcher> batchers;
    std::vector<int> orders;
};

CanvasSystem::CanvasSystem()
    : events(std::make_unique<CanvasEvents>()), locator(std::make_unique<CanvasWidgetLocator>()) {}

CanvasSystem::~CanvasSystem() = default;

FontLibrary& CanvasSystem::Fonts() {
    if (!fonts) {
        fonts = std::make_unique<FontLibrary>();
    }
    return *fonts;
}

void CanvasSystem::Register(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), Ref<Canvas>(&canvas)) == canvases.end()) {
        canvases.push_back(&canvas);
    }
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, Ref<Canvas>(&canvas));
}

void CanvasSystem::Register(TextMesh& text) {
    textMeshes.push_back(&text);
}

void CanvasSystem::Unregister(TextMesh& text) {
    std::erase(textMeshes, Ref<TextMesh>(&text));
}

void CanvasSystem::BeforeUpdate() {
    UpdateLayout();
    events->Process();
}

void CanvasSystem::UpdateLayout() {
    std::erase_if(canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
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
    std::erase_if(caches, [](const Cache& cache) { return !cache.canvas || !cache.canvas->IsActiveAndEnabled(); });
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas && canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) {
            Rebuild(*canvas);
        }
    }
    atlas.Upload();
}

void CanvasSystem::AfterLateUpdate() {
    Prepare();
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
        const auto cache =
            std::find_if(caches.begin(), caches.end(), [&](const Cache& c) { return c.canvas == canvas; });
        if (cache == caches.end()) {
            continue;
        }
        const Matrix4x4 toScreen = canvas->GetRectTransform().LocalToWorldMatrix();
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

void CanvasSystem::Rebuild(Canvas& root) {
    auto cache = std::find_if(caches.begin(), caches.end(), [&](const Cache& c) { return c.canvas.Get() == &root; });
    if (cache == caches.end()) {
        cache = caches.insert(caches.end(), Cache{&root, 0, {}});
    }
    if (cache->revision == root.PictureRevision()) {
        return;
    }
    cache->revision = root.PictureRevision();
    ++statistics.rebuiltCanvases;

    std::vector<std::shared_ptr<CanvasDrawList>> lists{std::make_shared<CanvasDrawList>()};
    std::vector<int> orders{root.SortingOrder()};
    const float baseDensity = root.ScaleFactor() > 0 ? root.ScaleFactor() : 1;
    const std::shared_ptr<Texture> white = atlas.FirstPage();

    const auto walk = [&](auto& self, RectTransform& rect, CanvasWalkState state, bool isRoot) -> void {
        GameObject& object = rect.GetGameObject();
        if (!object.IsActiveInHierarchy()) {
            return;
        }
        const CanvasParts& parts = rect.Parts();
        if (!isRoot) {
            state.toRoot = state.toRoot * LocalPlacement(rect);
            if (const Ref<Canvas> inner = parts.canvas) {
                if (!inner->IsEnabled()) {
                    return;
                }
                if (inner->OverridesSorting()) {
                    state.list = static_cast<int>(lists.size());
                    lists.push_back(std::make_shared<CanvasDrawList>());
                    orders.push_back(inner->SortingOrder());
                    state.clip.reset();
                    state.clipRadius = 0;
                }
            }
        }
        if (const Ref<CanvasGroup> group = parts.group) {
            state.alpha = group->IgnoresParentGroups() ? group->Alpha() : state.alpha * group->Alpha();
        }
        if (const Ref<Mask> mask = parts.mask) {
            state.clip = Intersect(state.clip, Bounds(state.toRoot, rect.GetRect()));
            state.clipRadius = std::max(state.clipRadius, mask->CornerRadius() * state.toRoot.MeanScale());
        }
        if (const Ref<Graphic> graphic = parts.graphic; graphic && state.alpha > 0) {
            const float density = baseDensity * state.toRoot.MeanScale();
            const GraphicMesh& mesh = graphic->MeshAt(density);
            if (!mesh.IsEmpty()) {
                Batcher batcher(*lists[state.list]);
                batcher.Add(mesh, state.toRoot, graphic->Tint(), graphic->GetMaterial(), state, white);
            }
        }
        for (Transform* child : rect.Children()) {
            if (auto* childRect = dynamic_cast<RectTransform*>(child)) {
                self(self, *childRect, state, false);
            }
        }
    };
    walk(walk, root.GetRectTransform(), CanvasWalkState{}, true);

    cache->lists.clear();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        cache->lists.push_back({lists[i], orders[i]});
    }
}

} // namespace sitework::engine
