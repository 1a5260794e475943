/*
 * Checks how a text control cuts, capitalises, localizes and joins its wording, with a fresh label
 * spawned for each test from the fields it passes in.
 */
#include "texts/common.h"
#include "ui/controls/text_extensions.h"
#include "ui/controls/ui_text.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

class UITextTest : public test::UITest {
protected:
    UIText& Make(std::string_view fields) {
        // Doubled braces come out of the formatting as single ones; the lone pair takes the
        // fields, which must be a YAML map with its own braces.
        GameObject& canvas = SpawnCanvas(
            fmt::format("\n  - name: Label\n    RectTransform: {{size: [400, 40]}}\n    UIText: {}\n", fields));
        return *Find(canvas, "Label").GetComponent<UIText>();
    }
};

TEST_F(UITextTest, CutsByCharactersThenCapitalises) {
    UIText& text = Make("{maxLength: 5, upperCase: true}");
    TextExtensions::SetText(text, "abcdefg");
    EXPECT_EQ(text.GetText(), "ABCDE");
    // Each accented letter is two bytes, so the five characters kept take seven bytes.
    // Capitalising changes t and s but leaves the accented letters as they were.
    TextExtensions::SetText(text, "\xC3\xA9t\xC3\xA9s de chantier"); // a cut never splits a character
    EXPECT_EQ(text.GetText(), "\xC3\xA9T\xC3\xA9S ");
}

TEST_F(UITextTest, TakesItsWordingFromItsTextIdWhenSetToLocalize) {
    UIText& text = Make("{localizeMode: FromTextId, textId: 141}");
    EXPECT_EQ(text.GetText(), Localization::GetText(text::kCancel));
    text.SetText("changed");
    text.Localize();
    EXPECT_EQ(text.GetText(), Localization::GetText(text::kCancel));
}

TEST_F(UITextTest, JoinsPartsOfEveryKind) {
    UIText& text = Make("{}");
    // Parts are joined without separators, so the gap before the last word comes from its own
    // leading space.
    TextExtensions::SetTextFromParts(text, {text::kOk, std::int64_t{5}, std::string_view(" trucks")});
    EXPECT_EQ(text.GetText(), Localization::GetText(text::kOk) + "5 trucks");
}

} // namespace
} // namespace sitework
