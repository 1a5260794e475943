// The developer menu's page for sending test app events by hand.
#include "devtools/menu/developer_event_page.h"

#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/resources/field_table.h"
#include "services/analytics/social_sdk_events.h"
#include "ui/controls/animated_button.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sitework {

// Turns two typed texts into an app event and passes it to SocialSdkEvents. Initialize binds the
// inputs and buttons; a change of an input is stored in eventName or eventValue and shown on the
// status line, and SendEvent reads those two fields, not the inputs. The fixed event bypasses both
// fields, so a typed event is still there after it.
void DeveloperEventPage::DescribeFields(FieldTable<DeveloperEventPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Add("sendButton", &DeveloperEventPage::sendButton);
    fields.Add("eventNameInput", &DeveloperEventPage::eventNameInput);
    fields.Add("eventValueInput", &DeveloperEventPage::eventValueInput);
    fields.Add("statusText", &DeveloperEventPage::statusText);
    fields.Add("sendFixedButton", &DeveloperEventPage::sendFixedButton);
}

void DeveloperEventPage::Initialize() {
    if (sendFixedButton) {
        sendFixedButton->GetClickEvent().Add({this, &DeveloperEventPage::SendFixedEvent});
    }
    if (sendButton) {
        sendButton->GetClickEvent().Add({this, &DeveloperEventPage::SendEvent});
    }
    if (eventNameInput) {
        eventNameInput->onValueChanged.Add({this, &DeveloperEventPage::SetEventName});
    }
    if (eventValueInput) {
        eventValueInput->onValueChanged.Add({this, &DeveloperEventPage::SetEventValue});
    }
    RefreshStatus();
}

void DeveloperEventPage::SetEventName(const std::string& text) {
    eventName = text;
    RefreshStatus();
}

void DeveloperEventPage::SetEventValue(const std::string& text) {
    eventValue = ParseValue(text);
    RefreshStatus();
}

std::string DeveloperEventPage::StatusLine(std::string_view name, std::string_view value) {
    return fmt::format("Event \"{}\" with the value {}.", name, value);
}

void DeveloperEventPage::RefreshStatus() {
    if (statusText) {
        statusText->SetText(StatusLine(eventName, fmt::format("{}", eventValue)));
    }
}

void DeveloperEventPage::SendEvent() {
    RefreshStatus();
    // This holds back the starting -1 and a typed negative such as "(5)". Text that is no number
    // was stored as 0, which passes, so with a name it goes out with the value 0.
    if (!eventName.empty() && eventValue >= 0) {
        SocialSdkEvents::LogAppEvent(eventName, eventValue);
    }
}

void DeveloperEventPage::SendFixedEvent() {
    // The line shows the fixed event until the next RefreshStatus puts the typed one back.
    if (statusText) {
        statusText->SetText(StatusLine(kFixedEventName, "1"));
    }
    SocialSdkEvents::LogAppEvent(kFixedEventName, 1.0f);
}

// Peels the text from the outside in: white space, currency sign, parentheses, then plus or minus.
// What is left must be a number to its last character. "$1,250.50" reads as 1250.5, "(12)" and
// "12-" both as -12.
float DeveloperEventPage::ParseValue(std::string_view text) {
    std::string digits;
    bool negative = false;
    bool signSeen = false;
    bool parenthesis = false;
    const auto trimmed = [](std::string_view part) {
        // The cast matters: a byte of UTF-8 text can be a negative char, for which isspace is
        // undefined.
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) {
            part.remove_prefix(1);
        }
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) {
            part.remove_suffix(1);
        }
        return part;
    };
    std::string_view rest = trimmed(text);
    // A currency sign before or after the number, as "$" or the UTF-8 signs of the euro and the pound.
    for (const std::string_view sign : {"$", "\xE2\x82\xAC", "\xC2\xA3"}) {
        if (rest.starts_with(sign)) {
            rest = trimmed(rest.substr(sign.size()));
        } else if (rest.ends_with(sign)) {
            rest = trimmed(rest.substr(0, rest.size() - sign.size()));
        }
    }
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
        parenthesis = true;
        rest = trimmed(rest.substr(1, rest.size() - 2));
    }
    const auto takeSign = [&](char c) {
        // Only one sign is taken. The second minus of "--5" stays in the text and is rejected
        // after the conversion.
        if ((c == '-' || c == '+') && !signSeen) {
            signSeen = true;
            negative = c == '-';
            return true;
        }
        return false;
    };
    if (!rest.empty() && takeSign(rest.front())) {
        rest = trimmed(rest.substr(1));
    } else if (!rest.empty() && takeSign(rest.back())) {
        rest = trimmed(rest.substr(0, rest.size() - 1));
    }
    // Parentheses already make the number negative, so "(-5)" with a second mark reads as 0.
    if (rest.empty() || (parenthesis && signSeen)) {
        return 0.0f;
    }
    // Thousands separators only stand between digits, before the decimal point.
    const std::size_t point = std::min(rest.find('.'), rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == ',') {
            // In "1,250.50" the point is at index 5 and the comma at 1, so it is skipped. The size
            // of the groups is not checked: "1,2" reads as 12, while "1.234,5" gives 0.
            const bool between = i < point && i > 0 && i + 1 < rest.size() &&
                                 std::isdigit(static_cast<unsigned char>(rest[i - 1])) &&
                                 std::isdigit(static_cast<unsigned char>(rest[i + 1]));
            if (!between) {
                return 0.0f;
            }
            continue;
        }
        digits += c;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars accepts a leading minus, "inf" and "nan" by itself, so they are ruled out here.
    // "1e40" is too large for a float and comes back as an error; "12x" stops before the end.
    // digits is never empty here, because an empty rest and a lone comma have already returned.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '+' ||
        digits.front() == '-' || !std::isfinite(value)) {
        return 0.0f;
    }
    return negative || parenthesis ? -value : value;
}

SITEWORK_COMPONENT(DeveloperEventPage);

} // namespace sitework
