// The tester's bug-report form: log-in, choice lists from the tracker, pre-selection, screenshots, and the submission.
#include "devtools/bug_report/bug_report_screen.h"

#include "camera_input/camera/game_camera_controller.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "devtools/bug_report/known_issue_row.h"
#include "devtools/bug_report/screenshot_thumbnail.h"
#include "devtools/log/log_file_writer.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "engine_api/system/screen.h"
#include "engine_api/system/system_info.h"
#include "foundation/io/whole_file.h"
#include "foundation/text/utf8.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "services/device/secure_credentials.h"
#include "services/reports/bug_report_outbox.h"
#include "services/reports/bug_reporter.h"
#include "services/service_settings.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/game_session.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {

constexpr float kShortNoticeSeconds = 2.0f;
constexpr float kLongNoticeSeconds = 6.0f;

void Toast(const std::string& text, float seconds) {
    PopupManager::ShowToast(text, 0, true, seconds);
}

std::string_view FieldText(const Ref<InputField>& field) {
    return field ? std::string_view(field->GetText()) : std::string_view();
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

/// Where the player is: the controlled machine, else the game camera.
std::optional<Vector3> PlayerPosition() {
    if (const Ref<Machine> machine = FleetManager::GetCurrentMachine()) {
        return machine->GetPosition();
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        return camera->GetTransform().Position();
    }
    return std::nullopt;
}

} // namespace

void BugReportScreen::DescribeFields(FieldTable<BugReportScreen>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("defaultOptionByCategory", &BugReportScreen::defaultOptionByCategory);
    fields.Add("missionCategory", &BugReportScreen::missionCategory);
    fields.Add("secondMissionCategory", &BugReportScreen::secondMissionCategory);
    fields.Add("machineCategory", &BugReportScreen::machineCategory);
    fields.Add("defaultCategory", &BugReportScreen::defaultCategory);
    fields.Add("areaCategories", &BugReportScreen::areaCategories);
    fields.Add("trackerOnly", &BugReportScreen::trackerOnly);
    fields.Add("localOnly", &BugReportScreen::localOnly);
    fields.Add("tileFieldName", &BugReportScreen::tileFieldName);
    fields.Add("machineFieldName", &BugReportScreen::machineFieldName);
    fields.Add("versionFieldName", &BugReportScreen::versionFieldName);
    fields.Add("screenshotPrefix", &BugReportScreen::screenshotPrefix);
    fields.Add("imageSuffix", &BugReportScreen::imageSuffix);
    fields.Add("saveFileName", &BugReportScreen::saveFileName);
    fields.Add("logFileName", &BugReportScreen::logFileName);
    fields.Add("summaryTooShortNotice", &BugReportScreen::summaryTooShortNotice);
    fields.Add("descriptionTooShortNotice", &BugReportScreen::descriptionTooShortNotice);
    fields.Add("successNotice", &BugReportScreen::successNotice);
    fields.Add("failurePrefix", &BugReportScreen::failurePrefix);
    fields.Add("loginFailurePrefix", &BugReportScreen::loginFailurePrefix);
    fields.Add("attachLogLabel", &BugReportScreen::attachLogLabel);
    fields.Add("detachLogLabel", &BugReportScreen::detachLogLabel);
    fields.Require("knownIssuesList", &BugReportScreen::knownIssuesList);
    fields.Require("formGroup", &BugReportScreen::formGroup);
    fields.Require("loginGroup", &BugReportScreen::loginGroup);
    fields.Require("detailsArea", &BugReportScreen::detailsArea);
    fields.Require("missionGroup", &BugReportScreen::missionGroup);
    fields.Require("machineGroup", &BugReportScreen::machineGroup);
    fields.Require("missionNameInput", &BugReportScreen::missionNameInput);
    fields.Require("machineDropdown", &BugReportScreen::machineDropdown);
    fields.Require("submitButton", &BugReportScreen::submitButton);
    fields.Require("closeButton", &BugReportScreen::closeButton);
    fields.Require("screenshotButton", &BugReportScreen::screenshotButton);
    fields.Require("logoutButton", &BugReportScreen::logoutButton);
    fields.Require("clearButton", &BugReportScreen::clearButton);
    fields.Require("logButton", &BugReportScreen::logButton);
    fields.Require("screenshotTemplate", &BugReportScreen::screenshotTemplate);
    fields.Require("categoryDropdown", &BugReportScreen::categoryDropdown);
    fields.Require("optionDropdown2", &BugReportScreen::optionDropdown2);
    fields.Require("optionDropdown3", &BugReportScreen::optionDropdown3);
    fields.Require("optionDropdown4", &BugReportScreen::optionDropdown4);
    fields.Require("optionDropdown5", &BugReportScreen::optionDropdown5);
    fields.Require("loginButton", &BugReportScreen::loginButton);
    fields.Require("loginCloseButton", &BugReportScreen::loginCloseButton);
    fields.Require("loginNameInput", &BugReportScreen::loginNameInput);
    fields.Require("passwordInput", &BugReportScreen::passwordInput);
    fields.Require("textInput1", &BugReportScreen::textInput1);
    fields.Require("textInput2", &BugReportScreen::textInput2);
    fields.Require("textInput3", &BugReportScreen::textInput3);
    fields.Require("textInput4", &BugReportScreen::textInput4);
    fields.Require("knownIssuesContainer", &BugReportScreen::knownIssuesContainer);
    fields.Require("knownIssueRowPrefab", &BugReportScreen::knownIssueRowPrefab);
}

