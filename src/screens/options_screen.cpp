// The options window: every game option of the profile, the graphics preset, the language and the usage statistics, one
// row each.
#include "screens/options_screen.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/config/game_settings.h"
#include "data/localization/culture.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "screens/button_state.h"
#include "screens/company_setup_window.h"
#include "screens/main_menu_panel.h"
#include "services/cloud/cloud_document_store.h"
#include "services/service_settings.h"
#include "texts/common.h"
#include "texts/menus.h"
#include "texts/services.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/game_session.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace sitework {

namespace {

/// Paths inside a row's prefab.
constexpr std::string_view kTitlePath = "Title";
// Each row's prefab holds the controls for every kind of option, and Initialize shows those that
// fit. All these children must exist, as the results of the lookups are used at once. Value must
// sit beside Title under the row's root, because SelectLanguage finds the title through the
// value's parent.
constexpr std::string_view kDownPath = "Down";
constexpr std::string_view kUpPath = "Up";
constexpr std::string_view kValuePath = "Value";
constexpr std::string_view kSliderPath = "Slider";
constexpr std::string_view kDropdownPath = "Language";
constexpr std::string_view kHelpPath = "Help";

// Switches become 0 or 1, so that the same number serves as the option's value and as the index of
// its value text.
std::int32_t AsInt(bool value) {
    return value ? 1 : 0;
}

std::int32_t AnalyticsConsent() {
    return AsInt(AppConfig::HasStoredAnalyticsConsent());
}

void SetAnalyticsConsent(std::int32_t on) {
    Preferences::SetInt(AppConfig::kConsentKey, on != 0 ? 1 : 0);
    AppConfig::SetAnalyticsConsent(on != 0);
}

std::int32_t CloudFolderOn() {
    return AsInt(CloudDocumentStore::IsSet());
}

/// Off clears the folder. The screen's On asks the player for the folder; set without one, it is the default.
void SetCloudFolderOn(std::int32_t on) {
    if (on == 0) {
        ServiceSettings::Set(ServiceSettings::kCloudFolderKey, "");
    } else if (!CloudDocumentStore::IsSet()) {
        // Written only when no folder is set, so switching on never replaces a folder the player
        // has chosen.
        ServiceSettings::Set(ServiceSettings::kCloudFolderKey, CloudDocumentStore::kDefaultFolder);
    }
}

std::int32_t ReportConsent() {
    return AsInt(ServiceSettings::HasReportConsent());
}

void SetReportConsent(std::int32_t on) {
    ServiceSettings::SetReportConsent(on != 0);
}

/// The camera's resolution steps: the level counts steps below the device's own resolution, so that a higher level
/// is a step down the scaler's list. Without a camera neither way is open.
bool CanLowerResolution() {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    // The scaler steps down its list to lower the resolution, which raises the level. In the table
    // this check therefore guards the row's up button, and CanRaiseResolution the down button.
    return camera && camera->GetResolutionScaler().CanStepDown();
}

bool CanRaiseResolution() {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    return camera && camera->GetResolutionScaler().CanStepUp();
}

const std::vector<OptionRowSpec>& Table() {
    // Built on the first call and never changed after, so the pointers to its entries that the row
    // views keep stay valid. The rows appear in this order. Value texts are indexed by the
    // option's value, the first standing for 0. Entries are also recognised by their getter: the
    // period length, the control mode and the cloud folder get special handling that way, so
    // replacing one of those getters means changing the comparisons too.
    static const std::vector<OptionRowSpec> rows = {
        {"Control Mode",
         OptionRowKind::TwoValued,
         &GameOptions::GetControlMode,
         &GameOptions::SetControlMode,
         {5, 6},
         4,
         3321},
        {"Control Panel",
         OptionRowKind::TwoValued,
         &GameOptions::GetControlVariant,
         &GameOptions::SetControlVariant,
         {35, 6},
         34,
         3322},
        {"Effects Volume",
         OptionRowKind::Level,
         &GameOptions::GetAudioLevelA,
         &GameOptions::SetAudioLevelA,
         {},
         48,
         3323},
        {"Music Volume",
         OptionRowKind::Level,
         &GameOptions::GetAudioLevelB,
         &GameOptions::SetAudioLevelB,
         {},
         738,
         3324},
        {"Period Length",
         OptionRowKind::Stepped,
         &GameOptions::GetDayLength,
         &GameOptions::SetDayLength,
         {3632, 3632, 3632},
         49,
         3325},
        {"Traffic",
         OptionRowKind::Stepped,
         &GameOptions::GetTrafficDensity,
         &GameOptions::SetTrafficDensity,
         {195, 197, 196, 51},
         187,
         3326},
        {"Camera Follows",
         OptionRowKind::TwoValued,
         [] { return AsInt(GameOptions::GetCameraFollowsMachine()); },
         [](std::int32_t on) { GameOptions::SetCameraFollowsMachine(on != 0); },
         {195, 194},
         188,
         3331,
         false,
         [] { return GameOptions::GetControlMode() == 0; }},
        {"Units",
         OptionRowKind::TwoValued,
         &GameOptions::GetUnitSystem,
         &GameOptions::SetUnitSystem,
         {250, 251},
         248,
         3332,
         true},
        {"Sensitivity",
         OptionRowKind::Level,
         &GameOptions::GetInputSensitivity,
         &GameOptions::SetInputSensitivity,
         {},
         249,
         3327},
        {"Cargo Markers",
         OptionRowKind::TwoValued,
         [] { return AsInt(GameOptions::GetCargoMarkers()); },
         [](std::int32_t on) { GameOptions::SetCargoMarkers(on != 0); },
         {195, 194},
         252,
         3333},
        {"Operating Mode",
         OptionRowKind::Stepped,
         &GameOptions::GetControlScheme,
         &GameOptions::SetControlScheme,
         {684, 685, 3867},
         686,
         3328},
        {"Collision Damage",
         OptionRowKind::TwoValued,
         [] { return AsInt(GameOptions::GetSpeedLimitWarnings()); },
         [](std::int32_t on) { GameOptions::SetSpeedLimitWarnings(on != 0); },
         {195, 194},
         2240,
         3329},
        {"Language", OptionRowKind::Language, nullptr, nullptr, {}, 3085, 3330},
        {"Hints",
         OptionRowKind::Stepped,
         &GameOptions::GetPromptLevel,
         &GameOptions::SetPromptLevel,
         {3591, 3592, 3590},
         3589,
         3593},
        {"Graphics",
         OptionRowKind::Stepped,
         &GameSettings::GetChosenQualityPreset,
         &GameSettings::ChooseQualityPreset,
         {3729, 3728, 3727},
         3725,
         3726},
        {"Resolution",
         OptionRowKind::Stepped,
         &GameSettings::GetResolutionLevel,
         &GameSettings::SetResolutionLevel,
         {3841, 3729, 3728, 3727},
         static_cast<std::int32_t>(text::kResolutionTitle),
         3849,
         false,
         nullptr,
         &CanRaiseResolution,
         &CanLowerResolution},
        {"Brake Holds",
         OptionRowKind::TwoValued,
         [] { return AsInt(GameOptions::GetDriveSwitchOption()); },
         [](std::int32_t on) { GameOptions::SetDriveSwitchOption(on != 0); },
         {3806, 3807},
         3804,
         3805},
        {"Usage Statistics", OptionRowKind::TwoValued, &AnalyticsConsent, &SetAnalyticsConsent, {195, 194}, 3907, 3908},
        {"Cloud Folder",
         OptionRowKind::TwoValued,
         &CloudFolderOn,
         &SetCloudFolderOn,
         {195, 194},
         static_cast<std::int32_t>(text::kCloudFolderTitle),
         static_cast<std::int32_t>(text::kCloudFolderHelp)},
        {"Send Reports",
         OptionRowKind::TwoValued,
         &ReportConsent,
         &SetReportConsent,
         {195, 194},
         static_cast<std::int32_t>(text::kReportConsentTitle),
         static_cast<std::int32_t>(text::kReportConsentHelp)},
    };
    return rows;
}

const std::string& TextOf(std::int32_t id) {
    return Localization::GetText(static_cast<TextId>(id));
}

/// Names of the languages in their own words; a language without one shows its tag.
std::string LanguageName(const Culture& culture) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kNames = {{
        {"en", "English"},
        {"de", "Deutsch"},
        {"fr", "Français"},
        {"es", "Español"},
        {"it", "Italiano"},
        {"pt", "Português"},
        {"nl", "Nederlands"},
        {"pl", "Polski"},
        {"ru", "Русский"},
        {"ja", "日本語"},
        {"zh-Hans", "简体中文"},
        {"zh-Hant", "繁體中文"},
    }};
    const std::string key = culture.LanguageKey();
    // The whole key has to match, which keeps zh-Hans and zh-Hant apart. A key that is not in the
    // list falls through to the culture's own name.
    for (const auto& [tag, name] : kNames) {
        if (tag == key) {
            return std::string(name);
        }
    }
    return culture.Name();
}

} // namespace

