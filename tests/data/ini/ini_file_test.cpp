/*
 * Checks IniFile in both directions: how text becomes entries, and how changed entries become text
 * again. Entries keep the order in which their sections and keys first appeared, and a repeated
 * key replaces the value in place. Changes stay in memory until Save.
 */
#include "data/ini/ini_file.h"
#include "foundation/io/whole_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

TEST(IniFile, ReadsLinesAsTheyStand) {
    const test::TemporaryDirectory folder;
    const auto path = folder.Path() / "settings.ini";
    WriteFileAtomically(path, AsBytes("  speed = 12  \r\nurl=a=b\nflag\n[ Camera ]\n;note\nspeed=3\nspeed=4\n"));
    IniFile file(path, false);

    std::optional<std::string> value;
    // Lines before the first header belong to General. The key loses its blanks, and the value
    // loses those at its end along with the carriage return.
    ASSERT_TRUE(file.TryGetValue("General", "speed", value));
    EXPECT_EQ(value, " 12") << "the blank after = stays";
    ASSERT_TRUE(file.TryGetValue("General", "url", value));
    EXPECT_EQ(value, "a=b");
    // True says that the key exists; a line without = has no value, which is told apart from an
    // empty one.
    ASSERT_TRUE(file.TryGetValue("General", "flag", value));
    EXPECT_EQ(value, std::nullopt);
    EXPECT_FALSE(file.HasKey("Camera", "speed")) << "the header keeps its blanks, lookups trim theirs";
    ASSERT_EQ(file.Entries().size(), 5u);
    EXPECT_EQ(file.Entries()[3].section, " Camera ");
    EXPECT_EQ(file.Entries()[3].key, ";note") << "no comments";
    EXPECT_EQ(file.Entries()[4].value, "4") << "the later one holds";

    // General gets a header the source did not have, and the blank in front of 12 survives.
    EXPECT_EQ(file.ToText(), "[General]\nspeed= 12\nurl=a=b\nflag\n\n[ Camera ]\n;note\nspeed=4\n\n");
}

TEST(IniFile, ChangesKeepTheOrderAndReachTheDiskOnSave) {
    const test::TemporaryDirectory folder;
    const auto path = folder.Path() / "sub" / "settings.ini";
    IniFile file(path, true);
    file.SetValue("B", "x", "1");
    // Section and key are trimmed when set, so the file shows [A] and y.
    file.SetValue(" A ", " y ", "2");
    file.SetValue("B", "z", "3");
    // x keeps its place with the new value, so B still comes first in the saved text.
    file.SetValue("B", "x", "4");
    EXPECT_TRUE(file.RemoveKey("B", "z"));
    EXPECT_FALSE(file.RemoveKey("B", "z"));
    file.Save();
    EXPECT_EQ(AsText(ReadFile(path)), "[B]\nx=4\n\n[A]\ny=2\n\n");
    EXPECT_EQ(IniFile(path, false).Entries().size(), 2u);
    EXPECT_EQ(file.RemoveSection("B"), 1);
    EXPECT_EQ(IniFile(folder.Path() / "missing.ini", false).Entries().size(), 0u);
}

} // namespace

} // namespace sitework