void CategoryOption::DescribeFields(FieldTable<CategoryOption>& fields) {
    fields.Add("category", &CategoryOption::category);
    fields.Add("option", &CategoryOption::option);
}

// ---- Start ------------------------------------------------------------------------------------------------------

void BugReportScreen::InitializeScreen() {
    // A password an older build left among the plain preferences moves into the credential store, once.
    if (Preferences::HasKey(kLegacyPasswordKey)) {
        SecureCredentials::Store(kPasswordCredential, Preferences::GetString(kLegacyPasswordKey));
        Preferences::DeleteKey(kLegacyPasswordKey);
        Preferences::Save();
    }
    if (NeedsLogin()) {
        InitializeLogin();
    } else {
        InitializeForm();
    }
}

bool BugReportScreen::HasTracker() {
    return ServiceSettings::IsSet(ServiceSettings::kTrackerAddressKey);
}

bool BugReportScreen::NeedsLogin() {
    return HasTracker() && !BugReporter::IsConnected();
}

bool BugReportScreen::IsKeptLocally() {
    return !BugReporter::IsConnected();
}

std::vector<std::string> BugReportScreen::LocalCategories() const {
    std::vector<std::string> categories;
    const auto add = [&categories](const std::string& category) {
        if (!category.empty() && std::find(categories.begin(), categories.end(), category) == categories.end()) {
            categories.push_back(category);
        }
    };
    add(defaultCategory);
    add(missionCategory);
    add(secondMissionCategory);
    add(machineCategory);
    for (const std::string& category : areaCategories) {
        add(category);
    }
    return categories;
}

void BugReportScreen::InitializeLogin() {
    if (loginInitialized) {
        return;
    }
    loginInitialized = true;
    loginCloseButton->GetClickEvent().Add({this, &BugReportScreen::Close});
    loginButton->GetClickEvent().Add({this, &BugReportScreen::Login});
}

