/// The developer menu's page for trying the interface's popups by hand: a mission message, a confirmation, a toast of
/// typed text, and the context menu, which opens where the button is pressed and closes when it is let go.
#pragma once

#include "devtools/menu/debug_page.h"

#include <memory>

namespace sitework {

class AnimatedButton;
class InputField;
class Sprite;

class InterfaceTestPage final : public DebugPage {
public:
    static constexpr std::string_view kMessageText = "A mission message, as a mission's script shows it.";
    static constexpr std::string_view kMessageClosedLine = "the test's mission message was closed";
    static constexpr float kToastSeconds = 2.0f;

    Ref<AnimatedButton> contextButton;
    Ref<AnimatedButton> messageTestButton;
    Ref<AnimatedButton> confirmTestButton;
    Ref<AnimatedButton> toastTestButton;
    /// Shown beside the test's mission message.
    std::shared_ptr<Sprite> testPicture;
    Ref<InputField> toastInput;

    static void DescribeFields(FieldTable<InterfaceTestPage>& fields);

    void ShowMissionMessageTest();
    static void ShowConfirmTest();
    /// Five toasts, one after the other.
    static void ShowToastTest();
    static void ShowTextToast(const std::string& text);

protected:
    void Initialize() override;
    void Populate() override {}
};

} // namespace sitework
