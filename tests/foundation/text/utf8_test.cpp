#include "foundation/text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sitework {
namespace {

TEST(Utf8Test, TextIsCountedAndCutByWholeCharacters) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::string_view first;
    };
    // "étés" is six bytes, four characters; "€" three bytes, one.
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 5, "abc"},
        {"abc", 0, ""},
        {"\xC3\xA9t\xC3\xA9s", 3, "\xC3\xA9t\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
        {"", 3, ""},
        // Stray bytes that go on no character begun before them stay with the first that follows.
        {"\200\200ab", 1, "\200\200a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstCharacters(c.text, c.count), c.first) << c.text << " to " << c.count;
        EXPECT_EQ(CharacterCount(FirstCharacters(c.text, c.count)), std::min(c.count, CharacterCount(c.text)))
            << c.text;
    }
    EXPECT_EQ(CharacterCount("\xC3\xA9t\xC3\xA9s"), 4u);
}

} // namespace
} // namespace sitework
