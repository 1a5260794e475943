// Shows the level the player has just reached, with the name of the rank that comes with it, until Close is pressed.
#include "ui/popups/rank_up_view.h"

#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"

#include <string>

namespace sitework {

void RankUpView::Initialize() {
    closeButton->GetClickEvent().Add({this, [this] { Animate(false); }});
    animator->InitializeHidden();
    root->SetActive(false);
}

// The factor 2 steps over the texts between rank names: level 1 gives 2627 + 2 * 1 = 2629, level 5
// gives 2637 and level 20 gives 2667. Level 0 or 21 also gives 2667, so no level reaches past the
// rank names.
TextId RankUpView::GetRankTextId(std::int32_t level) {
    const std::int32_t rank = level >= 1 && level <= kTopLevel ? level : kTopLevel;
    return TextId{kFirstRankText + 2 * rank};
}

void RankUpView::OnShow(const LevelUpData& record) {
    levelText->SetText(std::to_string(record.level));
    rankText->SetText(Localization::GetText(GetRankTextId(record.level)));
    Animate(true);
}

// Hiding only starts the fade, and the view closes from its callback. With no record on screen,
// Hide, Confirm and the button do nothing, so no close is started for a view that is not open.
void RankUpView::Animate(bool show) {
    if (show) {
        animator->SetStateTimed(UIState::Normal, animDuration);
    } else if (IsOpen()) {
        animator->SetStateWithCallback(UIState::Hidden, {this, [this] { Close(false); }}, animDuration);
    }
}

void RankUpView::DoClose(bool keep) {
    StopAllCoroutines();
    // Dismiss, or a queued record replacing the shown one, gets here without the fade of Animate,
    // so the hidden state is set here.
    animator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

void RankUpView::DescribeFields(FieldTable<RankUpView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("rankText", &RankUpView::rankText);
    fields.Require("levelText", &RankUpView::levelText);
    fields.Require("closeButton", &RankUpView::closeButton);
    fields.Require("animator", &RankUpView::animator);
    fields.Add("animDuration", &RankUpView::animDuration);
}

SITEWORK_COMPONENT(RankUpView);

} // namespace sitework
