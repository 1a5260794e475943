/// How a mission step picks a text to show: the text it carries, a text of the table by id, or the named text of the
/// step's text key followed by a fixed suffix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sitework {

class MissionNode;

class StepText {
public:
    /// The suffixes of a step's named texts: its text, its title and its answers (followed by the answer's index).
    static constexpr std::string_view kTextSuffix = "Text";
    static constexpr std::string_view kTitleSuffix = "Title";
    static constexpr std::string_view kAnswerSuffix = "Answer";

    /// The literal text when `useLiteral`, else the text of `textId` when `useId`, else the named text of the node's
    /// text key and `suffix`; a name that names no text gives the table's marker text.
    static std::string Choose(MissionNode& node, bool useLiteral, const std::string& literal, bool useId,
                              std::int32_t textId, std::string_view suffix);
    /// The named text of the node's text key followed by `suffix`.
    static std::string Named(MissionNode& node, std::string_view suffix);
};

} // namespace sitework
