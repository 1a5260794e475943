// The top of the profile page: the company's logo, colour and two name lines, the rank of its level, how far it has
// come within the level, and its figures, one shaded row after a clear one.
#include "screens/career/profile_summary_panel.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "ui/canvas/interface_root.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/scroll_list_view.h"

#include <array>

namespace sitework {

// Refresh redraws the whole panel from the current save and can be called again at will: the texts
// are overwritten, and the rows of figures are removed through Clear and built anew. The rows are
// copies of one template, held in a vector so that Clear can destroy them, and also handed to the
// scroll list when there is one. Nothing is updated between calls, so a change in the profile
// shows after the next Refresh.
std::string ProfileSummaryPanel::RankTextName(std::int32_t level) {
    return std::string(kRankPrefix) + std::to_string(level);
}

void ProfileSummaryPanel::Refresh() {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    GameStateData& data = profile.GetData();
    if (logoImage) {
        const std::string path = InterfaceRoot::GetCompanyLogoPath();
        // An empty path clears the sprite, so the logo of a company shown earlier does not stay
        // behind.
        logoImage->SetSprite(path.empty() ? nullptr : Resources::Load<Sprite>(path));
    }
    if (colourGraphic) {
        const auto& c = profile.colour;
        // Color32 channels run from 0 to 255 and those of Color from 0 to 1, so a stored 255
        // becomes 1.
        colourGraphic->SetColor(Color32(c[0], c[1], c[2], c[3]).ToColor());
    }
    nameLineText->SetText(profile.name);
    rankText->SetText(LocalizationManager::GetTextByName(RankTextName(profile.GetLevel())));
    secondLineText->SetText(profile.note);
    levelFill->SetFillAmount(data.GetLevelProgress());
    // With 120 experience and a threshold of 300 this reads "120 / 300".
    experienceText->SetText(std::to_string(data.GetExperience()) + std::string(kExperienceSeparator) +
                            std::to_string(data.GetNextLevelXp()));

    // The list is prepared on the first Refresh, before Clear and AddItem use it, and the flag
    // keeps later calls from doing it again.
    if (statList && !statListReady) {
        statList->Initialize();
        statListReady = true;
    }
    // Without this, a second Refresh would add its rows below those of the first.
    Clear();
    std::size_t index = 0;
    for (const auto& [label, value] : profile.GetStatistics().BuildStatisticsList(profile.GetSegmentTime())) {
        const Ref<GameObject> made =
            Instantiate(Ref<GameObject>(&statRowPrefab->GetGameObject()), statRowPrefab->GetTransform().Parent());
        const Ref<ListRow> row = made->GetComponent<ListRow>();
        const std::array<std::string, 1> values{value};
        row->SetTexts(Localization::GetText(label), values);
        Color shade = Color::White();
        // Rows 0, 2 and 4 get white at alpha 0.1 and rows 1 and 3 alpha 0, which leaves them
        // clear.
        shade.a = RowAlpha(index);
        row->SetColor(shade);
        // Without a list the row simply stays under the parent of its template.
        if (statList) {
            statList->AddItem(made->GetComponent<RectTransform>(), true);
        }
        made->SetActive(true);
        rows.push_back(row);
        ++index;
    }
}

// Leaves statListReady set, so the list is emptied but not initialized again by the next Refresh.
// ProfileWindow calls this when its own content is cleared.
void ProfileSummaryPanel::Clear() {
    if (statList) {
        statList->Clear(true);
    }
    DestroyGameObjects(rows);
}

void ProfileSummaryPanel::DescribeFields(FieldTable<ProfileSummaryPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("logoImage", &ProfileSummaryPanel::logoImage);
    fields.Add("colourGraphic", &ProfileSummaryPanel::colourGraphic);
    fields.Require("nameLineText", &ProfileSummaryPanel::nameLineText);
    fields.Require("rankText", &ProfileSummaryPanel::rankText);
    fields.Require("secondLineText", &ProfileSummaryPanel::secondLineText);
    fields.Require("levelFill", &ProfileSummaryPanel::levelFill);
    fields.Require("experienceText", &ProfileSummaryPanel::experienceText);
    fields.Require("statRowPrefab", &ProfileSummaryPanel::statRowPrefab);
    fields.Add("statList", &ProfileSummaryPanel::statList);
}

SITEWORK_COMPONENT(ProfileSummaryPanel);

} // namespace sitework
