/*
 * Checks what the host decides for the rest of the engine: new guids, the clock, where preferences
 * are kept and when a graphics context exists. Each of those tests restarts the engine by clearing
 * its statics and configuring the host again, so what survives must come from the settings or the
 * disk. The tests of dates, guid text and language tags need no host.
 */
#include "engine/system/host.h"
#include "engine/system/language_tag.h"
#include "engine/system/window.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/preferences.h"
#include "engine_api/system/system_info.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace sitework::engine {
namespace {

class HostTest : public testing::Test {
protected:
    ~HostTest() override { ResetEngineStatics(); }

    static void Restart(const HostSettings& settings) {
        ResetEngineStatics();
        Host::Configure(settings);
    }
};

TEST_F(HostTest, SeedDecidesGuidsAndFramesDecideTheClock) {
    const auto run = [](std::optional<std::uint64_t> seed) {
        Restart({.seed = seed});
        Host::EndFrame(1.5);
        return std::pair(Guid::NewGuid(), DateTime::Now());
    };
    // Comparing pairs covers the clock as well: two runs agree on the time only if it is counted
    // from frames and not read from the computer.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7).first, run(8).first);
    EXPECT_NE(run(std::nullopt).first, run(std::nullopt).first);

    // The run also leaves the engine freshly started, so the next frame adds its 2 seconds to this
    // very clock.
    const DateTime before = run(7).second;
    Host::EndFrame(2.0);
    EXPECT_EQ((DateTime::Now() - before).TotalSeconds(), 2.0);
}

TEST_F(HostTest, PreferencesOutlastTheEngine) {
    const test::TemporaryDirectory directory;
    // The directory does not exist, nor do its parents, so keeping the preferences has to create
    // them all.
    const HostSettings settings{.dataDirectory = directory.Path() / "not/yet/made"};
    Restart(settings);
    Preferences::SetInt("slot", 3);
    Restart(settings);
    EXPECT_EQ(Preferences::GetInt("slot"), 3);
    EXPECT_EQ(Preferences::GetString("slot", "another type"), "another type");
}

TEST_F(HostTest, HeadlessContextIsMadeOnlyOnDemandAndAgainAfterARestart) {
    // The second round finds no context although the first made one, which shows that a restart
    // lets it go.
    for (int run = 0; run < 2; ++run) {
        Restart({});
        EXPECT_FALSE(Window::HasContext());
        Window::RequireContext();
        EXPECT_FALSE(Window::IsOpen());
        EXPECT_TRUE(SystemInfo::GraphicsDevice().version.starts_with("OpenGL ES 3"));
    }
}

TEST(DateTime, TicksCountFromTheYearOne) {
    // A tick is 100 nanoseconds, 10,000 to the millisecond: the last case ends in 7'890'000, which
    // is 789 milliseconds past a whole second.
    const std::pair<std::int64_t, CalendarTime> cases[] = {
        {0, {}}, {621'355'968'000'000'000, {1970, 1, 1}}, {630'874'244'967'890'000, {2000, 2, 29, 12, 34, 56, 789}}};
    for (const auto& [ticks, calendar] : cases) {
        EXPECT_EQ(DateTime(ticks).Calendar(), calendar);
        EXPECT_EQ(DateTime::FromCalendar(calendar).Ticks(), ticks);
    }
    // Ticks outside the calendar are held to its ends, the last moment of 9999 and the first of
    // year 1.
    EXPECT_EQ(DateTime(INT64_MAX).ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime(-1), DateTime());
}

TEST(Guid, ReadsOnlyItsOwnTextForm) {
    EXPECT_EQ(Guid::Parse("0F8FAD5B-d9cb-469f-a165-70867728950e")->ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    // The second text ends in g, which is no hexadecimal digit; the third has the right length,
    // but its first dash comes one place late.
    for (const char* text : {"", "0f8fad5b-d9cb-469f-a165-70867728950g", "0f8fad5bd-9cb-469f-a165-70867728950e"}) {
        EXPECT_FALSE(Guid::Parse(text)) << text;
    }
}

TEST(LanguageTag, ComesFromTheLocale) {
    // The encoding and the modifier after it are ignored, while the region tells the two kinds of
    // Chinese apart. kok begins like ko, Korean, but must not be taken for it.
    const std::pair<const char*, SystemLanguage> cases[] = {{"de_AT.UTF-8@euro", SystemLanguage::German},
                                                            {"C.UTF-8", SystemLanguage::English},
                                                            {"zh_TW", SystemLanguage::ChineseTraditional},
                                                            {"kok_IN", SystemLanguage::Unknown}};
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageOfTag(LanguageTagOfLocale(locale)), language) << locale;
    }
}

} // namespace
} // namespace sitework::engine
