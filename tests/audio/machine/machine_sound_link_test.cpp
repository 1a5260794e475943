/*
 * Checks what a link passes on to its sounds in one update: scaled inputs, triggers for raised
 * events, and the event position. A recording sound turns each call into a line of text, so a test
 * compares the calls, their values and their order at once. Inputs and the position stay on the
 * link between updates, while the active flag and the raised events last for one.
 */
#include "audio/machine/machine_sound_link.h"
#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace sitework {
namespace {

/// Writes down what reaches it.
class RecordingSound final : public SoundInputAggregator {
public:
    void SetInput(std::uint8_t channel, float value) override {
        // fmt prints the 8-bit channel as a number and a whole float without decimals, hence
        // expected texts such as "in 3 1".
        calls.push_back(fmt::format("in {} {}", channel, value));
    }
    void Trigger(float value) override { calls.push_back(fmt::format("trigger {}", value)); }
    void SetPosition(float x, float y, float z) override { calls.push_back(fmt::format("at {} {} {}", x, y, z)); }

    std::vector<std::string> calls;
};

class MachineSoundLinkTest : public test::EngineTest {
protected:
    // Points every mapping at the one recorder, replaces the link's mappings and runs a single
    // update. Calls recorded earlier are dropped, but whatever the test set on the link beforehand
    // still counts.
    std::vector<std::string> UpdateWith(std::vector<SoundMapping> mappings) {
        sound->calls.clear();
        for (SoundMapping& mapping : mappings) {
            mapping.target = sound;
        }
        link.mappings = std::move(mappings);
        link.Update();
        return sound->calls;
    }

    Ref<RecordingSound> sound = &GameObject::Create("Sound").AddComponent<RecordingSound>();
    MachineSoundLink link;
};

using Calls = std::vector<std::string>;

TEST_F(MachineSoundLinkTest, ContinuousMappingsSendTheScaledMagnitudeOfTheirInput) {
    link.channel = 3;
    link.input1 = -0.25f;
    link.input2 = 0.5f;
    EXPECT_EQ(UpdateWith({SoundMapping{}}), Calls{"in 3 0.25"}); // whatever the active flag
    // The sign goes and the factor multiplies: 0.5 * 2 = 1.
    EXPECT_EQ(UpdateWith({{.input = 2, .factor = 2}}), Calls{"in 3 1"});
    // For a continuous mapping, input 0 sends nothing at all, while an unknown number such as 7
    // still sends a 0.
    EXPECT_EQ(UpdateWith({{.input = 0}}), Calls{});
    EXPECT_EQ(UpdateWith({{.input = 7}}), Calls{"in 3 0"});
    EXPECT_EQ(UpdateWith({{.requiresActive = true}}), Calls{});
    link.isActive = true;
    EXPECT_EQ(UpdateWith({{.requiresActive = true}}), Calls{"in 3 0.25"});
    EXPECT_FALSE(link.isActive); // cleared by each update
}

TEST_F(MachineSoundLinkTest, TheRangeTestIsInclusiveAndStillLetsThePositionThrough) {
    struct Case {
        float input1;
        bool sent;
    };
    // Input 1 only opens the gate, from 0.005 to 0.995; the value sent is input 2. NaN compares
    // false with both bounds, so it has to count as outside.
    for (const Case c : {Case{0.005f, true}, Case{0.995f, true}, Case{0.004f, false}, Case{1.0f, false},
                         Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
        link.input1 = c.input1;
        link.input2 = 0.5f;
        link.SetEventPosition(1, 2, 3);
        const Calls expected = c.sent ? Calls{"in 0 0.5", "at 1 2 3"} : Calls{"at 1 2 3"};
        EXPECT_EQ(UpdateWith({{.input = 2, .rangeInput = 1}}), expected) << c.input1;
    }
}

TEST_F(MachineSoundLinkTest, TriggersFireOnceForTheEventsOfOneUpdate) {
    link.input2 = -0.5f;
    // For a trigger, input 0 stands for a constant 1, so the factor 3 is the value sent. The
    // second mapping's mask 3 shares bit 1 with the raised event; the third's mask 4 does not.
    const std::vector<SoundMapping> triggers = {{.isTrigger = true, .eventMask = 1, .input = 0, .factor = 3},
                                                {.isTrigger = true, .eventMask = 3, .input = 2},
                                                {.isTrigger = true, .eventMask = 4}};
    link.RaiseEvents(1);
    // Raising the same event twice before an update still fires each matching trigger once.
    link.RaiseEvents(1);
    EXPECT_EQ(UpdateWith(triggers), (Calls{"trigger 3", "trigger 0.5"}));
    EXPECT_EQ(UpdateWith(triggers), Calls{});
    link.RaiseEvents(4);
    link.input1 = 0.75f;
    EXPECT_EQ(UpdateWith(triggers), Calls{"trigger 0.75"});
}

TEST_F(MachineSoundLinkTest, ThePositionOnceSetIsSentEveryUpdateAndAGoneTargetIsSkipped) {
    link.SetEventPosition(4, 5, 6);
    link.input1 = 0.5f;
    UpdateWith({SoundMapping{}});
    EXPECT_EQ(UpdateWith({{.isTrigger = true, .eventMask = 1}}), Calls{"at 4 5 6"}); // no event, still placed
    // The link keeps its mapping; only the reference in it turns empty.
    DestroyImmediate(sound);
    link.Update(); // nothing to call, and no fault
    EXPECT_FALSE(link.mappings[0].target);
}

} // namespace
} // namespace sitework