// Moves one step and stops at the ends instead of wrapping. With a count of 3, 1 goes up to 2 and
// 2 stays 2; 0 down stays 0. A value outside the list, such as 5, comes back unchanged, so a press
// does not overwrite a stored value this list does not know.
std::int32_t StepOption(std::int32_t value, std::int32_t count, bool up) {
    if (value < 0 || value >= count) {
        return value;
    }
    return up ? std::min(value + 1, count - 1) : std::max(value - 1, 0);
}

std::span<const OptionRowSpec> OptionsScreen::Rows() {
    return Table();
}

void OptionsScreen::Initialize() {
    // Looked up among the parents only when the content has not set it.
    if (!menuPanel) {
        menuPanel = GetComponentInParent<MainMenuPanel>(true);
    }
    backButton->GetClickEvent().Add({this, [this] { OpenBackWindow(); }});
    const Ref<Transform> parent(&rowParent->GetTransform());
    for (const OptionRowSpec& spec : Rows()) {
        const Ref<GameObject> copy = Instantiate(rowPrefab, parent);
        copy->SetName(std::string(spec.name));
        copy->SetActive(true);
        const Transform& root = copy->GetTransform();
        // Finds a child of this copy by path. It refers to the loop's own root, so it must not be
        // kept by a handler that outlives the pass.
        const auto part = [&](std::string_view path) { return root.Find(path); };

        RowView view;
        view.spec = &spec;
        view.down = part(kDownPath)->GetGameObject().GetComponent<AnimatedButton>();
        view.up = part(kUpPath)->GetGameObject().GetComponent<AnimatedButton>();
        view.value = part(kValuePath)->GetGameObject().GetComponent<Text>();
        view.slider = part(kSliderPath)->GetGameObject().GetComponent<Slider>();
        view.dropdown = part(kDropdownPath)->GetGameObject().GetComponent<Dropdown>();
        part(kTitlePath)->GetGameObject().GetComponent<Text>()->SetText(TextOf(spec.titleText));

        // The position this view will have once it is pushed at the end of the pass. The handlers
        // keep this number and not a pointer to the view, because the vector may move its elements
        // as it grows. Rows must therefore never be reordered or removed while the handlers live.
        const std::size_t index = rows.size();
        const bool isLanguage = spec.kind == OptionRowKind::Language;
        // Stepped and two-valued rows show the buttons and the value text, level rows the buttons
        // and the slider, and the language row the dropdown alone.
        view.down->GetGameObject().SetActive(!isLanguage);
        view.up->GetGameObject().SetActive(!isLanguage);
        view.value->GetGameObject().SetActive(spec.kind != OptionRowKind::Level && !isLanguage);
        view.slider->GetGameObject().SetActive(spec.kind == OptionRowKind::Level);
        view.dropdown->GetGameObject().SetActive(isLanguage);
        if (isLanguage) {
            // Filled before the handler is added, so that building the list cannot count as a
            // choice by the player.
            FillLanguageList(*view.dropdown);
            view.dropdown->onValueChanged.Add({this, &OptionsScreen::SelectLanguage});
        } else {
            view.down->GetClickEvent().Add({this, [this, index] { OnButton(index, false); }});
            view.up->GetClickEvent().Add({this, [this, index] { OnButton(index, true); }});
        }
        if (spec.kind == OptionRowKind::Level) {
            // The range and the whole numbers are set before the handler is added. A change of
            // value they cause thus cannot reach OnSlider, which would look for a row that is not
            // in the list yet.
            view.slider->SetRange(0, kMaxLevel);
            view.slider->SetWholeNumbers(true);
            view.slider->onValueChanged.Add({this, [this, index](float value) { OnSlider(index, value); }});
        }
        part(kHelpPath)->GetGameObject().GetComponent<AnimatedButton>()->GetClickEvent().Add(
            {this, [this, index] { ShowHelp(*rows[index].spec); }});
        rows.push_back(std::move(view));
    }
}

