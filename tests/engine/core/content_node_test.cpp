/*
 * Parses short YAML texts into ContentNode trees and checks what comes out, mostly as plain text.
 * The recursive Describe writes a node and what lies below it into a string, and its overload
 * parses a text under the name test.yaml and starts that walk at the root, so a whole tree is
 * compared as one string. The tests of copies and assignment also read nodes directly. Texts that
 * are no content must make Parse throw a ContentError whose message holds the file and line.
 */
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
    // Emptiness is asked first, so a value left out prints as ~, while a quoted empty text is a
    // scalar and prints as s ''.
    const char* kind = node.IsEmpty() ? "~" : node.IsScalar() ? "s" : node.IsList() ? "list" : "map";
    // The width depth * 2 pads an empty string, so an item at depth 3 gets six spaces. List items
    // have no key, and their lines begin with the @ right after the indent.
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
    // A value stands at the line where it begins: block is at 6, its text takes 7 and 8, and
    // folded follows at 9. The alias is at 15, but its children keep 13 and 14 from the anchor.
    // Nothing of the second document appears.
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

TEST(ContentNodeTest, ACopyOrAMoveReadsAsItsOriginalAndAnEmptyValuePassesAsAnyKind) {
    const std::string text =
        "a: {b: [1, x], c: ''}\nd:\nlong key of more than fifteen letters: a long text of many letters\n";
    const ContentNode root = ContentNode::Parse(text, "copied.yaml");
    std::string original;
    Describe(root, 0, original);
    EXPECT_EQ(original, Describe(text));

    ContentNode copy = root;
    std::string copied;
    Describe(copy, 0, copied);
    EXPECT_EQ(copied, original);
    EXPECT_EQ(copy["a"]["b"].Items()[1].File(), "copied.yaml");
    // Compared by address: the copy refers to the same string as its original, so the file name is
    // not duplicated.
    EXPECT_EQ(&copy["a"]["b"].File(), &root.File()) << "one name for the whole file";

    const ContentNode moved = std::move(copy);
    std::string afterMove;
    Describe(moved, 0, afterMove);
    EXPECT_EQ(afterMove, original);

    // Given the value of one of its own entries, a node takes it whole.
    ContentNode node = root;
    // The value assigned lies inside the node that is overwritten, so the assignment must not let
    // go of the old entries before it has taken the new value.
    node = node["a"];
    EXPECT_EQ(node.Key(), "a");
    EXPECT_EQ(node["b"].Items()[1].Text(), "x");
    node = node["b"].Items()[0];
    EXPECT_EQ(node.Text(), "1");

    const ContentNode& empty = root["d"];
    EXPECT_EQ(empty.Text(), "");
    EXPECT_TRUE(empty.Items().empty());
    EXPECT_TRUE(empty.Entries().empty());
    EXPECT_EQ(root["long key of more than fifteen letters"].Text(), "a long text of many letters");
    EXPECT_EQ(ContentNode().File(), "");
    EXPECT_EQ(ContentNode().Key(), "");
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
