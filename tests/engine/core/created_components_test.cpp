#include "engine/resources/type_registry.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/collision.h"
#include "engine_api/resources/field_table.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sitework {
namespace {

using testing::ElementsAre;

/// A base that content could name, with a kind of its own and a kind that is also something else.
class CountedBase : public Behaviour {};
SITEWORK_COMPONENT(CountedBase);

class CountedKind : public CountedBase {};
SITEWORK_COMPONENT(CountedKind);

class CountedListener : public CountedKind, public ITriggerListener {
    void OnTriggerEnter(Collider&) override {}
};
SITEWORK_COMPONENT(CountedListener);

const ComponentType& TypeOf(std::string_view name) {
    return *engine::ComponentTypes().Find(name);
}

std::uint64_t Made(std::string_view name) {
    return engine::ComponentTypes().CreatedCount(TypeOf(name));
}

/// How many of each class were made since the last call.
class MadeSince {
public:
    MadeSince() { Take(); }
    std::vector<std::uint64_t> Take() {
        std::vector<std::uint64_t> counts;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const std::uint64_t now = Made(kNames[i]);
            counts.push_back(now - std::exchange(before[i], now));
        }
        return counts;
    }

private:
    static constexpr std::array<std::string_view, 4> kNames{"Transform", "CountedBase", "CountedKind",
                                                            "CountedListener"};
    std::array<std::uint64_t, 4> before{};
};

class CreatedComponentsTest : public test::EngineTest {};

TEST_F(CreatedComponentsTest, EachComponentIsCountedByItsOwnKindWhetherCodeAContentFileOrACopyMadeIt) {
    MadeSince made;
    GameObject& object = GameObject::Create("Counted");
    object.AddComponent<CountedKind>();
    object.AddComponent<CountedKind>();
    // Transform, base, kind, listener.
    EXPECT_THAT(made.Take(), ElementsAre(1, 0, 2, 0));

    Instantiate(Ref<GameObject>(object), {}, Quaternion::Identity());
    EXPECT_THAT(made.Take(), ElementsAre(1, 0, 2, 0));

    Spawn("{CountedListener: , children: [{name: Below, CountedBase: }]}");
    const std::vector<std::uint64_t> spawned = made.Take();
    EXPECT_GE(spawned[0], 2U);
    EXPECT_GE(spawned[1], 1U);
    EXPECT_EQ(spawned[2], 0U);
    EXPECT_GE(spawned[3], 1U);

    // Each kind made once in the list, however many of it there are.
    const std::vector<const ComponentType*> created = engine::CreatedComponentTypes();
    for (const std::string_view name : {"CountedBase", "CountedKind", "CountedListener"}) {
        EXPECT_EQ(std::ranges::count(created, &TypeOf(name)), 1) << name;
    }
    EXPECT_TRUE(std::ranges::is_sorted(created, {}, &ComponentType::name));
}

TEST_F(CreatedComponentsTest, AKindNamesTheRegisteredClassesItDerivesFromAndABaseNone) {
    const auto names = [](const std::vector<const ComponentType*>& types) {
        std::vector<std::string_view> result;
        for (const ComponentType* type : types) {
            result.push_back(type->name);
        }
        return result;
    };
    // Behaviour and the listener's interface are no classes that content names; the nearer base comes first.
    EXPECT_THAT(names(engine::ComponentBasesOf(TypeOf("CountedListener"))), ElementsAre("CountedKind", "CountedBase"));
    EXPECT_THAT(names(engine::ComponentBasesOf(TypeOf("CountedKind"))), ElementsAre("CountedBase"));
    EXPECT_THAT(names(engine::ComponentBasesOf(TypeOf("CountedBase"))), testing::IsEmpty());
}

} // namespace
} // namespace sitework