void OptionsScreen::Populate() {
    RefreshAllRows();
    // OnClosed compares these two to decide whether to tell the player about a new period length.
    // Going from 0 to 2 and back to 0 leaves them equal, and nothing is said.
    periodAtOpen = GameOptions::GetDayLength();
    periodNow = periodAtOpen;
}

void OptionsScreen::RefreshAllRows() {
    for (RowView& row : rows) {
        // The language row has no getter, and RefreshRow calls the getter before it looks at the
        // kind.
        if (row.spec->kind != OptionRowKind::Language) {
            RefreshRow(row);
        }
    }
}

void OptionsScreen::RefreshRow(RowView& row) {
    const OptionRowSpec& spec = *row.spec;
    const std::int32_t value = spec.get();
    // An option without a condition can be changed at any time. The camera row has one: it is open
    // only while the control mode is 0.
    const bool changeable = !spec.changeable || spec.changeable();
    switch (spec.kind) {
    case OptionRowKind::TwoValued: {
        // The value the down button sets: 0 normally, 1 for a row with swapped buttons, as Units
        // has. The button whose value is already in force is disabled. With swapped buttons and a
        // value of 1, down is off and up is on; OnButton follows the same rule when it sets the
        // value.
        const std::int32_t downSets = spec.swapButtons ? 1 : 0;
        SetButtonEnabled(*row.down, changeable && value != downSets);
        SetButtonEnabled(*row.up, changeable && value == downSets);
        break;
    }
    case OptionRowKind::Level:
        SetButtonEnabled(*row.down, value > 0);
        SetButtonEnabled(*row.up, value < kMaxLevel);
        // The slider is moved only when it differs, and silently, so that a step made with the
        // buttons does not come back through OnSlider.
        if (static_cast<std::int32_t>(row.slider->Value()) != value) {
            row.slider->SetValueWithoutNotify(static_cast<float>(value));
        }
        break;
    case OptionRowKind::Stepped: {
        // A row with its own checks, as the resolution has, takes its limits from them and not
        // from the length of its list, since the device may offer fewer steps than there are
        // texts.
        if (spec.canStepDown && spec.canStepUp) {
            const bool down = spec.canStepDown();
            const bool up = spec.canStepUp();
            SetButtonEnabled(*row.down, down);
            SetButtonEnabled(*row.up, up);
            if (!down && !up) {
                // With no step open either way, for instance without a camera, the first text is
                // shown whatever level is stored.
                row.value->SetText(TextOf(spec.valueTexts.front()));
                return;
            }
            // A stored level outside the list keeps the label it has.
            if (value < 0 || value >= static_cast<std::int32_t>(spec.valueTexts.size())) {
                return;
            }
            break;
        }
        const auto count = static_cast<std::int32_t>(spec.valueTexts.size());
        // A value outside the list disables both buttons. With three texts, 0 opens only up, 1
        // both and 2 only down.
        SetButtonEnabled(*row.down, value > 0 && value < count);
        SetButtonEnabled(*row.up, value >= 0 && value < count - 1);
        break;
    }
    case OptionRowKind::Language: return;
    }
    if (spec.kind == OptionRowKind::Level) {
        // A level is shown by its slider alone; its value text is hidden.
        return;
    }
    if (value < 0 || value >= static_cast<std::int32_t>(spec.valueTexts.size())) {
        // Reached by two-valued rows and by stepped rows without checks of their own; the others
        // have returned by now.
        row.value->SetText({});
    } else if (spec.get == &GameOptions::GetDayLength) {
        // The period's entries in the table only give the number of steps. The text shown is made
        // from the minutes, so kPeriodMinutes needs an entry for each of them.
        const int minutes = CompanySetupWindow::kPeriodMinutes[static_cast<std::size_t>(value)];
        row.value->SetText(Localization::Format(text::kPeriodMinutes, minutes));
    } else {
        row.value->SetText(TextOf(spec.valueTexts[static_cast<std::size_t>(value)]));
    }
}

