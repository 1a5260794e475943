/*
 * Covers the prefab pool and the effect pool as components spawned from short content texts. The
 * fixture first writes two prefabs, so that a pool's list can name them with an @ sign. The tests
 * then take objects out by kind, hand them back and look at what the pool returns next. Where log
 * output is checked, earlier warnings are taken out first, because the matchers compare the
 * complete list.
 */
#include "engine_api/particles/particle_system.h"
#include "foundation/pools/effect_pool.h"
#include "foundation/pools/prefab_pool.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The pool's prefab list is indexed by kind, so the position of an entry in the content text
// decides which kind it serves.
class ObjectPoolTest : public test::EngineTest {
protected:
    ObjectPoolTest() {
        WriteContent("halo.prefab.yaml", "name: Halo");
        WriteContent("sparks.prefab.yaml", "name: Sparks\nParticleSystem: {main: {loop: true}}");
    }

    PrefabPool& MakePrefabPool() {
        return *Spawn(R"(
PrefabPool: {prefabs: [null, null, null, "@halo", null, "@halo", "@halo", null, "@halo"]})")
                    .GetComponent<PrefabPool>();
    }
};

TEST_F(ObjectPoolTest, ThePrefabPoolFillsItsThreeQueuesAhead) {
    PrefabPool& pool = MakePrefabPool();
    EXPECT_EQ(PrefabPool::GetInstance(), Ref<PrefabPool>(&pool));
    std::vector<std::size_t> idle;
    for (int kind = 0; kind < static_cast<int>(PrefabKind::Count); ++kind) {
        idle.push_back(pool.IdleCount(kind));
    }
    // Kinds 3, 5, 6 and 8 have a prefab, yet kind 5 expects no idle objects: an entry alone does
    // not cause prefilling. ElementsAre also needs exactly ten entries, which pins
    // PrefabKind::Count.
    EXPECT_THAT(idle, ElementsAre(0, 0, 0, 90, 0, 0, 100, 0, 1, 0));
}

TEST_F(ObjectPoolTest, IdleObjectsComeBackOldestFirstAndReset) {
    PrefabPool& pool = MakePrefabPool();
    const Ref<GameObject> first = pool.Spawn(PrefabKind::LightHalo);
    const Ref<GameObject> second = pool.Spawn(PrefabKind::LightHalo);
    ASSERT_TRUE(first && second && first != second);
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), Ref<Transform>(&pool.GetTransform()));

    GameObject& elsewhere = GameObject::Create("Elsewhere");
    // Parent, position, rotation and scale are all moved off their defaults, so the checks after
    // the release cannot pass on values that were never changed.
    for (const Ref<GameObject>& object : {first, second}) {
        object->GetTransform().SetParent(&elsewhere.GetTransform());
        object->GetTransform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 45, 0}));
        object->GetTransform().SetLocalScale({2, 2, 2});
    }
    pool.Release(PrefabKind::LightHalo, *first);
    pool.Release(PrefabKind::LightHalo, *second);
    const Transform& idle = first->GetTransform();
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(idle.Parent(), Ref<Transform>(&pool.GetTransform()));
    EXPECT_EQ(idle.Position(), Vector3::Zero());
    EXPECT_EQ(idle.Rotation(), Quaternion::Identity());
    EXPECT_EQ(idle.LocalScale(), Vector3::One());

    // Getting both back in release order needs a first-in, first-out queue with no other idle
    // object of this kind ahead of them.
    EXPECT_EQ(pool.Spawn(PrefabKind::LightHalo), first);
    EXPECT_EQ(pool.Spawn(PrefabKind::LightHalo), second);

    // Slot 1 of the list is null, so the following spawn can be met from the idle queue alone,
    // without a prefab.
    pool.Release(1, *first); // any kind is taken
    EXPECT_EQ(pool.Spawn(1), first);
}

TEST_F(ObjectPoolTest, AKindLeftEmptyIsPrefilledWithNothingAndNoWarning) {
    TakeWarnings();
    const PrefabPool& pool = *Spawn(R"(
PrefabPool: {prefabs: [null, null, null, "@halo"]})")
                                  .GetComponent<PrefabPool>();
    // This list ends at index 3, so later kinds have no entry at all, not even a null one. That
    // must count as zero idle objects and stay silent.
    EXPECT_EQ(pool.IdleCount(static_cast<int>(PrefabKind::LampHalo)), 90u);
    EXPECT_EQ(pool.IdleCount(static_cast<int>(PrefabKind::Prefilled)), 0u);
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(ObjectPoolTest, AKindWithoutAPrefabGivesNothingAndAWarning) {
    PrefabPool& pool = MakePrefabPool();
    TakeWarnings();
    // Asking for a kind with a null entry gives an empty reference and one warning, while Count,
    // the first value past the range, throws.
    EXPECT_FALSE(pool.Spawn(0));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("kind 0")));
    EXPECT_THROW(pool.Spawn(static_cast<int>(PrefabKind::Count)), std::out_of_range);
}

TEST_F(ObjectPoolTest, AReleasedEffectHasNoParticlesLeft) {
    EffectPool& pool = *Spawn("EffectPool: {prefabs: [\"@sparks\"]}").GetComponent<EffectPool>();
    const Ref<GameObject> sparks = pool.Spawn(EffectKind::ExhaustSmoke);
    ASSERT_TRUE(sparks);
    EXPECT_FALSE(sparks->GetTransform().Parent()); // new effects start at the root
    const Ref<ParticleSystem> particles = sparks->GetComponent<ParticleSystem>();
    particles->Emit(10);
    // Without particles at this point, the zero count after the release would prove nothing.
    ASSERT_GT(particles->ParticleCount(), 0);
    pool.Release(EffectKind::ExhaustSmoke, *sparks);
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_EQ(pool.Spawn(EffectKind::ExhaustSmoke), sparks);
}

TEST_F(ObjectPoolTest, ASecondPoolIsAnErrorAndTakesOver) {
    MakePrefabPool();
    // The second pool is reported as an error but still replaces the first as the instance.
    PrefabPool& second = MakePrefabPool();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("second prefab pool")));
    EXPECT_EQ(PrefabPool::GetInstance(), Ref<PrefabPool>(&second));
}

} // namespace
} // namespace sitework
