// An objective that never completes by itself: it stays active until the stage ends it, it is skipped, or the developer
// tools complete it.
#include "missions/objectives/placeholder_objective.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "texts/mission_basics.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

void PlaceholderObjective::DescribeFields(FieldTable<PlaceholderObjective>& fields) {
    fields.Inherit<MissionObjective>();
}
SITEWORK_COMPONENT(PlaceholderObjective);

std::string PlaceholderObjective::GetDefaultText() {
    return Localization::GetText(text::kMissionPlaceholderTitle);
}

void PlaceholderObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

} // namespace sitework