void BugReportScreen::InitializeForm() {
    if (formInitialized) {
        return;
    }
    formInitialized = true;
    knownIssuesList->Initialize();
    submitButton->GetClickEvent().Add({this, &BugReportScreen::Submit});
    closeButton->GetClickEvent().Add({this, &BugReportScreen::Close});
    screenshotButton->GetClickEvent().Add({this, &BugReportScreen::CaptureScreenshot});
    logoutButton->GetClickEvent().Add({this, &BugReportScreen::Logout});
    clearButton->GetClickEvent().Add({this, &BugReportScreen::ClearForm});
    logButton->GetClickEvent().Add({this, &BugReportScreen::ToggleLogAttachment});
    logButton->SetLabel(attachLogLabel);
    categoryDropdown->onValueChanged.Add({this, &BugReportScreen::OnCategoryChanged});

    // Without a tracker the report stays in the data folder, and the form offers its own categories.
    FillDropdown(*categoryDropdown, IsKeptLocally() ? LocalCategories() : BugReporter::GetOptionList());
    SetActive(&logoutButton->GetGameObject(), !IsKeptLocally());
    for (const Ref<GameObject>& part : trackerOnly) {
        SetActive(part, !IsKeptLocally());
    }
    for (const Ref<GameObject>& part : localOnly) {
        SetActive(part, IsKeptLocally());
    }
    FillDropdown(*optionDropdown5, BugReporter::GetFixedOptionList(0));
    FillDropdown(*optionDropdown2, BugReporter::GetEnumerationList(0));
    FillDropdown(*optionDropdown3, BugReporter::GetEnumerationList(1));
    FillDropdown(*optionDropdown4, BugReporter::GetEnumerationList(2));

    // The drop-down shows each machine by the name the player knows it by; the tracker's field keeps the id name.
    machineIdNames.clear();
    std::vector<std::string> shownNames;
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        std::vector<MachineIdName> ids = fleet->machineIdNames;
        std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        for (const MachineIdName& id : ids) {
            machineIdNames.push_back(id.name);
            const Ref<MachineRecord> record = fleet->GetMachineRecord(id.id);
            shownNames.push_back(record ? record->GetDisplayName() : id.name);
        }
    }
    FillDropdown(*machineDropdown, shownNames);
    machineDropdown->onValueChanged.Add({this, &BugReportScreen::OnMachineChanged});

    if (!userChoseCategory) {
        PreSelect();
    }
    RefreshDependentFields();
}

void BugReportScreen::FillDropdown(Dropdown& dropdown, const std::vector<std::string>& options) {
    dropdown.ClearOptions();
    dropdown.AddOptions(options);
    dropdown.SetValueWithoutNotify(0);
}

// ---- Opening and closing ----------------------------------------------------------------------------------------

void BugReportScreen::Show() {
    pausedByForm = GameSession::SetPaused(this, true);
    GetGameObject().SetActive(true);
    playCover.Hold(true);
    if (NeedsLogin()) {
        InitializeLogin();
        ShowGroup(false);
        return;
    }
    InitializeForm();
    if (!userChoseCategory) {
        PreSelect();
        RefreshDependentFields();
    }
    ShowGroup(true);
}

void BugReportScreen::ShowGroup(bool form) {
    const auto show = [](const Ref<CanvasGroup>& group, bool shown) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(shown);
        group->SetInteractable(shown);
    };
    show(formGroup, form);
    show(loginGroup, !form);
    if (!form) {
        loginNameInput->SetTextWithoutNotify(Preferences::GetString(kLoginNameKey));
        passwordInput->SetTextWithoutNotify(SecureCredentials::Read(kPasswordCredential).value_or(""));
    }
}

void BugReportScreen::Close() {
    GetGameObject().SetActive(false);
    playCover.Hold(false);
    if (pausedByForm) {
        pausedByForm = false;
        GameSession::SetPaused(this, false);
    }
}

void BugReportScreen::Login() {
    const std::string name(FieldText(loginNameInput));
    const std::string password(FieldText(passwordInput));
    Preferences::SetString(kLoginNameKey, name);
    Preferences::Save();
    SecureCredentials::Store(kPasswordCredential, password);
    loginNameInput->SetTextWithoutNotify(name);
    passwordInput->SetTextWithoutNotify(password);
    const std::string error =
        BugReporter::Connect(name, password, ServiceSettings::Get(ServiceSettings::kTrackerAddressKey),
                             ServiceSettings::Get(ServiceSettings::kTrackerProjectKey));
    if (!error.empty()) {
        Toast(loginFailurePrefix + error + loginFailureSuffix, kLongNoticeSeconds);
    }
    if (BugReporter::IsConnected()) {
        InitializeForm();
        ShowGroup(true);
    }
}

