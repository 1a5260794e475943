// The action menu of the things in the world.
#include "ui/context_menu/context_menu.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/canvas/events/execute_events.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/context_menu/context_menu_button.h"
#include "ui/context_menu/context_menu_provider.h"
#include "ui/controls/animated_button.h"
#include "ui/sound/ui_sound_player.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace sitework {

namespace {
/// Collider to provider, for the whole game.
EngineStatic<std::unordered_map<const Collider*, Ref<IContextMenuProvider>>> providers;
} // namespace

void ContextMenu::RegisterProvider(Ref<IContextMenuProvider> provider) {
    for (const Ref<Collider>& collider : provider->GetContextColliders()) {
        if (const Collider* key = collider.Get()) {
            providers->try_emplace(key, provider);
        }
    }
}

void ContextMenu::UnregisterProvider(const IContextMenuProvider& provider) {
    for (const Ref<Collider>& collider : provider.GetContextColliders()) {
        providers->erase(collider.Get());
    }
}

Ref<IContextMenuProvider> ContextMenu::FindProvider(const Collider& collider) {
    const auto found = providers->find(&collider);
    return found != providers->end() ? found->second : Ref<IContextMenuProvider>();
}

Ref<IContextMenuProvider> ContextMenu::PickProvider(std::span<const Ref<Collider>> hits) {
    Ref<IContextMenuProvider> best;
    for (const Ref<Collider>& hit : hits) {
        if (!hit) {
            continue;
        }
        // One with nothing to offer now, such as a place whose every action leads nowhere yet, opens no empty menu.
        const Ref<IContextMenuProvider> provider = FindProvider(*hit);
        if (!provider || !provider->IsContextMenuAvailable() || provider->GetContextEntries().empty()) {
            continue;
        }
        if (!best || provider->GetPickPriority() > best->GetPickPriority()) {
            best = provider;
        }
    }
    return best;
}

void ContextMenu::Start() {
    ManagedBehaviour::Start();
    rectTransform = GetComponent<RectTransform>();
    animator->InitializeHidden();
    GetGameObject().SetActive(true);
    buttonGroup->GetGameObject().SetActive(false);
    buttonGroup->SetInteractable(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->Initialize(static_cast<std::int32_t>(i));
    }
    backdrop->SetVisible(false);
    backdrop->GetPointerEnterEvent().Add({this, &ContextMenu::TakeOverPress});
    backdrop->GetPointerEnterEvent().Add({this, [this](PointerEventData&) { ShowCaption(); }});
    backdrop->GetPointerUpEvent().Add({this, &ContextMenu::ReleasePress});
}

void ContextMenu::ReleasePress(PointerEventData& /*event*/) {
    // Let go over an entry, the finger clicks that entry, whose slot took the press as the finger slid onto it. The
    // finger that opened the menu let go anywhere else leaves it open for a tap on an entry; any later tap beside the
    // entries closes it.
    const bool openingFinger = std::exchange(openingPressHeld, false);
    if (openingFinger && targetState == ContextMenuState::Open) {
        return;
    }
    Close();
}

void ContextMenu::TakeOverPress(PointerEventData& event) {
    const Ref<GameObject> object = &backdrop->GetGameObject();
    ExecuteEvents::Execute(object, &ISelectHandler::OnSelect);
    ExecuteEvents::Execute(object, &IPointerDownHandler::OnPointerDown, event);
    event.pointerPress = object;
}

Vector2 ContextMenu::KeptOnScreen(Vector2 point) const {
    const Ref<RectTransform> area = rectTransform->ParentRect();
    if (!area) {
        return point;
    }
    // The ring's rectangle and the caption over it, about the menu's pivot; the caption is laid out in the ring's.
    const Rect ring = rectTransform->GetRect();
    Vector2 low = ring.Min();
    Vector2 high = ring.Max();
    if (captionGroup) {
        const RectTransform& label = RectTransform::Of(*captionGroup);
        const Vector2 size = ring.Size();
        low = Vector2::Min(low, ring.Min() + Vector2::Scale(size, label.AnchorMin()) + label.OffsetMin());
        high = Vector2::Max(high, ring.Min() + Vector2::Scale(size, label.AnchorMax()) + label.OffsetMax());
    }
    // On a screen too small for the whole of it, the side nearest the finger shows.
    const Vector2 screen = area->Size();
    const auto keep = [](float at, float below, float above, float length) {
        return std::max(std::min(at, length - above), -below);
    };
    return {keep(point.x, low.x, high.x, screen.x), keep(point.y, low.y, high.y, screen.y)};
}

