// What every icon cell does whatever its item: an icon that is loaded by name only while the cell is visible and
// released as it leaves, an optional state animator that shows the cell, and a placeholder until the icon is in.
#include "ui/carousel/icon_cell_base.h"

#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/carousel/snap_carousel.h"
#include "ui/controls/marquee_scroller.h"

namespace sitework {

bool IconCellBase::Init(Ref<Trackable> newOwner) {
    if (initialized) {
        return true;
    }
    owner = newOwner;
    if (animator) {
        animator->InitializeHidden();
        hasAnimator = true;
    }
    hasMarquee = static_cast<bool>(marquee);
    initialized = true;
    return false;
}

void IconCellBase::SetIconName(std::string name) {
    iconName = std::move(name);
    hasIconName = true;
}

void IconCellBase::SetIconColour(Color colour, bool applyNow) {
    hasIconColour = true;
    iconColour = colour;
    if (applyNow && iconImage) {
        iconImage->SetColor(colour);
    }
}

void IconCellBase::ResetIcon() {
    iconName.clear();
    hasIconName = false;
    iconColour = Color::White();
}

void IconCellBase::OnIconLoaded(std::shared_ptr<Sprite> sprite) {
    iconImage->SetSprite(std::move(sprite));
    iconImage->SetColor(hasIconColour ? iconColour : Color::White());
    if (placeholder) {
        placeholder->SetColor(Color::Clear());
    }
    iconLoaded = true;
}

void IconCellBase::UnloadIcon() {
    if (placeholder) {
        placeholder->SetColor(Color::White());
    }
    iconImage->SetColor(Color::Clear());
    if (const std::shared_ptr<Sprite> sprite = iconImage->GetSprite()) {
        Resources::UnloadAsset(sprite);
    }
    iconImage->SetSprite(nullptr);
    iconLoaded = false;
    hasIconColour = false;
    iconColour = Color::White();
}

Routine IconCellBase::LoadIcon(std::string name) {
    const AssetRequest<Sprite> request = Resources::LoadAsync<Sprite>(name);
    co_await request;
    OnIconLoaded(request.Result());
}

void IconCellBase::OnActiveChanged(bool active) {
    if (active) {
        if (hasIconName && !iconLoaded) {
            loadRoutine.Stop();
            loadRoutine = StartCoroutine(LoadIcon(iconName));
        }
        if (hasAnimator) {
            animator->SetState(UIState::Normal);
        }
        // A fast scroll starts no marquees.
        if (hasMarquee && !(carousel && carousel->IsScrolling())) {
            marquee->Refresh(false);
        }
        return;
    }
    // A load still under way belongs to the item that left; it must not land on the item the cell shows next.
    loadRoutine.Stop();
    if (hasIconName && iconLoaded) {
        UnloadIcon();
    }
    if (hasAnimator) {
        animator->SetState(UIState::Hidden, true);
    }
    if (hasMarquee) {
        marquee->Stop();
    }
}

void IconCellBase::OnScrollingChanged(bool scrolling) {
    if (!hasMarquee) {
        return;
    }
    if (scrolling) {
        marquee->Stop();
    } else {
        marquee->Refresh(true);
    }
}

void IconCellBase::DescribeFields(FieldTable<IconCellBase>& fields) {
    fields.Inherit<CarouselCell>();
    fields.Add("iconImage", &IconCellBase::iconImage);
    fields.Add("placeholder", &IconCellBase::placeholder);
    fields.Add("animator", &IconCellBase::animator);
    fields.Add("marquee", &IconCellBase::marquee);
}

} // namespace sitework