void BugReportScreen::Logout() {
    BugReporter::Disconnect();
    Close();
}

// ---- Tab between the fields ---------------------------------------------------------------------------------------

void BugReportScreen::Update() {
    if (!Input::GetKeyDown(KeyCode::Tab)) {
        return;
    }
    const Ref<GameObject> selected = EventSystem::Selected();
    const Ref<Selectable> current = selected ? selected->GetComponent<Selectable>() : Ref<Selectable>();
    if (!current) {
        return;
    }
    const Ref<Selectable> next = current->FindSelectable(MoveDirection::Down);
    if (!next) {
        return;
    }
    if (const Ref<InputField> field = next->GetGameObject().GetComponent<InputField>()) {
        field->ActivateInputField();
    }
    EventSystem::SetSelected(&next->GetGameObject());
}

// ---- Categories -------------------------------------------------------------------------------------------------

void BugReportScreen::SelectByName(Dropdown& dropdown, std::string_view name) {
    const auto& options = dropdown.Options();
    const auto found = std::find(options.begin(), options.end(), name);
    if (found != options.end()) {
        dropdown.SetValueWithoutNotify(static_cast<int>(found - options.begin()));
    }
}

void BugReportScreen::PreSelect() {
    const Ref<MissionManager> missions = MissionManager::Instance();
    if (missions && MissionManager::GetCurrentMission()) {
        SelectByName(*categoryDropdown, missionCategory);
        return;
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance();
        camera && camera->IsAlternateView()) {
        if (const Ref<LocationManager> locations = LocationManager::Instance()) {
            const std::int32_t area = locations->GetStageIdAt(camera->GetTransform().Position());
            if (area >= 1 && area <= 4 && static_cast<std::size_t>(area) <= areaCategories.size()) {
                SelectByName(*categoryDropdown, areaCategories[static_cast<std::size_t>(area - 1)]);
            }
        }
        return;
    }
    if (FleetManager::Instance() && FleetManager::GetCurrentMachine()) {
        SelectByName(*categoryDropdown, machineCategory);
        SelectCurrentMachine();
    }
}

void BugReportScreen::SelectCurrentMachine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet || !FleetManager::GetCurrentMachine()) {
        return;
    }
    const int typeId = fleet->GetCurrentMachineTypeId();
    for (const MachineIdName& id : fleet->machineIdNames) {
        if (id.id != typeId) {
            continue;
        }
        const auto found = std::find(machineIdNames.begin(), machineIdNames.end(), id.name);
        if (found != machineIdNames.end()) {
            machineDropdown->SetValueWithoutNotify(static_cast<int>(found - machineIdNames.begin()));
        }
    }
}

void BugReportScreen::RefreshDependentFields() {
    const std::string category = GetSelectedCategory();
    const bool missionShown = category == missionCategory || category == secondMissionCategory;
    SetActive(missionGroup, missionShown);
    if (missionShown) {
        if (const Ref<Mission> mission = MissionManager::GetCurrentMission(); mission && mission->data) {
            missionNameInput->SetTextWithoutNotify(mission->data->name);
        }
    } else {
        missionNameInput->SetTextWithoutNotify("");
    }
    const bool machineShown = category == machineCategory;
    SetActive(machineGroup, machineShown);
    if (machineShown) {
        SelectCurrentMachine();
    } else {
        machineDropdown->SetValueWithoutNotify(0);
    }
    SetActive(detailsArea, missionShown || machineShown);

    int option = 0;
    const auto mapped = std::find_if(defaultOptionByCategory.begin(), defaultOptionByCategory.end(),
                                     [&category](const CategoryOption& entry) { return entry.category == category; });
    if (mapped != defaultOptionByCategory.end()) {
        const auto& options = optionDropdown5->Options();
        const auto found = std::find(options.begin(), options.end(), mapped->option);
        option = found != options.end() ? static_cast<int>(found - options.begin()) : 0;
    }
    optionDropdown5->SetValueWithoutNotify(option);
}

