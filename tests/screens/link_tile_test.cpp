/*
 * Checks which kinds of link are enabled and which web address each kind leads to. Both questions
 * are static calls on plain data, so no scene is built. They share LinkTile::settings, which holds
 * the prefixes, the suffix and the language: the first test needs it in its default state, the
 * second fills it, and the fixture puts it back.
 */
#include "screens/career/link_tile.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

LinkTileData Link(LinkKind kind, std::string address, std::string alternate = {}) {
    LinkTileData data;
    data.linkKind = kind;
    data.address = std::move(address);
    data.alternateAddress = std::move(alternate);
    return data;
}

class LinkTileTest : public testing::Test {
protected:
    // The settings are static and outlast a test. Resetting them in the destructor also covers a
    // test that ends early on a failed assertion.
    ~LinkTileTest() override { *LinkTile::settings = {}; }
};

TEST_F(LinkTileTest, WithoutTheGamesWebAddressOnlyTheLinkToAWindowWorks) {
    for (const LinkKind kind : {LinkKind::TestPage, LinkKind::AskedPage, LinkKind::SocialPage, LinkKind::LocalPage,
                                LinkKind::LocalPageWithSuffix}) {
        // The flag is true, so that even the test page is refused for its missing prefix and not
        // for the build.
        EXPECT_FALSE(LinkTile::IsEnabled(Link(kind, "news"), true)) << EnumName(kind);
    }
    EXPECT_TRUE(LinkTile::IsEnabled(Link(LinkKind::Window, ""), false));
}

TEST_F(LinkTileTest, AddressesAreMadeOfTheKindsPrefixAndTheLanguagesOwnAddress) {
    *LinkTile::settings = {.prefixA = "https://a/",
                           .prefixB = "https://b/",
                           .prefixC = "https://c/",
                           .suffix = "?from=game",
                           .language = "de"};
    struct Case {
        LinkTileData data;
        std::string language;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {Link(LinkKind::TestPage, "news"), "en", "https://a/news"},
        {Link(LinkKind::SocialPage, "page"), "de", "https://c/page"},
        {Link(LinkKind::LocalPage, "help", "hilfe"), "de", "https://a/hilfe"},
        {Link(LinkKind::LocalPage, "help", "hilfe"), "en", "https://a/help"},
        {Link(LinkKind::LocalPage, "help"), "de", "https://a/help"},
        {Link(LinkKind::LocalPageWithSuffix, "help", "hilfe"), "de", "https://a/hilfe?from=game"},
        {Link(LinkKind::AskedPage, "forum"), "de", std::nullopt},
        {Link(LinkKind::Window, ""), "de", std::nullopt},
    };
    for (const Case& link : cases) {
        EXPECT_EQ(LinkTile::AddressFor(link.data, link.language), link.address)
            << EnumName(link.data.linkKind) << " " << link.language;
    }
    // The test links only in builds that are not the release.
    EXPECT_TRUE(LinkTile::IsEnabled(Link(LinkKind::TestPage, "news"), true));
    EXPECT_FALSE(LinkTile::IsEnabled(Link(LinkKind::TestPage, "news"), false));
    EXPECT_TRUE(LinkTile::IsEnabled(Link(LinkKind::LocalPage, "help"), false));
}

} // namespace
} // namespace sitework
