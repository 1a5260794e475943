// A JSON value.
#include "data/json/json_value.h"

#include "data/json/json_number_text.h"
#include "data/json/json_text.h"
#include "data/serializer/binary_writer.h"

#include <fmt/format.h>

namespace sitework {

JsonValue::JsonValue(std::string text) : text(std::move(text)) {
    SetTag(JsonTag::String);
}

void JsonValue::SetValue(std::string value) {
    text = std::move(value);
    // Each new text starts as String; the typed setters of `JsonNode` call this first and then set
    // their own tag.
    SetTag(JsonTag::String);
}

std::string JsonValue::ToString() const {
    // Quoted whatever the tag: the number 12 gives "12" with quotation marks. `ToJson` leaves
    // numbers and booleans bare.
    return "\"" + JsonText::Escape(text) + "\"";
}

std::string JsonValue::ToIndentedString(const std::string&) const {
    return ToString();
}

std::string JsonValue::ToJson(int) const {
    switch (Tag()) {
    case JsonTag::String: return ToString();
    case JsonTag::Int:
    case JsonTag::Double:
    case JsonTag::Bool:
    case JsonTag::Float: return text;
    // The tag can be changed from outside through `SetTag`, so None, Array and Object are refused
    // here.
    default: throw FormatError(fmt::format("A JSON value cannot have the tag {}", static_cast<int>(Tag())));
    }
}

void JsonValue::Serialize(BinaryWriter& writer) const {
    // The narrowest kind whose text reads back unchanged, whatever was stored last.
    const int whole = ParseJsonInt(text).value_or(0);
    // A failed parse gives 0, which does no harm because the comparisons below decide: for "abc",
    // "0" differs from the text.
    const float single = ParseJsonFloat(text).value_or(0.0f);
    const double number = ParseJsonDouble(text).value_or(0.0);
    // Only an exact match counts. "12" is written as Int even when its tag is String, while "012"
    // would come back as "12" and so stays a string. "0.5" fits Float; "0.123456789" does not, as
    // a float prints 0.12345679, and goes on to Double.
    if (std::to_string(whole) == text) {
        writer.WriteByte(static_cast<std::uint8_t>(JsonTag::Int));
        writer.WriteInt32(whole);
    } else if (JsonNumberText(single) == text) {
        writer.WriteByte(static_cast<std::uint8_t>(JsonTag::Float));
        writer.WriteSingle(single);
    } else if (JsonNumberText(number) == text) {
        writer.WriteByte(static_cast<std::uint8_t>(JsonTag::Double));
        // Compared exactly, without `ParseJsonBool`: "True" would come back as "true", so it is
        // written as a string.
        writer.WriteDouble(number);
    } else if (text == "true" || text == "false") {
        writer.WriteByte(static_cast<std::uint8_t>(JsonTag::Bool));
        writer.WriteBoolean(text == "true");
    } else {
        writer.WriteByte(static_cast<std::uint8_t>(JsonTag::String));
        // Any text fits this last form, so nothing that reaches it is changed by saving.
        WriteText(writer, text);
    }
}

} // namespace sitework