// Presses a row's button by the row's name and tells whether the value changed at once. It gives
// false for an unknown name, for the language row, at the end of a list, and for switching the
// cloud folder on, where the value changes only after the player has answered.
bool OptionsScreen::ChangeOption(std::string_view name, bool up) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].spec->name == name) {
            const std::int32_t before = rows[i].spec->get ? rows[i].spec->get() : 0;
            OnButton(i, up);
            return rows[i].spec->get && rows[i].spec->get() != before;
        }
    }
    return false;
}

void OptionsScreen::OnButton(std::size_t index, bool up) {
    RowView& row = rows[index];
    const OptionRowSpec& spec = *row.spec;
    // Checked here as well as in the button's state, because ChangeOption gets here without going
    // through the button. The language row has no setter and stops here.
    if (!spec.set || (spec.changeable && !spec.changeable())) {
        return;
    }
    const std::int32_t value = spec.get();
    // Switching the cloud folder on needs a folder from the player first, so the setter is passed
    // over. Switching it off goes on to the setter, which clears the folder.
    if (spec.get == &CloudFolderOn && (up != spec.swapButtons)) {
        AskCloudFolder();
        return;
    }
    switch (spec.kind) {
    // Sets a fixed value and does not toggle, so pressing the same side twice changes nothing
    // more. Up gives 1, or 0 where the buttons are swapped.
    case OptionRowKind::TwoValued: spec.set((up != spec.swapButtons) ? 1 : 0); break;
    case OptionRowKind::Level: spec.set(std::clamp(value + (up ? 1 : -1), 0, kMaxLevel)); break;
    case OptionRowKind::Stepped:
        spec.set(StepOption(value, static_cast<std::int32_t>(spec.valueTexts.size()), up));
        break;
    case OptionRowKind::Language: return;
    }
    if (spec.get == &GameOptions::GetDayLength) {
        // Read back from the option, so it holds what was really stored and not what was asked
        // for.
        periodNow = spec.get();
    }
    // The control mode decides whether the camera row can change.
    if (spec.get == &GameOptions::GetControlMode) {
        RefreshAllRows();
        return;
    }
    RefreshRow(row);
}

