/*
 * Times the fades of a pour effect in frames, taking 30 frames as a second, and checks that
 * further on and off calls during the fade-out do not disturb it.
 */
#include "engine_api/objects/game_object.h"
#include "machines/machine_fixture.h"
#include "machines/parts/pour_effect.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class PourEffectTest : public MachineTest {
protected:
    PourEffectTest() {
        machine = &SpawnMachine(OneBodyMachineYaml("Spreader", R"(
      - name: Stream
        MeshRenderer: {}
        ParticleSystem: {main: {loop: true}, emission: {enabled: true}}
        PourEffect: {stateMask: 6, particles: .}
)"));
        effect = &PartOf<PourEffect>(*machine, "Body/Stream");
        RunFrames(1);
    }

    /// Frames until the effect is fully on, or off again.
    int FramesUntil(bool on) {
        int frames = 0;
        // The cap of 1000 frames ends the loop if the effect never gets there; the time check then
        // fails instead of the test hanging.
        while ((on ? !effect->IsFullyOn() : effect->IsActive()) && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    Machine* machine = nullptr;
    PourEffect* effect = nullptr;
};

TEST_F(PourEffectTest, FadesInOverAboutTwoSecondsAndOutOverAboutOnePointEight) {
    effect->SetPouring(true, false);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_NEAR(FramesUntil(true) / 30.0, 2.0, 0.1);
    EXPECT_EQ(effect->FadeIn(), PourEffect::kFullyOn);

    effect->SetPouring(false, false);
    RunFrames(3);
    const float fading = effect->FadeOut();
    effect->SetPouring(false, false); // a second off changes nothing
    effect->SetPouring(true, false);  // nor does an on while it fades out
    EXPECT_TRUE(effect->IsStopping());
    EXPECT_EQ(effect->FadeOut(), fading);
    // The 3 frames run before the second off count too: 1.8 s is 54 frames, so about 51 to 57 in
    // all pass.
    EXPECT_NEAR((3 + FramesUntil(false)) / 30.0, 1.8, 0.1);
    EXPECT_FALSE(effect->IsStopping());
}

} // namespace
} // namespace sitework::test
