// The base of every control: it follows the pointer and the selection, and tints a graphic to show them.
#include "engine_api/canvas/widgets/selectable.h"

#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/events/execute_events.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sitework {

SITEWORK_ENUM_NAMES(SelectableTransition, None, ColorTint);
SITEWORK_ENUM_NAMES(Navigation, None, Automatic);

namespace {
/// A faded control shows this much of itself.
constexpr float kDisabledAlpha = 0.5f;
/// How much farther a control counts for each unit that it lies to the side of a move, squared.
constexpr float kAsideWeight = 4.0f;
/// A control lies that way while it is at most this many times as far to the side as ahead.
constexpr float kMaxAside = 2.5f;
} // namespace

void ColorBlock::DescribeFields(FieldTable<ColorBlock>& fields) {
    fields.Add("normal", &ColorBlock::normal);
    fields.Add("highlighted", &ColorBlock::highlighted);
    fields.Add("pressed", &ColorBlock::pressed);
    fields.Add("disabled", &ColorBlock::disabled);
    fields.Add("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::DescribeFields(FieldTable<Selectable>& fields) {
    fields.Add("interactable", &Selectable::interactable);
    fields.Add("transition", &Selectable::transition);
    fields.Add("navigation", &Selectable::navigation);
    fields.Add("targetGraphic", &Selectable::targetGraphic);
    fields.Add("colors", &Selectable::colors);
    fields.Add("focusGraphic", &Selectable::focusGraphic);
    fields.Add("fadeGroup", &Selectable::fadeGroup);
}
SITEWORK_COMPONENT(Selectable);

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(RectTransform::Of(*this));
}

void Selectable::SetInteractable(bool value) {
    if (interactable == value) {
        return;
    }
    interactable = value;
    if (!value && isSelected) {
        EventSystem::SetSelected({});
    }
    ShowState(false);
}

void Selectable::SetTargetGraphic(Ref<Graphic> value) {
    targetGraphic = value;
    ShowState(true);
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    ShowState(true);
}

void Selectable::SetTransition(SelectableTransition value) {
    transition = value;
    ShowState(true);
}

void Selectable::Select() {
    if (AcceptsInput()) {
        EventSystem::SetSelected(GetGameObject());
    }
}

Color Selectable::Tint() const {
    if (!IsInteractable()) {
        return colors.disabled;
    }
    if (isPointerDown && isPointerInside) {
        return colors.pressed;
    }
    if (isPointerInside || isSelected) {
        return colors.highlighted;
    }
    return colors.normal;
}

void Selectable::ShowState(bool instant) {
    if (transition == SelectableTransition::ColorTint && targetGraphic) {
        if (instant || !IsActiveAndEnabled()) {
            targetGraphic->SetTint(Tint());
        } else {
            targetGraphic->CrossFadeTint(Tint(), colors.fadeDuration);
        }
    }
    if (focusGraphic) {
        focusGraphic->SetEnabled(isSelected && IsInteractable());
    }
    if (fadeGroup) {
        fadeGroup->SetAlpha(IsInteractable() ? 1.0f : kDisabledAlpha);
    }
}

Ref<Selectable> Selectable::FindSelectable(MoveDirection direction) const {
    constexpr std::array<Vector2, 4> kDirections{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
    const Vector2 toward = kDirections[static_cast<int>(direction)];
    const Vector2 from = Center();
    Ref<Selectable> best;
    float bestScore = 0;
    for (const Ref<Selectable>& other : FindObjectsOfType<Selectable>()) {
        if (other.Get() == this || other->navigation == Navigation::None) {
            continue;
        }
        const Vector2 offset = other->Center() - from;
        const float along = Vector2::Dot(offset, toward);
        if (along <= 0) {
            continue;
        }
        // Nearer and straighter ahead is better: a control off to the side counts as farther, so that the stick
        // keeps to a row or a column where there is one.
        const float aside = offset.SqrMagnitude() - along * along;
        if (aside > kMaxAside * kMaxAside * along * along) {
            continue; // far more to the side than ahead: the last of a row does not jump to a corner
        }
        const float score = along / (along * along + kAsideWeight * aside);
        if (score > bestScore && other->IsReachable()) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

bool Selectable::IsReachable() const {
    if (!AcceptsInput()) {
        return false;
    }
    const Vector2 center = Center();
    const Ref<GameObject> hit = EventSystem::Raycast(center);
    if (hit && ExecuteEvents::FindHandler<ISelectHandler>(hit) == Ref<GameObject>(GetGameObject())) {
        return true;
    }
    // A row that its list has scrolled out of sight is reached by scrolling the list, when nothing covers the list.
    const Ref<ScrollRect> list = EnclosingList();
    if (!list) {
        return false;
    }
    const auto corners = list->Viewport().WorldCorners();
    const Rect view = Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    if (view.Contains(center)) {
        return false;
    }
    const Ref<GameObject> inView = EventSystem::Raycast(view.Center());
    return inView && inView->GetTransform().IsChildOf(list->GetTransform());
}

Ref<ScrollRect> Selectable::EnclosingList() const {
    for (Ref<Transform> node = GetTransform().Parent(); node; node = node->Parent()) {
        if (const Ref<ScrollRect> list = node->GetGameObject().GetComponent<ScrollRect>()) {
            return list;
        }
    }
    return {};
}

Ref<Selectable> Selectable::FindReachableNearest(Vector2 screenPoint) {
    // Asked each frame while a lost selection is looked for: the controls are tried nearest first, so that only those
    // nearer than the one found are cast a ray at, not every control of every page.
    std::vector<std::pair<float, Ref<Selectable>>> byDistance;
    for (const Ref<Selectable>& candidate : FindObjectsOfType<Selectable>()) {
        if (candidate->navigation != Navigation::None) {
            byDistance.emplace_back((candidate->Center() - screenPoint).SqrMagnitude(), candidate);
        }
    }
    std::ranges::stable_sort(byDistance, {}, &std::pair<float, Ref<Selectable>>::first);
    const auto reachable =
        std::ranges::find_if(byDistance, [](const auto& entry) { return entry.second->IsReachable(); });
    return reachable == byDistance.end() ? Ref<Selectable>() : reachable->second;
}

Vector2 Selectable::ScreenMiddle() {
    return {static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2};
}

Vector2 Selectable::Center() const {
    const auto corners = RectTransform::Of(*this).WorldCorners();
    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (!Accepts(event)) {
        return;
    }
    isPointerDown = true;
    ShowState(false);
}

void Selectable::OnPointerUp(PointerEventData& event) {
    if (!event.IsPrimary()) {
        return;
    }
    isPointerDown = false;
    ShowState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside = true;
    ShowState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside = false;
    ShowState(false);
}

void Selectable::OnSelect() {
    isSelected = true;
    if (const Ref<ScrollRect> list = EnclosingList()) {
        list->Reveal(RectTransform::Of(*this));
    }
    ShowState(false);
}

void Selectable::OnDeselect() {
    isSelected = false;
    ShowState(false);
}

void Selectable::OnMove(MoveDirection direction) {
    if (navigation == Navigation::None) {
        return;
    }
    if (const Ref<Selectable> next = FindSelectable(direction)) {
        next->Select();
    }
}

void Selectable::OnEnable() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
    ShowState(true);
}

void Selectable::OnDisable() {
    isPointerDown = false;
    isPointerInside = false;
    if (isSelected && EventSystem::Selected() == Ref<GameObject>(GetGameObject())) {
        EventSystem::SetSelected({});
    }
    isSelected = false;
    ShowState(true);
}

} // namespace sitework
