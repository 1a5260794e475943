// A text that can shorten itself, turn to capitals and take its wording from a text id, which the interface manager
// refreshes when the language changes.
#include "ui/controls/ui_text.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/utf8.h"
#include "ui/controls/marquee_scroller.h"

#include <string>

namespace sitework {

void UIText::SetText(std::string_view value) {
    std::string shown(maxLength > 0 ? FirstCharacters(value, static_cast<std::size_t>(maxLength)) : value);
    if (upperCase) {
        for (char& c : shown) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    Text::SetText(shown);
    if (hasMarquee && marquee) {
        marquee->Refresh(false);
    }
}

void UIText::Localize() {
    if (localizeMode == TextLocalizeMode::FromTextId && textId != TextId::None) {
        SetText(Localization::GetText(textId));
    }
}

void UIText::Awake() {
    Text::Awake();
    CacheMarquee();
    Localize();
}

void UIText::DescribeFields(FieldTable<UIText>& fields) {
    fields.Inherit<Text>();
    fields.Add("upperCase", &UIText::upperCase);
    fields.Add("maxLength", &UIText::maxLength);
    fields.Add("localizeMode", &UIText::localizeMode);
    fields.Add("textId", &UIText::textId);
    fields.Add("marquee", &UIText::marquee);
}

SITEWORK_COMPONENT(UIText);

} // namespace sitework
