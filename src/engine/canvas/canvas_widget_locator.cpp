// Finds widgets and labels on the live canvases by name and by text, as a replay asks for them.
#include "engine/canvas/canvas_widget_locator.h"

#include "engine/canvas/canvas_system.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/gui/gui.h"
#include "engine_api/objects/component_cast.h"

#include <cmath>

namespace sitework::engine {
namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        if (slash != 0) {
            parts.push_back(path.substr(0, slash));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

/// Each earlier name is an object above the later one, in that order.
bool MatchesPath(const RectTransform& rect, const std::vector<std::string_view>& parts) {
    if (parts.empty() || rect.GetGameObject().Name() != parts.back()) {
        return false;
    }
    std::size_t wanted = parts.size() - 1;
    for (Ref<Transform> node = rect.Parent(); node && wanted > 0; node = node->Parent()) {
        if (node->GetGameObject().Name() == parts[wanted - 1]) {
            --wanted;
        }
    }
    return wanted == 0;
}

bool IsVisible(const RectTransform& rect) {
    if (!rect.GetGameObject().IsActiveInHierarchy()) {
        return false;
    }
    const Ref<Canvas> root = Canvas::RootOf(rect);
    if (!root || !root->IsActiveAndEnabled()) {
        return false;
    }
    for (Ref<RectTransform> node = const_cast<RectTransform*>(&rect); node; node = node->ParentRect()) {
        if (node->Parts().canvas && !node->Parts().canvas->IsEnabled()) {
            return false;
        }
        if (const Ref<CanvasGroup> group = node->Parts().group) {
            if (group->Alpha() <= 0) {
                return false;
            }
            if (group->IgnoresParentGroups()) {
                break;
            }
        }
    }
    const Vector2 size = rect.Size();
    return size.x > 0 && size.y > 0;
}

/// Markup aside, with runs of spaces made one.
std::string PlainWords(std::string_view text) {
    std::string plain;
    bool inTag = false;
    for (const char c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            const bool space = c == ' ' || c == '\n' || c == '\t';
            if (!(space && (plain.empty() || plain.back() == ' '))) {
                plain.push_back(space ? ' ' : c);
            }
        }
    }
    while (!plain.empty() && plain.back() == ' ') {
        plain.pop_back();
    }
    return plain;
}

template <class Match>
std::optional<WidgetPlace> FindBest(Match matches) {
    std::optional<WidgetPlace> best;
    auto* system = CanvasSystem::TryGet();
    if (!system) {
        return best;
    }
    system->UpdateLayout();
    const auto visit = [&](auto& self, RectTransform& rect) -> bool {
        if (!rect.GetGameObject().IsActiveInHierarchy()) {
            return false;
        }
        if (matches(rect) && IsVisible(rect)) {
            const WidgetPlace place = CanvasWidgetLocator::PlaceOf(rect);
            if (!best || (place.reachable && !best->reachable)) {
                best = place;
            }
            if (place.reachable) {
                return true;
            }
        }
        for (Transform* child : rect.Children()) {
            if (auto* childRect = ComponentAs<RectTransform>(child); childRect && self(self, *childRect)) {
                return true;
            }
        }
        return false;
    };
    for (const Ref<Canvas>& canvas : std::vector(system->Canvases())) {
        if (canvas && canvas->IsRootCanvas() && visit(visit, canvas->GetRectTransform())) {
            break;
        }
    }
    return best;
}

} // namespace

WidgetPlace CanvasWidgetLocator::PlaceOf(const RectTransform& rect) {
    const Ref<Canvas> root = Canvas::RootOf(rect);
    Vector2 min{INFINITY, INFINITY};
    Vector2 max{-INFINITY, -INFINITY};
    for (const Vector3& corner : rect.WorldCorners()) {
        const Vector2 point = RectTransformUtility::WorldToScreenPoint(
            root && root->GetRenderMode() == RenderMode::World ? root->WorldCamera() : Ref<Camera>(), corner);
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    }
    WidgetPlace place{(min + max) * 0.5f, max - min, false};
    bool interactable = CanvasGroup::AllowsInteraction(rect);
    if (const Ref<Selectable> selectable = rect.GetComponent<Selectable>()) {
        interactable = interactable && selectable->IsActiveAndEnabled() && selectable->IsInteractable();
    }
    const Ref<GameObject> hit = EventSystem::Raycast(place.center);
    // A press reaches it when what it lands on is the object, lies on it, or is the control that holds it, and no
    // window of the immediate-mode layers lies over it.
    place.reachable = interactable && hit &&
                      (hit->GetTransform().IsChildOf(rect) || rect.IsChildOf(hit->GetTransform())) &&
                      !Gui::IsOverWindow(place.center);
    return place;
}

std::optional<WidgetPlace> CanvasWidgetLocator::FindWidget(std::string_view path) const {
    const std::vector<std::string_view> parts = Split(path);
    return FindBest([&](const RectTransform& rect) { return MatchesPath(rect, parts); });
}

std::optional<WidgetPlace> CanvasWidgetLocator::FindText(std::string_view text) const {
    const std::string wanted = PlainWords(text);
    return FindBest([&](const RectTransform& rect) {
        const Ref<Text> label = rect.GetComponent<Text>();
        return label && label->IsActiveAndEnabled() && PlainWords(label->GetText()).find(wanted) != std::string::npos;
    });
}

} // namespace sitework::engine
