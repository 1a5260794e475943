/// The developer menu's page for sending test app events by hand: a name and a value typed in, a status line that
/// says what would go, a send button that sends it once both are there, and a button for a fixed event.
#pragma once

#include "devtools/menu/debug_page.h"

#include <string>
#include <string_view>

namespace sitework {

class AnimatedButton;
class InputField;
class Text;

class DeveloperEventPage final : public DebugPage {
public:
    static constexpr std::string_view kFixedEventName = "developer_test_event";

    Ref<AnimatedButton> sendButton;
    Ref<InputField> eventNameInput;
    Ref<InputField> eventValueInput;
    Ref<Text> statusText;
    Ref<AnimatedButton> sendFixedButton;
    std::string eventName;
    /// Negative until a value is typed.
    float eventValue = -1.0f;

    static void DescribeFields(FieldTable<DeveloperEventPage>& fields);

    void SetEventName(const std::string& text);
    /// Reads the text as a number the way a person writes one: white space, a sign before or after, parentheses
    /// for a negative, thousands separators, a decimal point, an exponent and a currency sign; 0 when it is none.
    void SetEventValue(const std::string& text);
    void RefreshStatus();
    /// Sends the typed event, only with a name and a value that is not negative; the status line is refreshed first.
    void SendEvent();
    void SendFixedEvent();

    static float ParseValue(std::string_view text);
    static std::string StatusLine(std::string_view name, std::string_view value);

protected:
    void Initialize() override;
    void Populate() override {}
};

} // namespace sitework
