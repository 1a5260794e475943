// One button slot of the context menu: it shows an entry's icon, runs its action and tells the menu which label the
// finger is over.
#include "ui/context_menu/context_menu_button.h"

#include "engine_api/canvas/events/event_data.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/context_menu/context_menu.h"
#include "ui/context_menu/context_menu_entry.h"
#include "ui/context_menu/context_menu_provider.h"
#include "ui/controls/animated_button.h"

namespace sitework {

namespace {
constexpr std::int32_t kSlotCount = 8;
constexpr const char* kFallbackIcon = "ui/icons/play";
} // namespace

void ContextMenuButton::Initialize(std::int32_t slotIndex) {
    slotBit = slotIndex < kSlotCount ? 1 << slotIndex : 0;
    // Let go over this entry, the menu closes and the entry's click runs it. The finger that slid onto this entry and
    // on over a disabled one lets go as it would beside the entries.
    button->GetPointerUpEvent().Add({this, [this](PointerEventData& event) {
                                         if (event.pointerOver &&
                                             event.pointerOver->GetTransform().IsChildOf(button->GetTransform())) {
                                             menu->Close();
                                         } else {
                                             menu->ReleasePress(event);
                                         }
                                     }});
    button->GetPointerEnterEvent().Add({this, [this](PointerEventData&) { OnHover(true); }});
    button->GetPointerExitEvent().Add({this, [this](PointerEventData&) { OnHover(false); }});
}

void ContextMenuButton::OnHover(bool entered) {
    if (entered) {
        menu->SetHoveredEntry(this);
        menu->ShowEntryLabel(label);
    } else {
        if (menu->HoveredEntry().Get() == this) {
            menu->SetHoveredEntry(nullptr);
        }
        menu->ShowCaption();
    }
}

void ContextMenuButton::SetShown(bool interactable, bool iconVisible) {
    // A slot without an entry shows nothing at all; a disabled entry still shows its icon, greyed.
    button->SetVisible(interactable || iconVisible);
    if (button->iconImage) {
        button->iconImage->SetEnabled(iconVisible);
    }
    button->SetEnabled(interactable, false);
}

void ContextMenuButton::Setup(const ContextMenuEntry& entry) {
    button->SetClickEvent(Event<>());
    const std::int32_t mask = menu->HighlightMask();
    bool done = false;
    if (!entry.enabled) {
        SetShown(false, true);
        done = true;
    } else if (mask != 0 && menu->Target() && (mask & menu->Target()->GetContextKind()) != 0) {
        if ((mask & slotBit) != 0) {
            SetShown(true, true);
            const Action action = entry.action;
            button->GetClickEvent().Add({this, [this, action] {
                                             action();
                                             menu->NotifyHighlightUsed();
                                         }});
            if (button->animator) {
                button->animator->StartPulsing();
            }
            done = true;
        } else if ((mask & ContextMenu::kGuideDisablesOthers) != 0) {
            SetShown(false, true);
            done = true;
        }
    }
    if (!done) {
        SetShown(true, true);
        button->GetClickEvent().Add(entry.action);
    }
    label = entry.label;
    button->SetIconById(entry.iconId);
    // An icon that the table lacks would draw as a bare square: the button shows the general action icon.
    if (button->iconImage && !button->iconImage->GetSprite()) {
        button->iconImage->SetSprite(Resources::Load<Sprite>(kFallbackIcon));
    }
}

void ContextMenuButton::DescribeFields(FieldTable<ContextMenuButton>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("menu", &ContextMenuButton::menu);
    fields.Require("button", &ContextMenuButton::button);
}

SITEWORK_COMPONENT(ContextMenuButton);

} // namespace sitework
