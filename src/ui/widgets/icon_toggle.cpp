// A toggle whose icon is a picture of the resources, named by a path: the picture is loaded while the toggle is shown
// and given back when it is hidden, so that long lists of pictured toggles hold only what is on screen.
#include "ui/widgets/icon_toggle.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"

namespace sitework {

bool IconToggle::SetIconPath(std::string_view path) {
    const bool same = path == iconPath;
    if (!same || !iconLoaded) {
        iconPath = std::string(path);
        hasIcon = true;
    }
    return same;
}

void IconToggle::SetVisible(bool visible) {
    AnimatedToggle::SetVisible(visible);
    if (visible && hasIcon && !iconLoaded) {
        loadRoutine.Stop();
        loadRoutine = StartCoroutine(LoadIcon());
    } else if (!visible && hasIcon && iconLoaded) {
        loadRoutine.Stop();
        UnloadIcon();
    } else if (!visible) {
        // A load still under way ends with the toggle's visibility; the icon stays empty.
        loadRoutine.Stop();
    }
}

Routine IconToggle::LoadIcon() {
    const AssetRequest<Sprite> request = Resources::LoadAsync<Sprite>(iconPath);
    co_await request;
    SetIcon(request.Result());
}

void IconToggle::SetIcon(std::shared_ptr<Sprite> sprite) {
    if (icon) {
        icon->SetColor(ValueTextFormatter::PaletteTint(kLoadedColour));
        icon->SetSprite(std::move(sprite));
    }
    iconLoaded = true;
}

void IconToggle::UnloadIcon() {
    if (icon) {
        icon->SetColor(ValueTextFormatter::PaletteTint(kUnloadedColour));
        if (std::shared_ptr<Sprite> sprite = icon->GetSprite()) {
            icon->SetSprite(nullptr);
            Resources::UnloadAsset(std::move(sprite));
        }
    }
    iconLoaded = false;
}

void IconToggle::DescribeFields(FieldTable<IconToggle>& fields) {
    fields.Inherit<AnimatedToggle>();
    fields.Require("icon", &IconToggle::icon);
}

SITEWORK_COMPONENT(IconToggle);

} // namespace sitework
