/// A text that can shorten itself, turn to capitals and take its wording from a text id, which the interface
/// manager refreshes when the language changes.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/enum_names.h"

namespace sitework {

class MarqueeScroller;

enum class TextLocalizeMode : std::int32_t { None = 0, FromTextId = 1 };
SITEWORK_ENUM_NAMES(TextLocalizeMode, None, FromTextId);

class UIText : public Text {
public:
    /// Cut to `maxLength` characters and turned to capitals as set, then shown.
    void SetText(std::string_view value) override;
    /// Takes the wording of `textId`, when the text is set to localize.
    void Localize();
    void CacheMarquee() { hasMarquee = static_cast<bool>(marquee); }

    bool upperCase = false;
    /// Characters; 0 for no limit.
    std::int32_t maxLength = 0;
    TextLocalizeMode localizeMode = TextLocalizeMode::None;
    TextId textId = TextId::None;
    /// Slides the text when it is too long for its view.
    Ref<MarqueeScroller> marquee;

    static void DescribeFields(FieldTable<UIText>& fields);

protected:
    void Awake() override;

private:
    bool hasMarquee = false;
};

} // namespace sitework
