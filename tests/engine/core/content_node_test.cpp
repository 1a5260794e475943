#include "engine_api/resources/content_node.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>

namespace sitework {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// One line a value: its key, its line, its kind and its text, the children indented below it.
void Describe(const ContentNode& node, int depth, std::string& out) {
    const char* kind = node.IsEmpty() ? "~" : node.IsScalar() ? "s" : node.IsList() ? "list" : "map";
    out += fmt::format("{:{}}{}@{} {}", "", depth * 2, node.Key(), node.Line(), kind);
    if (node.IsScalar()) {
        out += fmt::format(" '{}'", node.Text());
    }
    out += '\n';
    if (node.IsList() || node.IsMap()) {
        for (const ContentNode& child : node.IsList() ? node.Items() : node.Entries()) {
            Describe(child, depth + 1, out);
        }
    }
}

std::string Describe(std::string_view text) {
    std::string out;
    Describe(ContentNode::Parse(text, "test.yaml"), 0, out);
    return out;
}

TEST(ContentNodeTest, ReadsEachValueAsWrittenAndAnAliasAsItsAnchorWithTheAnchorsLines) {
    EXPECT_EQ(Describe("none:\n"
                       "tilde: ~\n"
                       "word: null\n"
                       "quoted: 'null'\n"
                       "blank: ''\n"
                       "block: |\n"
                       "  one\n"
                       "  two\n"
                       "folded: >-\n"
                       "  three\n"
                       "  four\n"
                       "escaped: \"tab\\there\"\n"
                       "wheel: &wheel {radius: 0.5,\n"
                       "               mass: [120, ~]}\n"
                       "again: *wheel\n"
                       "---\n"
                       "second: document\n"),
              "@1 map\n"
              "  none@1 ~\n"
              "  tilde@2 ~\n"
              "  word@3 ~\n"
              "  quoted@4 s 'null'\n"
              "  blank@5 s ''\n"
              "  block@6 s 'one\ntwo\n'\n"
              "  folded@9 s 'three four'\n"
              "  escaped@12 s 'tab\there'\n"
              "  wheel@13 map\n"
              "    radius@13 s '0.5'\n"
              "    mass@14 list\n"
              "      @14 s '120'\n"
              "      @14 ~\n"
              "  again@15 map\n"
              "    radius@13 s '0.5'\n"
              "    mass@14 list\n"
              "      @14 s '120'\n"
              "      @14 ~\n");
    EXPECT_EQ(Describe(""), "@1 ~\n");
    EXPECT_EQ(Describe("# nothing but a comment\n"), "@1 ~\n");
}

TEST(ContentNodeTest, OnlyAPlainDollarNamesAConstantWhichStandsAtTheLineOfItsUse) {
    EXPECT_EQ(Describe("size: $theme.referenceSize\n"
                       "written: '$theme.referenceSize'\n"
                       "tagged: !text $theme.referenceSize\n"),
              "@1 map\n"
              "  size@1 list\n"
              "    @1 s '1136'\n"
              "    @1 s '640'\n"
              "  written@2 s '$theme.referenceSize'\n"
              "  tagged@3 s '$theme.referenceSize'\n");
    EXPECT_THAT([] { ContentNode::Parse("a: 1\nb: $theme.noSuchSize\n", "test.yaml"); },
                ThrowsMessage<ContentError>(AllOf(HasSubstr("test.yaml:2: "), HasSubstr("unknown constant"))));
}

TEST(ContentNodeTest, AFileThatIsNoContentNamesTheLineOfItsProblem) {
    const std::pair<const char*, const char*> cases[] = {
        // A list left open at the end of the text, on the line where it opens.
        {"a: 1\nb: [1, 2", "test.yaml:2: "},
        {"a: 1\nb: [1,\n  2\n\n# the end\n", "test.yaml:2: "},
        {"a: 1\nb: [", "test.yaml:2: "},
        {"a: 1\nb: {c: }}\n", "test.yaml:2: "},
        {"a: 1\n\tb: 2\n", "test.yaml:2: "},
        {"a: 1\nb: *nowhere\n", "test.yaml:2: the alias 'nowhere' names no anchor"},
        {"a: 1\nb: &loop [{c: *loop}]\n", "test.yaml:2: this value contains itself"},
        {"a: 1\na: 2\n", "test.yaml:2: 'a' is given twice"},
    };
    for (const auto& [text, complaint] : cases) {
        EXPECT_THAT([text] { ContentNode::Parse(text, "test.yaml"); },
                    ThrowsMessage<ContentError>(HasSubstr(complaint)))
            << text;
    }
}

} // namespace
} // namespace sitework
