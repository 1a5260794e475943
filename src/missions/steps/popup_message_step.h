/// A mission step that shows a popup and goes straight on: a toast for some seconds, or a message box with one
/// button. Its delay after holds the next step if the popup should be read first. A toast raised behind the loading
/// screen comes once the screen has lifted, behind the task's popup that opens then.
#pragma once

#include "missions/steps/mission_action.h"

#include <cstdint>
#include <string>

namespace sitework {

class PopupMessageStep final : public MissionAction {
public:
    /// Seconds that a toast stays.
    std::int32_t toastSeconds = 2;
    /// A one-button message box instead of a toast.
    bool messageBox = false;
    bool useLiteralTexts = true;
    std::string literalText;
    std::string literalTitle;
    bool useTextIds = false;
    std::int32_t textId = 0;
    std::int32_t titleId = 0;

    static void DescribeFields(FieldTable<PopupMessageStep>& fields);

    std::string GetText() override;
    std::string GetTitle();
    /// Real seconds since start-up when the popup was shown; 0 before.
    float GetShowTime() const { return showTime; }
    /// The popup's button was pressed, or the toast went.
    bool IsClosed() const { return closed; }

    bool RunsOnInstantSuccessByDefault() const override { return false; }
    Routine Execute() override;
    void OnStarted() override { showTime = 0; }
    Routine RestoreRoutine() override;

private:
    void OnPopupClosed() { closed = true; }
    Routine ShowOnceLoaded();
    void Show();

    float showTime = 0;
    bool closed = false;
};

} // namespace sitework
