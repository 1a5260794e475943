// One objective of a mission stage in the mission windows: its numbered title, the money it pays (earned so far and in
// all), its progress as a bar and a percentage, a state icon, and a button that leads to its details.
#include "screens/missions/objective_row_view.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/linear_layout_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/icons/icon_id.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
// Objective run states as the row shows them.
constexpr std::int32_t kStateIdle = 0;
constexpr std::int32_t kStateActive = 1;
// Results up to this one are completions, full or partial.
constexpr std::int32_t kLastCompletedResult = 1;
constexpr int kTitleColour = 1;

void SetResultShown(const Ref<Image>& icon, bool shown) {
    const Ref<Transform> parent = icon->GetTransform().Parent();
    GameObject& holder = parent ? parent->GetGameObject() : icon->GetGameObject();
    holder.SetActive(shown);
}
} // namespace

void ObjectiveRowView::SetTitle(std::string_view text) {
    titleText->SetText(text);
}

void ObjectiveRowView::SetMoney(std::int32_t amount) {
    moneyText->SetText(ValueTextFormatter::FormatMoney(amount));
}

void ObjectiveRowView::SetMoneyRange(std::int32_t earned, std::int32_t total) {
    if (earned <= 0) {
        SetMoney(total);
        return;
    }
    moneyText->SetText(fmt::format("{}{}{}", ValueTextFormatter::FormatMoney(earned), kMoneySeparator,
                                   ValueTextFormatter::FormatMoney(total)));
}

void ObjectiveRowView::SetProgress(float ratio) {
    progressFill->SetFillAmount(ratio);
    percentText->SetText(fmt::format("{}{}", static_cast<std::int32_t>(ratio * 100.0f), kPercentSuffix));
}

void ObjectiveRowView::SetProgressVisible(bool visible) {
    if (!progressPart) {
        return;
    }
    progressPart->SetActive(visible);
    // The row lays its title out, and the layout's right padding is where the title stops.
    const Ref<VerticalLayoutGroup> titleLayout = GetGameObject().GetComponent<VerticalLayoutGroup>();
    if (!titleLayout) {
        return;
    }
    RectOffset padding = titleLayout->Padding();
    if (!titleInsetBesideProgress) {
        titleInsetBesideProgress = padding.right;
    }
    int inset = *titleInsetBesideProgress;
    // The money's left edge counts from the row's right side only when the money hangs there.
    const RectTransform& money = RectTransform::Of(*moneyText);
    if (!visible && money.AnchorMin().x == 1.0f) {
        inset = std::min(inset, static_cast<int>(std::lround(kTitleGap - money.OffsetMin().x)));
    }
    padding.right = inset;
    titleLayout->SetPadding(padding);
}

void ObjectiveRowView::SetButtonVisible(bool visible) {
    detailsButton->GetGameObject().SetActive(visible);
}

void ObjectiveRowView::SetState(std::int32_t state, std::int32_t result) {
    titleText->SetColor(ValueTextFormatter::PaletteTint(kTitleColour));
    if (activeMarker) {
        activeMarker->SetEnabled(false);
    }
    if (state == kStateIdle || state == kStateActive) {
        const bool active = state == kStateActive;
        SetResultShown(resultIcon, false);
        SetButtonVisible(active);
        detailsButton->SetEnabled(active, false);
        stateIcon->SetSprite(InterfaceRoot::GetSprite(IconId::ObjectiveOpen));
        rowGroup->SetAlpha(1.0f);
        if (active && activeMarker) {
            activeMarker->SetEnabled(true);
        }
        return;
    }
    SetResultShown(resultIcon, true);
    SetButtonVisible(false);
    rowGroup->SetAlpha(kFinishedAlpha);
    resultIcon->SetSprite(
        InterfaceRoot::GetSprite(result <= kLastCompletedResult ? IconId::Completed : IconId::Failed));
}

void ObjectiveRowView::DescribeFields(FieldTable<ObjectiveRowView>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("titleText", &ObjectiveRowView::titleText);
    fields.Require("progressFill", &ObjectiveRowView::progressFill);
    fields.Require("percentText", &ObjectiveRowView::percentText);
    fields.Require("moneyText", &ObjectiveRowView::moneyText);
    fields.Require("detailsButton", &ObjectiveRowView::detailsButton);
    fields.Require("stateIcon", &ObjectiveRowView::stateIcon);
    fields.Require("resultIcon", &ObjectiveRowView::resultIcon);
    fields.Require("rowGroup", &ObjectiveRowView::rowGroup);
    fields.Add("activeMarker", &ObjectiveRowView::activeMarker);
    fields.Add("progressPart", &ObjectiveRowView::progressPart);
}

SITEWORK_COMPONENT(ObjectiveRowView);

} // namespace sitework
