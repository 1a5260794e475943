// How a mission step picks a text to show: the text it carries, a text of the table by id, or the named text of the
// step's text key followed by a fixed suffix.
#include "missions/steps/step_text.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/text_id.h"
#include "missions/runtime/mission_node.h"

namespace sitework {

std::string StepText::Choose(MissionNode& node, bool useLiteral, const std::string& literal, bool useId,
                             std::int32_t textId, std::string_view suffix) {
    if (useLiteral) {
        return literal;
    }
    if (useId) {
        return Localization::GetText(static_cast<TextId>(textId));
    }
    return Named(node, suffix);
}

std::string StepText::Named(MissionNode& node, std::string_view suffix) {
    return LocalizationManager::GetTextByName(node.GetTextKey() + std::string(suffix));
}

} // namespace sitework
