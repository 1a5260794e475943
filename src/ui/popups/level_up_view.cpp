// Shows the level the player has reached, or a bonus level, until the player presses OK.
#include "ui/popups/level_up_view.h"

#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"

namespace sitework {

// The view starts hidden with its root inactive, so nothing shows before a record reaches OnShow,
// and OK shares Hide with the Return key.
void LevelUpView::Initialize() {
    okButton->GetClickEvent().Add({this, &LevelUpView::Hide});
    levelAnimator->InitializeHidden();
    root->SetActive(false);
}

void LevelUpView::OnShow(const LevelUpData& record) {
    levelText->SetText(std::to_string(record.level));
    titleText->SetText(Localization::GetText(titleId));
    levelAnimator->SetStateTimed(UIState::Normal, fadeDuration);
}

// Close waits in the fade's callback, so the panel stays up until it has faded; while the view is
// not open, a press starts nothing.
void LevelUpView::Hide() {
    if (IsOpen()) {
        levelAnimator->SetStateWithCallback(UIState::Hidden, {this, [this] { Close(false); }}, fadeDuration);
    }
}

// Stops what still runs and sets the hidden state without a duration, so a close that did not pass
// through Hide ends the same way.
void LevelUpView::DoClose(bool keep) {
    StopAllCoroutines();
    levelAnimator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

void LevelUpView::DescribeFields(FieldTable<LevelUpView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleText", &LevelUpView::titleText);
    fields.Require("levelText", &LevelUpView::levelText);
    fields.Require("okButton", &LevelUpView::okButton);
    fields.Require("levelAnimator", &LevelUpView::levelAnimator);
    // These two have defaults in the header, unlike the required references above.
    fields.Add("fadeDuration", &LevelUpView::fadeDuration);
    fields.Add("titleId", &LevelUpView::titleId);
}

SITEWORK_COMPONENT(LevelUpView);

} // namespace sitework
