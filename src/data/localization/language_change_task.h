/// The steps that a change of language runs once the new language's texts have been read: the text document is
/// written, its texts are loaded, and the caller hears of it.
#pragma once

#include "engine_api/coroutines/routine.h"

#include <functional>

namespace sitework {

class LanguageChangeTask {
public:
    explicit LanguageChangeTask(std::function<void()> callback);

    void RunInPlayMode();
    /// Outside play, in tools, the texts are loaded a frame later.
    void RunInEditor();
    void FinishInEditor();

    /// Calls back once the loader is no longer busy, at the earliest in its first step.
    static Routine WaitForLoader(std::function<bool()> loaderBusy, std::function<void()> callback);
    /// Calls back, then lets one frame pass.
    static Routine CallbackThenFrame(std::function<void()> callback);

private:
    bool isPlaying;
    bool isEditor;
    std::function<void()> callback;
};

} // namespace sitework
