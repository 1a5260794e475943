// The first scene's one component: settles the language and the start-screen texts, picks the phone or the tablet start
// screen, applies the analytics consent, warms the shaders up and loads the main scene.
#include "startup/startup_controller.h"

#include "data/config/app_config.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/scene_manager.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"
#include "ui/loading/activity_indicator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace sitework {

namespace {

// Start runs the steps in a fixed order, since each relies on the one before: InitLanguage fills
// the shared text array below, SetupLayout shows those texts and picks the active progress bar,
// and BeginLoading starts the coroutine that drives that bar. The coroutine spreads its work over
// frames: shader warm-up first, then the load of the main scene beside this one. Its last step
// unloads the startup scene. The texts live outside the component, so they do not depend on its
// lifetime.
EngineStatic<std::array<std::string, static_cast<std::size_t>(StartupText::Count)>> startupTexts;

} // namespace

void StartupTextList::DescribeFields(FieldTable<StartupTextList>& fields) {
    fields.Add("texts", &StartupTextList::texts);
}

// Hands out the shared array itself, not a copy, so a caller that keeps the reference sees what a
// later InitLanguage writes into it.
std::array<std::string, static_cast<std::size_t>(StartupText::Count)>& StartupController::StartupTexts() {
    return *startupTexts;
}