void BugReportScreen::OnCategoryChanged(int) {
    RefreshKnownIssues();
    userChoseCategory = true;
    RefreshDependentFields();
}

void BugReportScreen::OnMachineChanged(int) {
    RefreshKnownIssues();
    userChoseCategory = true;
    RefreshDependentFields();
}

std::string BugReportScreen::GetSelectedCategory() const {
    const auto& options = categoryDropdown->Options();
    const int index = categoryDropdown->Value();
    return index >= 0 && index < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(index)] : "";
}

std::string BugReportScreen::GetSelectedMachine() const {
    const int index = machineDropdown->Value();
    return index >= 0 && index < static_cast<int>(machineIdNames.size())
               ? machineIdNames[static_cast<std::size_t>(index)]
               : "";
}

void BugReportScreen::RefreshKnownIssues() {
    if (!formInitialized || IsKeptLocally()) {
        return;
    }
    knownIssuesList->Clear(true);
    if (GetSelectedCategory() != machineCategory) {
        return;
    }
    TrackerFilter filter;
    const auto& fields = BugReporter::GetCustomFields();
    if (const auto field = fields.find(machineFieldName); field != fields.end()) {
        filter.customFields.push_back({field->second, {GetSelectedMachine()}});
    }
    std::vector<TrackerIssue> issues;
    try {
        issues = BugReporter::SearchIssues(filter, 1, kKnownIssuesPerPage);
    } catch (const std::exception& error) {
        Log::Warning("The known issues could not be searched: {}", error.what());
        return;
    }
    Log::Info("{} known issues for {}", issues.size(), GetSelectedMachine());
    for (const TrackerIssue& issue : issues) {
        const Ref<KnownIssueRow> row = Instantiate(knownIssueRowPrefab, knownIssuesContainer);
        row->GetGameObject().SetActive(true);
        row->Set(issue.id, issue.summary);
        knownIssuesList->AddItem(row->GetComponent<RectTransform>(), false);
    }
}

// ---- Screenshots and the log --------------------------------------------------------------------------------------

void BugReportScreen::CaptureScreenshot() {
    // The form hides itself for the picture, so the popup manager, which outlives it, runs the capture.
    if (const Ref<PopupManager> host = PopupManager::Instance()) {
        host->StartCoroutine(CaptureRoutine(this));
    }
}

Routine BugReportScreen::CaptureRoutine(Ref<BugReportScreen> form) {
    form->GetGameObject().SetActive(false);
    co_await EndOfFrame();
    if (!form) {
        co_return;
    }
    const int width = Screen::Width();
    const int height = Screen::Height();
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
    texture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    texture->Apply();
    form->GetGameObject().SetActive(true);
    co_await NextFrame();
    if (form) {
        form->FinishScreenshot(std::move(texture));
    }
}

void BugReportScreen::FinishScreenshot(std::shared_ptr<Texture2D> texture) {
    screenshotData.push_back(texture->EncodeToJPG(kJpegQuality));
    screenshotTextures.push_back(texture);
    const Ref<ScreenshotThumbnail> thumbnail =
        Instantiate(screenshotTemplate, screenshotTemplate->GetTransform().Parent());
    thumbnail->GetGameObject().SetActive(true);
    thumbnail->GetTransform().SetAsFirstSibling();
    thumbnail->image->SetSprite(Sprite::Create(texture));
    thumbnail->button->GetClickEvent().Add({this, [this, thumbnail] { RemoveScreenshot(thumbnail); }});
    thumbnails.push_back(thumbnail);
}

void BugReportScreen::RemoveScreenshot(Ref<ScreenshotThumbnail> thumbnail) {
    const auto found = std::find(thumbnails.begin(), thumbnails.end(), thumbnail);
    if (found == thumbnails.end()) {
        return;
    }
    const auto index = found - thumbnails.begin();
    screenshotData.erase(screenshotData.begin() + index);
    screenshotTextures.erase(screenshotTextures.begin() + index);
    Destroy(&thumbnail->GetGameObject());
    thumbnails.erase(found);
}

