// Which of the interface's graphics lie under a point of the screen, front first, and the event system's selection.
#include "engine/canvas/canvas_events.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/canvas_walk.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/mask.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/math/plane.h"
#include "engine_api/rendering/camera.h"

#include <cmath>

namespace sitework {
namespace {

using engine::CanvasWalkState;

// Finds the graphics under a screen point and converts points between the screen and rectangles. A
// search carries the point into the space of each outermost canvas, walks that canvas's tree with
// the placement, clip and group state gathered on the way, and sorts the hits of the canvases
// front first. The walk has to follow the same rules as the one that draws, or the pointer would
// hit something other than what is seen. The event system's calls are passed on to the canvas
// system's events and do nothing, or return an empty result, while there is no canvas system.
std::optional<engine::Affine2> Inverse(const engine::Affine2& mapping) {
    const float determinant = Vector2::Cross(mapping.xAxis, mapping.yAxis);
    // A mapping scaled to nothing along an axis flattens the rectangle to a line or a point; it
    // can't be undone, and nothing in it can be hit.
    if (std::abs(determinant) < 1e-12f) {
        return std::nullopt;
    }
    // The axes are inverted first, then the origin is carried through them. A scale of 2 with
    // origin (10, 0) has determinant 4 and gives axes (0.5, 0) and (0, 0.5) with origin (-5, 0),
    // so 10 maps back to 0.
    const engine::Affine2 turned{{mapping.yAxis.y / determinant, -mapping.xAxis.y / determinant},
                                 {-mapping.yAxis.x / determinant, mapping.xAxis.x / determinant},
                                 {}};
    return engine::Affine2{turned.xAxis, turned.yAxis, -turned.Direction(mapping.origin)};
}

/// Whether a point of a rectangle's space lies inside the ellipse that the rectangle bounds.
bool InsideEllipse(const Rect& area, Vector2 local) {
    const float halfWidth = area.width * 0.5f;
    const float halfHeight = area.height * 0.5f;
    // An empty rectangle holds no point, and its half sizes would be divided by below.
    if (halfWidth <= 0 || halfHeight <= 0) {
        return false;
    }
    // Scaled so that the ellipse becomes the unit circle: in an area from 0 to 100, x = 75 gives
    // 0.5.
    const float x = (local.x - (area.XMin() + halfWidth)) / halfWidth;
    const float y = (local.y - (area.YMin() + halfHeight)) / halfHeight;
    return x * x + y * y <= 1;
}

// The canvas's own camera comes before the main one; callers still test the result for null.
Ref<Camera> CameraFor(const Canvas& root) {
    if (root.WorldCamera()) {
        return root.WorldCamera();
    }
    return Camera::Main();
}

/// Where a screen point falls in the space of the outermost canvas, and how far away that is.
bool ScreenToRoot(const Canvas& root, Vector2 screenPoint, Vector2& point, float& distance) {
    const RectTransform& rect = root.GetRectTransform();
    distance = 0;
    // Outside world mode the canvas's transform is itself in screen pixels, so no camera is needed
    // and the distance stays 0.
    if (root.GetRenderMode() != RenderMode::World) {
        const Vector3 local = rect.InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
        point = {local.x, local.y};
        return true;
    }
    const Ref<Camera> camera = CameraFor(root);
    if (!camera) {
        return false;
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // The canvas is taken as an endless plane through its position; whether the point lies within
    // a rectangle is decided later, in Collect.
    const Plane plane(rect.Forward(), rect.Position());
    if (!plane.Raycast(ray, distance)) {
        return false;
    }
    const Vector3 local = rect.InverseTransformPoint(ray.GetPoint(distance));
    point = {local.x, local.y};
    return true;
}

// Walks depth first. `state` and `order` are passed by value, so what one branch changes doesn't
// reach its siblings, while `depth` is shared and keeps counting through the whole tree.
void Collect(RectTransform& rect, CanvasWalkState state, Vector2 point, int order, float distance, int& depth,
             std::vector<GraphicHit>& hits, bool isRoot) {
    if (!rect.GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    const CanvasParts& parts = rect.Parts();
    // The point is already in the outermost canvas's own space, so that canvas's placement is left
    // out.
    if (!isRoot) {
        state.toRoot = state.toRoot * engine::LocalPlacement(rect);
        if (const Ref<Canvas> inner = parts.canvas) {
            if (!inner->IsEnabled()) {
                return;
            }
            // A canvas with its own order leaves the masks above it, for its whole subtree, but
            // keeps their group state.
            if (inner->OverridesSorting()) {
                order = inner->SortingOrder();
                state.clip.reset();
                state.clipRadius = 0;
            }
        }
    }
    if (const Ref<CanvasGroup> group = parts.group) {
        // A group that ignores its parents starts again from true, so its own setting alone
        // decides; otherwise one refusal above is enough to let the pointer through.
        state.blocksRaycasts = (state.blocksRaycasts || group->IgnoresParentGroups()) && group->BlocksRaycasts();
    }
    // Set before the graphic is tested, so a mask also clips the graphic on its own object.
    if (const Ref<Mask> mask = parts.mask) {
        state.clip = engine::Intersect(state.clip, engine::Bounds(state.toRoot, rect.GetRect()));
        state.clipRadius = std::max(state.clipRadius, mask->CornerRadius() * state.toRoot.MeanScale());
    }
    // Counted for objects without a graphic too. Parents come before children and earlier siblings
    // before later ones, so a greater depth lies further in front.
    ++depth;
    if (const Ref<Graphic> graphic = parts.graphic;
        graphic && graphic->IsRaycastTarget() && state.blocksRaycasts && engine::InsideClip(state, point)) {
        // The test is made in the rectangle's own space, so that turned and scaled rectangles are
        // hit where they are drawn. Points on the edges count as inside.
        if (const auto toLocal = Inverse(state.toRoot)) {
            const Vector2 local = toLocal->Point(point);
            const Rect area = rect.GetRect();
            if (local.x >= area.XMin() && local.x <= area.XMax() && local.y >= area.YMin() && local.y <= area.YMax() &&
                (!graphic->IsRaycastRound() || InsideEllipse(area, local))) {
                hits.push_back({graphic, order, depth, distance});
            }
        }
    }
    for (Transform* child : rect.Children()) {
        if (RectTransform* childRect = engine::ChildRect(child)) {
            Collect(*childRect, state, point, order, distance, depth, hits, false);
        }
    }
}

} // namespace

void Canvas::RaycastAll(Vector2 screenPoint, std::vector<GraphicHit>& hits) {
    hits.clear();
    auto* system = engine::CanvasSystem::TryGet();
    if (!system) {
        return;
    }
    std::vector<std::pair<bool, GraphicHit>> found; // whether it is in the world, and the hit
    for (const Ref<Canvas>& canvas : system->Canvases()) {
        // Inner canvases are reached through the outermost one, with the placement and clip that
        // they inherit; searching them here as well would report their graphics twice.
        if (!canvas || !canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) {
            continue;
        }
        Vector2 point;
        float distance = 0;
        if (!ScreenToRoot(*canvas, screenPoint, point, distance)) {
            continue;
        }
        std::vector<GraphicHit> own;
        int depth = 0;
        Collect(canvas->GetRectTransform(), {}, point, canvas->SortingOrder(), distance, depth, own, true);
        for (const GraphicHit& hit : own) {
            found.emplace_back(canvas->GetRenderMode() == RenderMode::World, hit);
        }
    }
    // After screen before world come, for world canvases, the nearer one, then the higher sorting
    // order, then the greater depth. Hits of one canvas share their distance, so order and depth
    // decide among them. Full ties keep the order in which the canvases are listed.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return !a.first; // what covers the screen lies over the world
        }
        if (a.first && a.second.distance != b.second.distance) {
            return a.second.distance < b.second.distance;
        }
        if (a.second.sortingOrder != b.second.sortingOrder) {
            return a.second.sortingOrder > b.second.sortingOrder;
        }
        return a.second.depth > b.second.depth;
    });
    for (const auto& entry : found) {
        hits.push_back(entry.second);
    }
}