// Pythagoras in pixels, then divided by the density: 1536 by 2048 pixels at 264 dots per inch give
// 2560 / 264, about 9.7 inches.
float StartupController::ScreenDiagonal(int widthPixels, int heightPixels, float dotsPerInch) {
    // The squares are summed as a 32-bit integer, as the screen reports whole pixels.
    const std::int32_t squares = widthPixels * widthPixels + heightPixels * heightPixels;
    // Without this branch a screen of 0 by 0 pixels with no density would divide zero by zero and
    // yield a NaN. Infinity lies above the phone limit, so a screen of unknown density gets the
    // tablet layout.
    if (dotsPerInch == 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    return std::sqrt(static_cast<float>(squares)) / dotsPerInch;
}

// The limit itself still counts as a phone. 900 by 1200 pixels at 300 dots per inch make 1500 /
// 300 = 5 inches, a phone; 9.7 inches is a tablet.
bool StartupController::IsPhoneScreen(int widthPixels, int heightPixels, float dotsPerInch) {
    return ScreenDiagonal(widthPixels, heightPixels, dotsPerInch) <= kPhoneDiagonalInches;
}

void StartupController::Start() {
    ManagedBehaviour::Start();
    InitLanguage();
    SetupLayout();
    ApplyAnalyticsConsent();
    BeginLoading();
}

// The load routine reads and writes members of this object after each wait, so it must not be
// resumed once the object is gone.
void StartupController::OnDestroy() {
    StopAllCoroutines();
}

void StartupController::ApplyAnalyticsConsent() {
    AppConfig::SetAnalyticsConsent(AppConfig::HasStoredAnalyticsConsent());
}

// Looks the current language up in `languageKeys` and uses its position as the index into each
// text list. With the keys en, de, fr and the language de, the position is 1, so text 0 becomes
// `textsByLanguage[0].texts[1]`. The culture has to be loaded before its key is read.
void StartupController::InitLanguage() {
    LocalizationManager::LoadCulture();
    LocalizationManager::LoadTexts(false);
    const auto& culture = LocalizationManager::CurrentCulture();
    const std::string key = culture ? culture->LanguageKey() : std::string();

    const auto found = std::find(languageKeys.begin(), languageKeys.end(), key);
    auto& texts = StartupTexts();
    // Cleared before the lookup, because the array is shared and may hold texts of an earlier run.
    // A language without an entry then leaves the texts empty instead of showing the old ones.
    for (std::size_t i = 0; i < textsByLanguage.size() && i < texts.size(); ++i) {
        texts[i].clear();
    }
    if (found == languageKeys.end()) {
        return;
    }
    const auto position = static_cast<std::size_t>(found - languageKeys.begin());
    for (std::size_t i = 0; i < textsByLanguage.size() && i < texts.size(); ++i) {
        const auto& list = textsByLanguage[i].texts;
        // A list may be shorter than the key list; its text then stays empty rather than being
        // read past the end.
        if (list.size() > position) {
            texts[i] = list[position];
        }
    }
}

// Has to run after InitLanguage, whose texts it shows, and before the load routine, which reports
// to the bar chosen here. Labels may be unset and are skipped, while the two layouts are used
// without a check and are therefore registered with Require in DescribeFields.
void StartupController::SetupLayout() {
    isPhoneLayout = IsPhoneScreen(Screen::Width(), Screen::Height(), Screen::Dpi());
    const auto& texts = StartupTexts();
    const auto show = [&](const Ref<Text>& label, StartupText text) {
        if (label) {
            label->SetText(texts[static_cast<std::size_t>(text)]);
        }
    };
    phoneLayout->SetActive(isPhoneLayout);
    tabletLayout->SetActive(!isPhoneLayout);
    if (isPhoneLayout) {
        show(phoneLabel1, StartupText::LabelA);
        show(phoneLabel2, StartupText::LabelB);
        activeProgressBar = phoneProgressBar;
        activeStatusLabel = phoneStatusLabel;
        activePanel = phonePanel;
    } else {
        show(tabletLabel1, StartupText::LabelA);
        show(tabletLabel2, StartupText::LabelB);
        activeProgressBar = tabletProgressBar;
        activeStatusLabel = tabletStatusLabel;
        activePanel = tabletPanel;
    }
}

// The priority is set before the routine starts, so that it is already in place when the routine
// asks for the scene.
void StartupController::BeginLoading() {
    Application::SetBackgroundLoadingPriority(LoadingPriority::High);
    StartCoroutine(StartupLoadRoutine());
}

// Looks the fill image up anew at each call and does nothing if the bar, its child or the image is
// absent, so a layout without a bar still loads.
void StartupController::ShowProgress(float share) {
    if (!activeProgressBar) {
        return;
    }
    if (const Ref<Transform> fill = activeProgressBar->GetTransform().Find(kProgressFill)) {
        if (const Ref<Image> image = fill->GetGameObject().GetComponent<Image>()) {
            image->SetFillAmount(share);
        }
    }
}

void StartupController::SetStatusText(std::string text) {
    // From here on the member is read, as the parameter has been moved from. The text is kept even
    // when the layout has no status label.
    statusText = std::move(text);
    if (activeStatusLabel) {
        activeStatusLabel->SetText(statusText);
    }
}

Routine StartupController::StartupLoadRoutine() {
    // Taken before the first wait, so the seconds stored below include the frames waited through
    // as well as the shader work.
    const float startTime = Time::RealtimeSinceStartup();
    co_await NextFrame();
    // Left on: the main menu hides it once it is up.
    ActivityIndicator::Show();
    co_await NextFrame();

    // Holds a share in each shader until the routine ends, and serves to recognise repeats.
    // Shaders are compared by identity, so two names that lead to the same shader count once; a
    // name that finds nothing is not counted.
    std::vector<std::shared_ptr<Shader>> seen;
    for (std::size_t i = 0; i < warmupShaders.size(); ++i) {
        const std::string& name = warmupShaders[i];
        if (name.empty()) {
            Log::Info("shader warm-up: an empty entry at {} is passed over", i);
        } else if (std::shared_ptr<Shader> shader = Shader::Find(name);
                   shader && std::find(seen.begin(), seen.end(), shader) == seen.end()) {
            seen.push_back(shader);
            const Material warm(shader);
        }
        // Counts positions in the list, not shaders found, so empty and repeated entries advance
        // it too. The wait gives the engine a frame between stretches of work.
        if (i % kWarmupBatch == 0) {
            Shader::WarmupAllShaders();
            co_await NextFrame();
        }
    }
    warmedShaders = static_cast<int>(seen.size());
    Log::Info("shader warm-up done");
    Preferences::SetInt(kWarmupCountKey, warmedShaders);
    Preferences::SetFloat(kWarmupSecondsKey, Time::RealtimeSinceStartup() - startTime);
    Log::Info("warmed {} shaders", warmedShaders);

    // Loaded additively so that this scene, and with it this routine and the progress bar, stays
    // alive during the load.
    const AsyncOperation load = SceneManager::LoadSceneAsync(kMainScene, LoadMode::Additive);
    while (!load.IsDone()) {
        loadProgress = load.Progress();
        ShowProgress(loadProgress);
        co_await NextFrame();
    }
    // The loop ends without drawing the final state, so the full bar is set here.
    ShowProgress(1.0f);
    Log::Info("main scene loaded");
    // Must stay last: this component belongs to the scene being unloaded, so nothing after it
    // could count on the object.
    SceneManager::UnloadScene(kStartupScene);
}

// The active bar, label and panel are left out because SetupLayout assigns them from the
// registered phone or tablet fields.
void StartupController::DescribeFields(FieldTable<StartupController>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("tabletLayout", &StartupController::tabletLayout);
    fields.Require("phoneLayout", &StartupController::phoneLayout);
    fields.Add("tabletLabel1", &StartupController::tabletLabel1);
    fields.Add("tabletLabel2", &StartupController::tabletLabel2);
    fields.Add("phoneLabel1", &StartupController::phoneLabel1);
    fields.Add("phoneLabel2", &StartupController::phoneLabel2);
    fields.Add("tabletPanel", &StartupController::tabletPanel);
    fields.Add("phonePanel", &StartupController::phonePanel);
    fields.Add("tabletProgressBar", &StartupController::tabletProgressBar);
    fields.Add("phoneProgressBar", &StartupController::phoneProgressBar);
    fields.Add("tabletStatusLabel", &StartupController::tabletStatusLabel);
    fields.Add("phoneStatusLabel", &StartupController::phoneStatusLabel);
    fields.Add("warmupShaders", &StartupController::warmupShaders);
    fields.Add("languageKeys", &StartupController::languageKeys);
    fields.Add("textsByLanguage", &StartupController::textsByLanguage);
}

SITEWORK_COMPONENT(StartupController);

} // namespace sitework
