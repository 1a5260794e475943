/*
 * Checks which pooled effect a tool shows for a state and how long its bursts emit. The fixture
 * writes two prefabs alike but for their names, puts them in a pool and spawns a digger whose
 * bucket maps states to them. The tests then set states or start effects, let time pass, call
 * `OnManagedUpdate` and read the emission of the particle systems on the current instance.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "foundation/pools/effect_pool.h"
#include "ground/pouring/tool_effect_systems.h"
#include "ground/pouring/tool_particle_effects.h"
#include "machines/machine_fixture.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class ToolParticleEffectsTest : public MachineTest {
protected:
    ToolParticleEffectsTest() {
        for (const char* name : {"soil", "gravel"}) {
            // Doubled braces come out of `fmt::format` as single ones; the lone `{}` takes the
            // name. The files must exist before the pool below refers to them.
            WriteContent(fmt::format("{}.prefab.yaml", name), fmt::format(R"(name: {}
ToolEffectSystems: {{stream: Stream, windBurst: Wind, longBurst: Long, shortBurst: Short}}
children:
  - {{name: Stream, ParticleSystem: {{}}}}
  - {{name: Wind, ParticleSystem: {{}}}}
  - {{name: Long, ParticleSystem: {{}}}}
  - {{name: Short, ParticleSystem: {{emission: {{rateOverTime: 40}}}}}}
)",
                                                                          name));
        }
        Spawn(R"(EffectPool: {prefabs: ["@soil", "@gravel"]})");
        // The mask 6 is 2 | 4, the two states listed. State 2 appears twice, first with kind 1 and
        // last with kind 0. Kinds follow the pool's order: 0 gives soil, 1 gives gravel.
        machine = &SpawnMachine(OneBodyMachineYaml("Digger", R"(
      - name: Bucket
        ToolParticleEffects:
          stateMask: 6
          stateEffects: [{state: 2, effectKind: 1}, {state: 4, effectKind: 1}, {state: 2, effectKind: 0}]
)"));
        effects = &PartOf<ToolParticleEffects>(*machine, "Body/Bucket");
    }

    ParticleSystem& System(std::string_view name) {
        // Looked up afresh on each call because a state change can replace the instance. A state
        // with an effect must be set or started first, or there is no instance to dereference.
        return *effects->GetEffectInstance()->GetTransform().Find(name)->GetGameObject().GetComponent<ParticleSystem>();
    }

    Machine* machine = nullptr;
    ToolParticleEffects* effects = nullptr;
};

TEST_F(ToolParticleEffectsTest, TheLaterEntryOfAStateWinsAndStateZeroKeepsTheEffect) {
    effects->SetState(2);
    ASSERT_TRUE(effects->GetEffectInstance());
    // Comparing the prefix alone ignores whatever follows the prefab's name.
    EXPECT_EQ(effects->GetEffectInstance()->Name().substr(0, 4), "soil");
    EXPECT_FALSE(System("Stream").emission.enabled) << "attached silent";
    effects->SetState(0);
    EXPECT_EQ(effects->GetCurrentState(), 2);
    EXPECT_TRUE(effects->GetEffectInstance());

    effects->SetState(4);
    EXPECT_EQ(effects->GetEffectInstance()->Name().substr(0, 6), "gravel");
    effects->SetState(9);
    TakeErrors(); // a state without an effect is logged
    EXPECT_FALSE(effects->GetEffectInstance());
    effects->StartAll(9); // and every start does nothing
}

TEST_F(ToolParticleEffectsTest, ABurstRunsUntilItsTimeAfterTheLastStart) {
    // No `SetState` comes first: the start itself brings in the effect of state 2.
    effects->StartSecond(2);
    ParticleSystem& shortBurst = System("Short");
    EXPECT_TRUE(shortBurst.emission.enabled);
    EXPECT_EQ(shortBurst.emission.rateOverTime.Constant(), effects->burstShortStartRate);
    RunSeconds(0.2);
    // This restarts the burst at 0.2 s. At 0.4 s it still runs, and at 0.6 s, 0.4 s after the
    // restart, it is off; timed from the first start it would already have ended at 0.4 s.
    effects->StartSecond(2);
    effects->StartAll(2);
    EXPECT_EQ(shortBurst.emission.rateOverTime.Constant(), effects->burstShortStartRate) << "still running";
    RunSeconds(0.2);
    effects->OnManagedUpdate();
    EXPECT_TRUE(shortBurst.emission.enabled) << "0.2 s after the second start";
    RunSeconds(0.2);
    effects->OnManagedUpdate();
    EXPECT_FALSE(shortBurst.emission.enabled);
    EXPECT_TRUE(System("Wind").emission.enabled) << "0.4 s after StartAll";
    // Now 0.5 s after `StartAll`, so the wind burst outlasts the short one but ends here.
    RunSeconds(0.1);
    effects->OnManagedUpdate();
    EXPECT_FALSE(System("Wind").emission.enabled);
    EXPECT_TRUE(System("Stream").emission.enabled) << "the stream runs until it is stopped";
    effects->StopFirst();
    EXPECT_FALSE(System("Stream").emission.enabled);
}

} // namespace
} // namespace sitework::test
