/*
 * Checks preferences through a real file in a temporary directory: values are read back by a fresh
 * store, damaged records are written by hand, and one save is made to fail.
 */
#include "engine/system/preference_store.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sitework::engine {
namespace {

using Value = PreferenceStore::Value;

class PreferenceStoreTest : public testing::Test {
protected:
    test::TemporaryDirectory directory;
    // Built from directory, so it must stay declared after it.
    std::filesystem::path file = directory.Path() / "preferences.txt";
};

TEST_F(PreferenceStoreTest, ValuesComeBackExactly) {
    const std::pair<std::string, Value> cases[] = {
        {"int", -2147483647}, {"float", 0.1f + 0.2f}, {"", ""}, {"odd\tkey\n", "two\nlines\t\\n \xC3\xA4\r\\"}};
    PreferenceStore store(file);
    for (const auto& [key, value] : cases) {
        store.Set(key, value);
    }
    store.Set("erased", 1);
    store.Erase("erased");
    store.SaveIfChanged();

    const PreferenceStore reread(file);
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(reread.Find(key)) << key;
        EXPECT_EQ(*reread.Find(key), value);
    }
    EXPECT_FALSE(reread.Find("erased"));
}

TEST_F(PreferenceStoreTest, DamageCostsOnlyItsOwnLines) {
    // A record is a kind, a key and a value, split by tabs and ended by a newline. The last one
    // has no newline, so its 12 could be the front of a longer number, and it is dropped.
    std::ofstream(file) << "\xFF\xFE\n\ni\tbad\t12x\ni\tgood\t7\nq\tunknown\t1\ni\tcut\t12";
    const PreferenceStore store(file);
    ASSERT_TRUE(store.Find("good"));
    EXPECT_EQ(*store.Find("good"), Value(7));
    for (const char* key : {"bad", "unknown", "cut"}) {
        EXPECT_FALSE(store.Find(key)) << key;
    }
}

TEST_F(PreferenceStoreTest, FailedSaveSaysSoAndKeepsTheOldFile) {
    PreferenceStore store(file);
    store.Set("level", 1);
    ASSERT_TRUE(store.Save());

    // Save writes to the .new file first. The link sends that to /dev/full, where writes fail for
    // want of space, so the old file still says 1.
    std::filesystem::create_symlink("/dev/full", file.string() + ".new");
    store.Set("level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(*PreferenceStore(file).Find("level"), Value(1));
}

} // namespace
} // namespace sitework::engine