void OptionsScreen::AskCloudFolder() {
    PopupManager::ShowFreeTextInput(Localization::GetText(text::kCloudFolderTitle),
                                    Localization::GetText(text::kCloudFolderText),
                                    {this, [this] {
                                         const std::string folder = PopupManager::GetInputText();
                                         // An empty answer keeps the setting as it was; it does
                                         // not switch the copies off.
                                         if (!folder.empty()) {
                                             ServiceSettings::Set(ServiceSettings::kCloudFolderKey, folder);
                                             Log::Info("cloud copies go to {}", CloudDocumentStore::Folder().string());
                                         }
                                         // OnButton returned without refreshing, so the row is
                                         // brought up to date here, once the answer is in.
                                         RefreshAllRows();
                                     }});
}

void OptionsScreen::OnSlider(std::size_t index, float value) {
    RowView& row = rows[index];
    const auto level = static_cast<std::int32_t>(value);
    // Skips the setter when the slider reports the level already in force.
    if (level != row.spec->get()) {
        row.spec->set(level);
    }
    // Refreshed even then, so that the two buttons match the level at either end.
    RefreshRow(row);
}

void OptionsScreen::FillLanguageList(Dropdown& dropdown) {
    languageNames.clear();
    dropdown.ClearOptions();
    const std::vector<Culture>& cultures = LocalizationManager::Cultures();
    int selected = 0;
    const auto& current = LocalizationManager::CurrentCulture();
    for (std::size_t i = 0; i < cultures.size(); ++i) {
        // The names are added in the order of Cultures(), because SelectLanguage takes the
        // dropdown's index straight as an index into that list.
        languageNames.push_back(LanguageName(cultures[i]));
        // Compared by language key. Without a current culture, or when none matches, the first
        // entry stays selected.
        if (current && cultures[i].LanguageKey() == current->LanguageKey()) {
            selected = static_cast<int>(i);
        }
    }
    dropdown.AddOptions(languageNames);
    // Set silently, as showing the language in use is not a choice and must not set it again.
    dropdown.SetValueWithoutNotify(selected);
}