void BugReportScreen::ToggleLogAttachment() {
    if (logData.empty()) {
        const std::string text = LogFileWriter::Instance().GetLogBytes();
        logData.assign(text.begin(), text.end());
        logButton->SetLabel(logData.empty() ? attachLogLabel : detachLogLabel);
    } else {
        logData.clear();
        logButton->SetLabel(attachLogLabel);
    }
}

// ---- The report -------------------------------------------------------------------------------------------------

TrackerIssue BugReportScreen::BuildIssue() const {
    const auto chosen = [](const Ref<Dropdown>& dropdown) {
        const auto& options = dropdown->Options();
        const int index = dropdown->Value();
        return index >= 0 && index < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(index)]
                                                                      : std::string();
    };
    TrackerIssue issue;
    issue.category = GetSelectedCategory();
    issue.priority.name = chosen(optionDropdown2);
    issue.severity.name = chosen(optionDropdown3);
    issue.reproducibility.name = chosen(optionDropdown4);
    issue.reporter.name = Preferences::GetString(kLoginNameKey);
    if (!chosen(optionDropdown5).empty()) {
        const auto& accounts = BugReporter::GetFixedOptionList(1);
        const auto index = static_cast<std::size_t>(optionDropdown5->Value());
        issue.handler.name = index < accounts.size() ? accounts[index] : std::string();
    }
    issue.summary = FieldText(textInput1);
    issue.description = FieldText(textInput2);
    issue.stepsToReproduce = FieldText(textInput3);
    issue.additionalInformation = FieldText(textInput4);
    issue.dateSubmitted = DateTime::Now().ToString("%Y-%m-%dT%H:%M:%S");
    issue.os = SystemInfo::OperatingSystem();
    switch (SystemInfo::GetDeviceType()) {
    case DeviceType::Desktop: issue.platform = desktopPlatform; break;
    case DeviceType::Handheld: break; // a handheld of this build is neither of the two phone systems
    default: issue.platform = otherPlatform; break;
    }
    issue.project = {BugReporter::GetProjectId(),
                     std::string(ServiceSettings::Get(ServiceSettings::kTrackerProjectKey))};

    if (const std::optional<Vector3> position = PlayerPosition(); position && GroundTileManager::Instance()) {
        const GroundTileTable& table = GroundTileManager::Table();
        if (table.FindTile(*position) != nullptr) {
            const IntPoint tile = GroundTileTable::WorldToTileIndex(position->x, position->z);
            if (auto value = BugReporter::MakeCustomFieldValue(tileFieldName,
                                                               fmt::format("{}{}{}", tile.x, tileSeparator, tile.y))) {
                issue.customFields.push_back(std::move(*value));
            }
        }
    }
    if (auto value = BugReporter::MakeCustomFieldValue(machineFieldName, GetSelectedMachine())) {
        issue.customFields.push_back(std::move(*value));
    }
    if (auto value = BugReporter::MakeCustomFieldValue(versionFieldName, AppConfig::GetVersionText())) {
        issue.customFields.push_back(std::move(*value));
    }
    return issue;
}

void BugReportScreen::Submit() {
    if (CharacterCount(FieldText(textInput1)) < kShortestText) {
        Toast(summaryTooShortNotice, kShortNoticeSeconds);
        return;
    }
    if (CharacterCount(FieldText(textInput2)) < kShortestText) {
        Toast(descriptionTooShortNotice, kShortNoticeSeconds);
        return;
    }
    if (IsKeptLocally()) {
        KeepLocally();
        return;
    }
    try {
        const int issueId = BugReporter::AddIssue(BuildIssue());
        SendAttachments(issueId);
        ClearForm();
        Close();
        Toast(successNotice, kShortNoticeSeconds);
    } catch (const std::exception& error) {
        // The issue may be in the tracker already with only some of its attachments.
        Toast(failurePrefix + error.what() + failureSuffix, kLongNoticeSeconds);
        Log::Error("The bug report could not be sent: {}", error.what());
    }
}