// Brings only the layout up to date, so that sizes can be read at once; draw lists are not rebuilt
// here.
void Canvas::ForceUpdateCanvases() {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->UpdateLayout();
    }
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    std::vector<GraphicHit> hits;
    Canvas::RaycastAll(screenPoint, hits);
    results.clear();
    for (const GraphicHit& hit : hits) {
        results.push_back({hit.graphic->GetGameObject()});
    }
}

Ref<GameObject> EventSystem::Raycast(Vector2 screenPoint) {
    std::vector<GraphicHit> hits;
    Canvas::RaycastAll(screenPoint, hits);
    return hits.empty() ? Ref<GameObject>() : Ref<GameObject>(hits.front().graphic->GetGameObject());
}

Ref<GameObject> EventSystem::Selected() {
    auto* system = engine::CanvasSystem::TryGet();
    return system ? system->Events().Selected() : Ref<GameObject>();
}

void EventSystem::SetSelected(Ref<GameObject> object) {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Events().SetSelected(object);
    }
}

bool EventSystem::IsNavigating() {
    auto* system = engine::CanvasSystem::TryGet();
    return system && system->Events().IsNavigating();
}

bool EventSystem::SubmittedThisFrame() {
    auto* system = engine::CanvasSystem::TryGet();
    return system && system->Events().SubmittedThisFrame();
}