void ContextMenu::OpenAtScreenPosition(Vector2 point) {
    rectTransform->SetAnchoredPosition(KeptOnScreen(point));
    SetState(ContextMenuState::AtPoint);
    InterfaceRoot::SetHudVisible(false);
}

void ContextMenu::Open(Ref<IContextMenuProvider> provider) {
    pausedByMenu = InterfaceRoot::SetGamePaused(true);
    target = provider;
    // A long press opens the menu while its finger is still down; a menu opened otherwise has no such finger.
    openingPressHeld = Input::GetMouseButton(MouseButton::Left) || !Input::Touches().empty();
    BuildButtons(target->GetContextEntries());
    SetState(ContextMenuState::Open);
    PlayUISound(UISoundId::ContextMenu);
}

void ContextMenu::Close() {
    if (pausedByMenu) {
        InterfaceRoot::SetGamePaused(false);
        pausedByMenu = false;
    }
    openingPressHeld = false;
    SetCaptionVisible(false);
    SetState(ContextMenuState::Closed);
    InterfaceRoot::SetHudVisible(true);
}

void ContextMenu::ClearHighlightMask(std::int32_t mask) {
    if (mask == 0 || (mask & highlightMask) != 0) {
        highlightMask = 0;
    }
}

void ContextMenu::NotifyHighlightUsed() {
    if (target) {
        target->OnContextActionUsed(highlightMask);
    }
}

void ContextMenu::ShowCaption() {
    if (!target) {
        return;
    }
    caption->SetText(target->GetContextCaption());
    caption->SetColor(ValueTextFormatter::PaletteTint(kCaptionColor));
}

void ContextMenu::ShowEntryLabel(std::string_view label) {
    caption->SetText(label);
    caption->SetColor(ValueTextFormatter::PaletteTint(kLabelColor));
}

void ContextMenu::SetCaptionVisible(bool visible) {
    if (visible) {
        // A pointer that came onto an entry while the menu was still opening rests on it: its label stays.
        if (hoveredEntry) {
            ShowEntryLabel(hoveredEntry->label);
        } else {
            ShowCaption();
        }
    }
    captionGroup->SetAlpha(visible ? 1.0f : 0.0f);
}

void ContextMenu::SetState(ContextMenuState value) {
    state = ContextMenuState::Changing;
    targetState = value;
    UIState look = UIState::Normal;
    switch (value) {
    case ContextMenuState::Closed: look = UIState::Hidden; break;
    case ContextMenuState::AtPoint: look = UIState::Normal; break;
    case ContextMenuState::Open:
        buttonGroup->GetGameObject().SetActive(true);
        buttonGroup->SetInteractable(true);
        backdrop->SetVisible(true);
        look = UIState::Active;
        break;
    default: return;
    }
    animator->SetStateThen(look, {this, &ContextMenu::OnStateReached});
    if (animator->TargetState() == look && animator->CurrentState() == look && state == ContextMenuState::Changing) {
        // Already in that look: the animator calls nothing back.
        OnStateReached();
    }
}

void ContextMenu::OnStateReached() {
    state = targetState;
    buttonGroup->SetInteractable(state == ContextMenuState::Open);
    if (state == ContextMenuState::Open) {
        SetCaptionVisible(true);
    } else if (state == ContextMenuState::Closed) {
        buttonGroup->GetGameObject().SetActive(false);
        ResetButtons();
        backdrop->SetVisible(false);
    }
}

void ContextMenu::ResetButtons() {
    hoveredEntry = nullptr;
    for (const Ref<ContextMenuButton>& button : buttons) {
        button->SetShown(false, false);
    }
}

void ContextMenu::BuildButtons(const std::vector<ContextMenuEntry>& entries) {
    ResetButtons();
    for (const ContextMenuEntry& entry : entries) {
        buttons.at(static_cast<std::size_t>(entry.slot))->Setup(entry);
    }
}

void ContextMenu::DescribeFields(FieldTable<ContextMenu>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("backdrop", &ContextMenu::backdrop);
    fields.Require("buttons", &ContextMenu::buttons);
    fields.Require("buttonGroup", &ContextMenu::buttonGroup);
    fields.Require("animator", &ContextMenu::animator);
    fields.Require("captionGroup", &ContextMenu::captionGroup);
    fields.Require("caption", &ContextMenu::caption);
}

SITEWORK_COMPONENT(ContextMenu);

} // namespace sitework
