/// Turns the inline tags of texts into coloured labels: `{machine:Excavator}`, `{text:Gravel}`, `{place:Quarry}`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sitework {

/// One tag found in a text: the whole of it, then its kind and its argument.
struct TextTagMatch {
    std::string_view whole;
    std::vector<std::string_view> groups;
};

class TextTagExpander {
public:
    /// The label of the machine type of that name.
    static constexpr std::string_view kMachineKind = "machine";
    /// The label of the text of that name, or of the mission's own site for `kOwnSite`.
    static constexpr std::string_view kPlaceKind = "place";
    /// The label of the text of that name.
    static constexpr std::string_view kTextKind = "text";

    /// `owner` names what the texts belong to, in the errors about arguments that name nothing.
    explicit TextTagExpander(std::string owner) : owner(std::move(owner)) {}

    /// The label for one tag; an unknown argument is logged and stands as it is. A match of another shape, or of
    /// another kind, stays as it was.
    std::string Evaluate(const TextTagMatch& match) const;

    /// Every `{kind:Name}` of the text evaluated; placeholders such as `{0}` are left alone.
    std::string ExpandAll(std::string_view text) const;

private:
    std::string owner;
};

} // namespace sitework