// Passes true for `fromOutside`, which lets the selection be looked for again even while the gate
// is shut.
void EventSystem::NavigateTo(const Selectable& control) {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Events().NavigateTo(control, true);
    }
}

void EventSystem::EndNavigation() {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Events().EndNavigation();
    }
}

void EventSystem::SetNavigationGate(std::function<bool()> gate) {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Events().SetNavigationGate(std::move(gate));
    }
}

float EventSystem::DragThreshold() {
    return engine::CanvasEvents::kDragThreshold;
}

// Without a camera the point is taken to be in screen pixels already, and its z is dropped.
Vector2 RectTransformUtility::WorldToScreenPoint(Ref<Camera> camera, const Vector3& point) {
    if (!camera) {
        return {point.x, point.y};
    }
    const Vector3 screen = camera->WorldToScreenPoint(point);
    return {screen.x, screen.y};
}

namespace {
Ref<Camera> CameraOf(const RectTransform& rect, Ref<Camera> given) {
    const Ref<Canvas> root = Canvas::RootOf(rect);
    // A camera given for a canvas that isn't in the world is ignored, since its transform is in
    // pixels.
    if (!root || root->GetRenderMode() != RenderMode::World) {
        return {};
    }
    return given ? given : CameraFor(*root);
}
} // namespace

Vector2 RectTransformUtility::LocalToScreenPoint(const RectTransform& rect, Vector2 localPoint) {
    return WorldToScreenPoint(CameraOf(rect, {}), rect.TransformPoint({localPoint.x, localPoint.y, 0}));
}

// `localPoint` is zero when this returns false. It may lie outside the rectangle when this returns
// true, as the plane has no edges.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Ref<Camera> camera, Vector2& localPoint) {
    localPoint = {};
    const Ref<Camera> used = CameraOf(rect, camera);
    if (!used) {
        const Vector3 local = rect.InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
        localPoint = {local.x, local.y};
        return true;
    }
    const Ray ray = used->ScreenPointToRay(screenPoint);
    const Plane plane(rect.Forward(), rect.Position());
    float distance = 0;
    if (!plane.Raycast(ray, distance)) {
        return false;
    }
    const Vector3 local = rect.InverseTransformPoint(ray.GetPoint(distance));
    localPoint = {local.x, local.y};
    return true;
}

// Tests the bare rectangle, edges included; masks, groups and whether the object is active play no
// part.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        Ref<Camera> camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    const Rect area = rect.GetRect();
    return local.x >= area.XMin() && local.x <= area.XMax() && local.y >= area.YMin() && local.y <= area.YMax();
}

} // namespace sitework