std::vector<BugReportScreen::Attachment> BugReportScreen::CollectAttachments() const {
    std::vector<Attachment> attachments;
    const std::string imageType = imageSuffix.starts_with('.') ? imageSuffix.substr(1) : imageSuffix;
    for (std::size_t i = 0; i < screenshotData.size(); ++i) {
        attachments.push_back(
            {fmt::format("{}{}{}", screenshotPrefix, i, imageSuffix), imageType, Bytes(screenshotData[i])});
    }
    const std::filesystem::path save = SaveSlotManager::GetSlotSaveFilePath(SaveSlotManager::GetCurrentSlot());
    std::error_code error;
    if (std::filesystem::is_regular_file(save, error)) {
        attachments.push_back({saveFileName, std::filesystem::path(saveFileName).extension().string(), ReadFile(save)});
    }
    if (!logData.empty()) {
        attachments.push_back({logFileName, std::filesystem::path(logFileName).extension().string(), Bytes(logData)});
    }
    for (const std::filesystem::path& file : extraFiles) {
        if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > 0) {
            attachments.push_back({file.filename().string(), file.extension().string(), ReadFile(file)});
        }
    }
    return attachments;
}

void BugReportScreen::SendAttachments(int issueId) {
    for (const Attachment& attachment : CollectAttachments()) {
        BugReporter::AddAttachment(issueId, attachment.fileName, attachment.fileType, attachment.bytes);
    }
}

std::string BugReportScreen::LocalReportText() const {
    const TrackerIssue issue = BuildIssue();
    std::string text;
    const auto line = [&text](std::string_view label, std::string_view value) {
        if (!value.empty()) {
            text += fmt::format("{}: {}\n", label, value);
        }
    };
    line("Category", issue.category);
    line("Priority", issue.priority.name);
    line("Severity", issue.severity.name);
    line("Reproducibility", issue.reproducibility.name);
    line("Reporter", issue.reporter.name);
    line("Mission", FieldText(missionNameInput));
    line(machineFieldName, GetSelectedMachine());
    if (const std::optional<Vector3> position = PlayerPosition()) {
        line("Position", fmt::format("{:.1f}, {:.1f}, {:.1f}", position->x, position->y, position->z));
    }
    line(versionFieldName, AppConfig::GetVersionText());
    line("Submitted", issue.dateSubmitted);
    line("System", issue.os);
    line("Platform", issue.platform);
    const auto section = [&text](std::string_view heading, std::string_view body) {
        if (!body.empty()) {
            text += fmt::format("\n{}\n{}\n", heading, body);
        }
    };
    section("Description", issue.description);
    section("Steps to reproduce", issue.stepsToReproduce);
    section("Additional information", issue.additionalInformation);
    return text;
}

void BugReportScreen::KeepLocally() {
    BugReport report{.subject = std::string(FieldText(textInput1)), .body = LocalReportText(), .attachments = {}};
    for (Attachment& attachment : CollectAttachments()) {
        report.attachments.push_back({std::move(attachment.fileName), std::move(attachment.bytes)});
    }
    // The outbox writes it to the data folder, sends it only where a report address is set, and says which.
    BugReportOutbox::Submit(std::move(report));
    ClearForm();
    Close();
}

void BugReportScreen::ClearForm() {
    DestroyGameObjects(thumbnails);
    screenshotTextures.clear();
    screenshotData.clear();
    SelectByName(*categoryDropdown, defaultCategory);
    for (const Ref<Dropdown>& dropdown :
         {optionDropdown2, optionDropdown3, optionDropdown4, optionDropdown5, machineDropdown}) {
        dropdown->SetValueWithoutNotify(0);
    }
    for (const Ref<InputField>& field : {textInput1, textInput2, textInput3, textInput4, missionNameInput}) {
        field->SetTextWithoutNotify("");
    }
    userChoseCategory = false;
    extraFiles.clear();
    RefreshDependentFields();
}

SITEWORK_COMPONENT(BugReportScreen);

} // namespace sitework
