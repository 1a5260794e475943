// The steps that a change of language runs once the new language's texts have been read: the text document is written,
// its texts are loaded, and the caller hears of it.
#include "data/localization/language_change_task.h"

#include "data/localization/localization_manager.h"
#include "engine_api/system/application.h"

namespace sitework {

namespace {

void LoadCurrentTexts() {
    if (const std::optional<Culture>& culture = LocalizationManager::CurrentCulture()) {
        LocalizationManager::LoadCultureTexts(*culture, true);
    }
}

} // namespace

LanguageChangeTask::LanguageChangeTask(std::function<void()> callback)
    : isPlaying(Application::IsPlaying()), isEditor(Application::IsEditor()), callback(std::move(callback)) {}

void LanguageChangeTask::RunInPlayMode() {
    LocalizationManager::WriteTable(isPlaying);
    LoadCurrentTexts();
    if (callback) {
        callback();
    }
}

void LanguageChangeTask::RunInEditor() {
    LocalizationManager::WriteTable(isPlaying);
    if (!isEditor || isPlaying) {
        LoadCurrentTexts();
        if (callback) {
            callback();
        }
        return;
    }
    FinishInEditor();
}

void LanguageChangeTask::FinishInEditor() {
    LoadCurrentTexts();
    if (callback) {
        callback();
    }
}

Routine LanguageChangeTask::WaitForLoader(std::function<bool()> loaderBusy, std::function<void()> callback) {
    while (loaderBusy && loaderBusy()) {
        co_await NextFrame();
    }
    if (callback) {
        callback();
    }
}

Routine LanguageChangeTask::CallbackThenFrame(std::function<void()> callback) {
    if (callback) {
        callback();
    }
    co_await NextFrame();
}

} // namespace sitework
