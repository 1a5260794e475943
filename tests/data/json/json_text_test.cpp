/*
 * Covers the JSON tree in its text and binary forms. Parsing turns lenient text into nodes whose
 * values carry a tag, the nodes write themselves back as text or bytes, and the tests compare both
 * directions. Unusable input has two outcomes: text without a container gives a null pointer,
 * while broken text or bytes throw FormatError.
 */
#include "data/json/json_array.h"
#include "data/json/json_object.h"
#include "data/json/json_text.h"
#include "data/json/json_value.h"
#include "data/serializer/binary_reader.h"
#include "foundation/io/memory_stream.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

TEST(JsonText, ParsesLeniently) {
    // Unquoted names, a needless escape such as \q and leading zeros are accepted. Numbers are
    // normalised on the way in: 007 becomes 7 and 1.50 becomes 1.5.
    const JsonNodePtr root =
        JsonText::Parse(R"({a:1, " b ": [true], " g ":2, c: "x\/\q\u00e9", d: 007, e: 1.50, f: ""})");
    ASSERT_TRUE(root && root->AsObject());
    // Seven members are written, but f is dropped, which leaves six.
    EXPECT_EQ(root->Count(), 6) << "an empty quoted value adds nothing";
    EXPECT_EQ(root->At("a")->Tag(), JsonTag::Int);
    EXPECT_EQ(root->At("b")->At(0)->Value(), "true") << "trimmed before a container";
    EXPECT_EQ(root->At(" g ")->AsInt(), 2) << "kept before a comma";
    EXPECT_EQ(root->At("c")->Value(), "x/q\u00e9");
    EXPECT_EQ(root->At("d")->Value(), "7");
    EXPECT_EQ(root->At("e")->Value(), "1.5");
    EXPECT_EQ(root->At("e")->Tag(), JsonTag::Double);
    EXPECT_EQ(JsonText::Parse(R"([TRUE, "", "\ud83d\ude00"])")->ToString(), "[ \"true\", \"\U0001F600\" ]");
    EXPECT_EQ(JsonText::Parse("{a:{b:[1]}} {c:[2]}")->ToString(), "{\"c\":[ \"2\" ]}") << "the last one wins";
}

TEST(JsonText, GivesNoneOrFails) {
    for (const char* text : {"", "42", "\"quoted\"", "1, 2"}) {
        EXPECT_EQ(JsonText::Parse(text), nullptr) << text;
    }
    for (const char* text : {"[null]", "[1]]", "[\"open]", "[\"\\u12\"]", "[\"\\u12x4\"]", "[1e999]"}) {
        EXPECT_THROW(JsonText::Parse(text), FormatError) << text;
    }
    EXPECT_THROW(JsonText::Parse(std::string(100'000, '[')), FormatError) << "nesting is bounded";
}

TEST(JsonText, WritesThreeTextForms) {
    const JsonNodePtr root = JsonText::Parse("{a:1, b:[true]}");
    EXPECT_EQ(root->ToString(), R"({"a":"1", "b":[ "true" ]})");
    EXPECT_EQ(root->ToJson(), "{ \n  \"a\": 1, \n  \"b\": [ \n    true\n    ]\n  }");
    EXPECT_EQ(root->ToIndentedString(""), "{ \n   \"a\" : \"1\", \n   \"b\" : [ \n      \"true\"\n   ]\n}");
    EXPECT_EQ(std::make_shared<JsonArray>()->ToString(), "[  ]");
    EXPECT_EQ(std::make_shared<JsonObject>()->ToString(), "{}");
    EXPECT_EQ(JsonText::Escape("\"\\\b\t\n\f\r\v\x01/"), "\\\"\\\\\\b\\t\\n\\f\\r\v\x01/");
}

TEST(JsonText, MissingMembersAreMadeWhenWrittenThrough) {
    const JsonNodePtr root = JsonText::Parse("{}");
    EXPECT_TRUE(IsNone(root->At("count")));
    // Asking the placeholder for a number puts a 0 into the object, so the next lookup finds a
    // real Int member.
    EXPECT_EQ(root->At("count")->AsInt(), 0);
    EXPECT_EQ(root->At("count")->Tag(), JsonTag::Int) << "reading made it";

    // Neither limits nor max exists yet. Writing 40 creates both, and the placeholder is then used
    // up: a second write through it throws instead of changing the stored value.
    const JsonNodePtr inner = root->At("limits")->At("max");
    inner->SetInt(40);
    EXPECT_EQ(root->At("limits")->At("max")->AsInt(), 40);
    EXPECT_THROW(inner->SetInt(41), std::logic_error);
    // Index 3 of a list that does not exist yet does not pad it: the value lands at index 0.
    root->At("list")->At(3)->SetBool(true);
    EXPECT_EQ(root->At("list")->At(0)->ToJson(), "true");

    root->Add("", std::make_shared<JsonValue>("x"));
    // The four members are count, limits, list and the one with the empty name.
    ASSERT_EQ(root->Count(), 4);
    EXPECT_EQ(root->At(3)->Value(), "x");
    EXPECT_EQ(root->Remove("limits")->Count(), 1);
    EXPECT_EQ(root->Remove(99), nullptr);
}

TEST(JsonText, BinaryFormKeepsStructureAndPicksTheNarrowestKind) {
    const auto root = std::make_shared<JsonObject>();
    root->SetAt("int", std::make_shared<JsonValue>("12"));
    root->SetAt("float", std::make_shared<JsonValue>(0.5f));
    root->SetAt("text", std::make_shared<JsonValue>("1.0"));
    root->SetAt("flag", std::make_shared<JsonValue>(true));
    const Bytes bytes = root->SaveToBytes();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 15), (Bytes{2, 4, 0, 0, 0, 3, 'i', 'n', 't', 4, 12, 0, 0, 0, 5}));

    MemoryStream stream;
    root->SaveToStream(stream);
    // Writing leaves the position behind the last byte, so reading has to start over from 0.
    stream.SetPosition(0);
    EXPECT_EQ(JsonNode::LoadFromStream(stream)->ToString(), root->ToString());

    const JsonNodePtr read = JsonNode::LoadFromBase64(root->SaveToBase64());
    EXPECT_EQ(read->ToString(), root->ToString());
    // The string "12" returns as an Int, but "1.0" stays a String, because as a number it would
    // lose its ".0".
    EXPECT_EQ(read->At("int")->Tag(), JsonTag::Int);
    EXPECT_EQ(read->At("float")->Tag(), JsonTag::Float);
    EXPECT_EQ(read->At("text")->Tag(), JsonTag::String);
    EXPECT_EQ(read->At("flag")->Tag(), JsonTag::Bool);

    // Each shorter prefix must fail, so the reader may not take the end of the data for the end of
    // a container.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(JsonNode::LoadFromBytes(ByteSpan(bytes).first(length)), FormatError) << length;
    }
    EXPECT_THROW(JsonNode::LoadFromBytes(Bytes{9}), FormatError);
    EXPECT_THROW(JsonNode::LoadFromBytes(Bytes{1, 255, 255, 255, 127}), FormatError);
    EXPECT_THROW(JsonNode::LoadFromBase64("a!=="), FormatError);
    EXPECT_THROW(root->SaveToCompressedBytes(), FormatError);
    EXPECT_THROW(JsonNode::LoadFromCompressedBytes(root->SaveToBytes()), FormatError);
}

} // namespace

} // namespace sitework
