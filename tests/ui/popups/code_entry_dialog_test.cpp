/*
 * Opens the two-field code dialog from the popups prefab and checks how it confirms and cancels.
 * The fixture's constructor already shows the dialog, so each test begins with it open. The
 * confirm callback records what a caller can observe at that moment, and the test reads those
 * records afterwards.
 */
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/code_entry_dialog.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The two-block code dialog of the game's popups.
class CodeEntryDialogTest : public test::UITest {
protected:
    CodeEntryDialogTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames();
        view = dynamic_cast<CodeEntryDialog*>(PopupManager::Instance()->doubleTextInputView.Get());
        EXPECT_TRUE(view);
        PopupManager::ShowDoubleTextInput("Enter code", "The code of your transfer.", {[this] { OnOk(); }},
                                          {[this] { ++cancelled; }});
        RunFrames(3);
    }

    void OnOk() {
        ++confirmed;
        openWhenConfirmed = view->IsOpen();
        codeWhenConfirmed = PopupManager::GetDoubleInputText();
    }

    CodeEntryDialog* view = nullptr;
    int confirmed = 0;
    int cancelled = 0;
    // Starts as true so that the check for a closed dialog also fails if the confirm callback
    // never ran.
    bool openWhenConfirmed = true;
    std::string codeWhenConfirmed;
};

TEST_F(CodeEntryDialogTest, BothBlocksInUpperCaseEnableOkWhichClosesAndThenHandsOnTheCode) {
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->titleFirst->GetText(), "Enter");
    EXPECT_EQ(view->titleRest->GetText(), "code");
    view->firstField->SetText("ab12");
    EXPECT_EQ(view->firstField->GetText(), "AB12") << "shown in upper case";
    view->secondField->SetText("cd3");
    EXPECT_FALSE(view->okButton->IsEnabled()) << "four and three";
    view->secondField->SetText("cd34");
    EXPECT_TRUE(view->okButton->IsEnabled());

    view->OnOk();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(openWhenConfirmed) << "closed before its action runs";
    // The blocks are joined with a dash, and the upper case is part of the value handed on: ab12
    // and cd34 come out as AB12-CD34.
    EXPECT_EQ(codeWhenConfirmed, "AB12-CD34");
    EXPECT_EQ(cancelled, 0);
}

TEST_F(CodeEntryDialogTest, CancelAndTheBackKeyCloseAndRunTheCancelOnce) {
    // Hide counts as a cancel and runs the callback. The OnCancel after it finds the dialog closed
    // and must leave the count at 1.
    view->Hide();
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(cancelled, 1);
    view->OnCancel();
    EXPECT_EQ(cancelled, 1) << "nothing more once closed";
    EXPECT_EQ(confirmed, 0);
}

} // namespace
} // namespace sitework