void OptionsScreen::SelectLanguage(int index) {
    const std::vector<Culture>& cultures = LocalizationManager::Cultures();
    if (index < 0 || static_cast<std::size_t>(index) >= cultures.size()) {
        return;
    }
    // The language is switched first, so that the titles fetched below already come in the new
    // one.
    LocalizationManager::SetLanguage(cultures[static_cast<std::size_t>(index)]);
    for (RowView& row : rows) {
        // The view keeps no reference to its title, so the way leads from the value text up to the
        // row's root and down to the title. This also works for rows whose value text is hidden.
        row.value->GetTransform()
            .Parent()
            ->Find(kTitlePath)
            ->GetGameObject()
            .GetComponent<Text>()
            ->SetText(TextOf(row.spec->titleText));
    }
    // Only the titles change at once; the window is reloaded after the message.
    PopupManager::ShowMessageById(text::kLanguageTitle, text::kLanguageChanged, {this, [this] { Reload(true); }});
}

void OptionsScreen::ShowHelp(const OptionRowSpec& spec) {
    // The row's title also serves as the heading of its help.
    PopupManager::ShowMessageById(static_cast<TextId>(spec.titleText), static_cast<TextId>(spec.helpText));
}

void OptionsScreen::OnClosed() {
    UIWindow::OnClosed();
    // What was changed reaches the save file too. Out of a game there is none to write, and the controller would
    // only say so in the log.
    if (GameFlags::IsInGame()) {
        // The setters have already applied each change as it was made, so closing has only the
        // save to ask for.
        GameSession::RequestSave(false);
    }
    // A new period length counts from the next period, which the player should know.
    if (periodAtOpen != periodNow) {
        PopupManager::ShowMessageWithButton(Localization::GetText(text::kPeriodChangedTitle),
                                            Localization::GetText(text::kPeriodChangedText), {},
                                            Localization::GetText(text::kOk));
    }
}

void OptionsScreen::DescribeFields(FieldTable<OptionsScreen>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("menuPanel", &OptionsScreen::menuPanel);
    // Initialize uses these three without checking them, so the content has to provide them;
    // menuPanel alone has a fallback.
    fields.Require("rowParent", &OptionsScreen::rowParent);
    fields.Require("rowPrefab", &OptionsScreen::rowPrefab);
    fields.Require("backButton", &OptionsScreen::backButton);
}

SITEWORK_COMPONENT(OptionsScreen);

} // namespace sitework
