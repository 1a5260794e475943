/*
 * Checks, over a table of titles, how a text is cut in two at its first space. Kept leaves that
 * space at the head of the rest, so both parts joined give the text back.
 */
#include "foundation/text/ascii.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(SplitAtFirstSpaceTest, TitlesSplitAtTheirFirstSpaceWhichTheRestKeepsOrDrops) {
    struct Case {
        std::string_view text;
        SplitSpace space;
        std::string_view first, rest;
    };
    // Only the first space counts: "a b c" with Dropped gives "a" and "b c", whose own space
    // stays.
    const Case cases[] = {
        {"Mission completed", SplitSpace::Dropped, "Mission", "completed"},
        {"Company name", SplitSpace::Kept, "Company", " name"},
        {"a b c", SplitSpace::Kept, "a", " b c"},
        {"a b c", SplitSpace::Dropped, "a", "b c"},
        {"Done", SplitSpace::Dropped, "Done", ""},
        // A leading space would leave the first line empty: the whole text stays on it.
        {" Done", SplitSpace::Dropped, " Done", ""},
        {" leading", SplitSpace::Kept, " leading", ""},
        {"", SplitSpace::Kept, "", ""},
    };
    for (const Case& c : cases) {
        const auto [first, rest] = SplitAtFirstSpace(c.text, c.space);
        EXPECT_EQ(first, c.first) << '"' << c.text << '"';
        EXPECT_EQ(rest, c.rest) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace sitework
