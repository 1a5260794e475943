/*
 * Tests the page from which a developer sends an analytics event by hand, first its reading of
 * typed numbers and then its sending. The number reader is a static function and is checked on a
 * table of texts. For the sending, the fixture swaps in a sink that records events as text, so the
 * tests compare exactly what left the page.
 */
#include "devtools/menu/developer_event_page.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "services/analytics/analytics_events.h"
#include "support/engine_test.h"
#include "support/recording_analytics_sink.h"

#include <gtest/gtest.h>

#include <memory>

namespace sitework {
namespace {

TEST(DeveloperEventPage, ValuesAreReadAsWrittenAndAnythingElseIsZero) {
    // A sign may be written as a leading minus, a trailing minus or brackets, but not twice: "(4)"
    // is -4 while "(-4)" is refused and gives 0. Commas may group digits, as in "1,250.5", yet an
    // empty group as in "1,2,,3" makes the whole text 0.
    const std::pair<std::string_view, float> cases[] = {
        {" 12.5 ", 12.5f}, {"-3", -3.0f},    {"3-", -3.0f}, {"(4)", -4.0f}, {"1,250.5", 1250.5f},
        {"$7", 7.0f},      {"2e3", 2000.0f}, {"+8", 8.0f},  {"", 0.0f},     {"twelve", 0.0f},
        {"1,2,,3", 0.0f},  {"(-4)", 0.0f},   {"nan", 0.0f}, {"4.", 4.0f},   {"\xE2\x82\xAC 9", 9.0f},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_FLOAT_EQ(DeveloperEventPage::ParseValue(text), value) << text;
    }
}

class DeveloperEventPageTest : public test::EngineTest {
protected:
    DeveloperEventPageTest() {
        AnalyticsEvents::SetSink(sink);
        AnalyticsEvents::SetEnabled(true);
        GameObject& object = GameObject::Create("Events");
        page = &object.AddComponent<DeveloperEventPage>();
        // The page is added bare, without a prefab to fill its references, so the status text is
        // supplied here before an event is sent.
        page->statusText = Spawn("name: Status\nRectTransform: {}\nText: {text: ''}\n").GetComponent<Text>();
    }
    // The sink is held in static state and would outlive the test, so it is taken out again.
    ~DeveloperEventPageTest() override { AnalyticsEvents::SetSink(nullptr); }

    // Members are initialised before the constructor's body runs, so the sink already exists when
    // it is handed over there.
    std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
    DeveloperEventPage* page = nullptr;
};

TEST_F(DeveloperEventPageTest, AnEventGoesOnlyWithANameAndAValueAndOnlyWhileAnalyticsIsOn) {
    // The first call has neither name nor value and the second has a name alone; both must leave
    // the sink empty. The status line then shows the missing value as -1.
    page->SendEvent();
    page->SetEventName("crane_lift");
    page->SendEvent();
    EXPECT_TRUE(sink->events.empty()) << "no value typed yet";
    EXPECT_EQ(page->statusText->GetText(), DeveloperEventPage::StatusLine("crane_lift", "-1"));
    // Text that cannot be read still counts as a value: the event goes out with 0 and is not held
    // back.
    page->SetEventValue("oops");
    page->SendEvent();
    page->SetEventValue("2.5");
    page->SendEvent();
    page->SendFixedEvent();
    EXPECT_EQ(sink->events, (std::vector<std::string>{"design crane_lift = 0", "design crane_lift = 2.5",
                                                      "design developer_test_event = 1"}));
    AnalyticsEvents::SetEnabled(false);
    page->SendFixedEvent();
    EXPECT_EQ(sink->events.size(), 3u) << "nothing while analytics is off";
    AnalyticsEvents::SetEnabled(true);
}

} // namespace
} // namespace sitework
