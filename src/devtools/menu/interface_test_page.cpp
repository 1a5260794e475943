// The developer menu's page for trying the interface's popups by hand: a mission message, a confirmation, a toast of
// typed text, and the context menu, which opens where the button is pressed and closes when it is let go.
#include "devtools/menu/interface_test_page.h"

#include "engine_api/canvas/events/event_data.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

#include <array>

namespace sitework {

namespace {

// Shows sample popups through PopupManager, so that each kind can be judged on screen. Initialize
// binds each control it finds to one kind of popup, and the page keeps no record of what it has
// shown. The buttons act on a click, except the context menu's, which uses press and release
// separately, and the text field acts when editing ends.
constexpr std::int32_t kTestToastKind = 3;

} // namespace

void InterfaceTestPage::DescribeFields(FieldTable<InterfaceTestPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Add("contextButton", &InterfaceTestPage::contextButton);
    fields.Add("messageTestButton", &InterfaceTestPage::messageTestButton);
    fields.Add("confirmTestButton", &InterfaceTestPage::confirmTestButton);
    fields.Add("toastTestButton", &InterfaceTestPage::toastTestButton);
    fields.Add("testPicture", &InterfaceTestPage::testPicture);
    fields.Add("toastInput", &InterfaceTestPage::toastInput);
}

void InterfaceTestPage::Initialize() {
    if (messageTestButton) {
        messageTestButton->GetClickEvent().Add({this, &InterfaceTestPage::ShowMissionMessageTest});
    }
    if (confirmTestButton) {
        confirmTestButton->GetClickEvent().Add(&InterfaceTestPage::ShowConfirmTest);
    }
    if (toastTestButton) {
        toastTestButton->GetClickEvent().Add(&InterfaceTestPage::ShowToastTest);
    }
    if (contextButton) {
        // The menu opens at the pointer's own position within the press, not at a fixed point of
        // the button.
        contextButton->GetPointerDownEvent().Add(Delegate<void(PointerEventData&)>(
            [](PointerEventData& event) { PopupManager::OpenContextMenuAt(event.position); }));
        // A release closes it wherever the press opened it.
        contextButton->GetPointerUpEvent().Add(
            Delegate<void(PointerEventData&)>([](PointerEventData&) { PopupManager::CloseContextMenu(); }));
    }
    if (toastInput) {
        // Bound to the end of editing, so a typed text gives one toast and not one for each
        // letter.
        toastInput->onEndEdit.Add(
            Delegate<void(const std::string&)>([](const std::string& text) { ShowTextToast(text); }));
    }
}

void InterfaceTestPage::ShowMissionMessageTest() {
    // The closing handler captures nothing of the page, so it can still run after the page is
    // gone. Its log line shows that the close was reported.
    PopupManager::ShowMissionMessage(std::string(kMessageText), testPicture,
                                     [] { Log::Info("{}", kMessageClosedLine); });
}

void InterfaceTestPage::ShowConfirmTest() {
    PopupManager::ShowConfirm("A question", "Does the confirmation read well at this size?", {}, {}, "Yes, it does",
                              "No");
}

// All five are requested within one call, with no wait between them, which tries how the popup
// manager copes with several at once. Their differing lengths try the layout.
void InterfaceTestPage::ShowToastTest() {
    static constexpr std::array<std::string_view, 5> kToasts = {"The first toast", "A second toast, a little longer",
                                                                "The third", "A fourth one", "And the fifth toast"};
    for (const std::string_view text : kToasts) {
        PopupManager::ShowToast(std::string(text), kTestToastKind, true, kToastSeconds);
    }
}

void InterfaceTestPage::ShowTextToast(const std::string& text) {
    // Leaving the field empty shows no toast.
    if (!text.empty()) {
        PopupManager::ShowToast(text, 0, true, kToastSeconds);
    }
}

SITEWORK_COMPONENT(InterfaceTestPage);

} // namespace sitework
