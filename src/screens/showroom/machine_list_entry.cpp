// Everything about one machine of the fleet, as the showroom shows it beside the machine: its names, type and class,
// its picture, list price, resale value, repair price, condition as a bar and in per cent, what it can do, and what the
// company has done with it, row by row.
#include "screens/showroom/machine_list_entry.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "machines/core/machine_record.h"
#include "screens/fleet/machine_category.h"
#include "screens/fleet/machine_tile.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/value_list_view.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace sitework {

namespace {

// Palette entries for the picture's tint: the first while a sprite is shown, the second after
// ClearIcon has taken it away.
constexpr int kShownColour = 1;
constexpr int kHiddenColour = 11;
constexpr float kShadedRowAlpha = 0.1f;
constexpr float kPercent = 100.0f;

// Price, resale value and repair price all pass through here, so they are rounded by the same rule
// before they are formatted.
std::string Money(float amount) {
    return ValueTextFormatter::FormatMoney(RoundMoney(amount));
}

} // namespace

// The required texts are the ones Refresh writes without a null test. An entry laid out without
// one of the others simply does not show that part.
void MachineListEntry::DescribeFields(FieldTable<MachineListEntry>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("typeText", &MachineListEntry::typeText);
    fields.Require("nameText", &MachineListEntry::nameText);
    fields.Add("icon", &MachineListEntry::icon);
    fields.Add("classText", &MachineListEntry::classText);
    fields.Add("customNameText", &MachineListEntry::customNameText);
    fields.Require("priceText", &MachineListEntry::priceText);
    fields.Require("saleValueText", &MachineListEntry::saleValueText);
    fields.Add("descriptionText", &MachineListEntry::descriptionText);
    fields.Require("repairPriceText", &MachineListEntry::repairPriceText);
    fields.Add("conditionFill", &MachineListEntry::conditionFill);
    fields.Require("conditionText", &MachineListEntry::conditionText);
    fields.Add("statRowTemplate", &MachineListEntry::statRowTemplate);
    fields.Add("specList", &MachineListEntry::specList);
}
SITEWORK_COMPONENT(MachineListEntry);

// The picture depends on the type alone, so two machines of the same type share one.
std::string MachineListEntry::GetIconPath(const MachineRecord& record) {
    return MachineTile::PicturePath(record.machineType);
}

std::string MachineListEntry::ConditionText(float condition) {
    return fmt::format("{}{}", static_cast<int>(std::trunc(condition * kPercent)), kConditionSuffix);
}

// Clearing comes before the new record is filled in: it removes the previous machine's rows and
// resets iconLoaded, without which Refresh would keep the old picture. With a null record Refresh
// returns at once, leaving no rows and the picture hidden.
void MachineListEntry::Show(Ref<MachineRecord> shown) {
    ClearRows();
    record = std::move(shown);
    Refresh();
}

void MachineListEntry::Refresh() {
    if (!record) {
        return;
    }
    const MachineRecord& machine = *record;
    // The flag spares a second load when the same record is refreshed; ClearIcon resets it for the
    // next one.
    if (!iconLoaded && icon) {
        iconSprite = Resources::Load<Sprite>(GetIconPath(machine));
        icon->SetSprite(iconSprite);
        icon->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
        iconLoaded = true;
    }
    // The text key is built from the enumerator's name, so renaming a MachineCategory value also
    // changes the key that is looked up here.
    const std::string category = LocalizationManager::GetTextByName(
        fmt::format("Category{}", EnumName(static_cast<MachineCategory>(machine.machineType))));
    if (typeText) {
        typeText->SetText(category);
    }
    nameText->SetText(LocalizationManager::GetTextByName(machine.modelName));
    if (classText) {
        classText->SetText(category);
    }
    if (customNameText) {
        customNameText->SetText(machine.modelName);
    }
    if (specList) {
        std::vector<ValueListView::Entry> entries;
        for (const MachineRequirement& feature : machine.features) {
            entries.emplace_back(static_cast<std::int64_t>(feature.key), RoundMoney(feature.amount));
        }
        specList->SetEntries(entries, true);
    }
    const EconomyManager& economy = EconomyManager::Get();
    priceText->SetText(Money(static_cast<float>(machine.price)));
    saleValueText->SetText(Money(economy.GetMachineSaleValue(machine.id).value));
    if (descriptionText) {
        // The description's key is the model name with "Description" appended, so each model name
        // needs a second text under that key.
        descriptionText->SetText(LocalizationManager::GetTextByName(machine.modelName + "Description"));
    }
    repairPriceText->SetText(Money(economy.GetRepairCost(machine.id).value));
    conditionText->SetText(ConditionText(machine.GetCondition()));
    if (conditionFill) {
        conditionFill->SetFillAmount(machine.GetCondition());
    }
    // The statistics belong to the current profile. With none loaded, or without a template, the
    // entry ends here with everything above already filled in.
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    if (!statRowTemplate || !profile) {
        return;
    }
    const Ref<Transform> parent = statRowTemplate->GetTransform().Parent();
    for (const auto& [label, value] : profile->GetStatistics().BuildMachineStatisticsList(machine.id)) {
        // Skipped before a row is made, so a figure without a value leaves neither a gap nor a
        // break in the shading.
        if (value == kNoValue) {
            continue;
        }
        const Ref<GameObject> made = Instantiate(Ref<GameObject>(&statRowTemplate->GetGameObject()), parent);
        const Ref<ListRow> row = made->GetComponent<ListRow>();
        const std::array<std::string, 1> values{value};
        row->SetTexts(Localization::GetText(label), values);
        Color shade = Color::White();
        // The shade follows the rows made so far, not the position in the list. If the second of
        // four figures is skipped, the remaining three come out shaded, clear, shaded.
        shade.a = statRows.size() % 2 == 0 ? kShadedRowAlpha : 0.0f;
        row->SetColor(shade);
        // A copy of the inactive template starts inactive too. It is switched on only after its
        // texts and colour are set, so the template's own content never shows.
        made->SetActive(true);
        statRows.push_back(row);
    }
}

void MachineListEntry::ClearRows() {
    DestroyGameObjects(statRows);
    ClearIcon();
}

// Tints the image with the hidden colour as well as taking its sprite, since an image without a
// sprite would still draw as a plain rectangle. Resetting the pointer gives up this entry's share
// of the sprite.
void MachineListEntry::ClearIcon() {
    if (icon) {
        icon->SetColor(ValueTextFormatter::PaletteTint(kHiddenColour));
        icon->SetSprite(nullptr);
    }
    iconSprite.reset();
    iconLoaded = false;
}

} // namespace sitework
