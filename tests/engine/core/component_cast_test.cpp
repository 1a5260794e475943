#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/component_cast.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace sitework {
namespace {

/// What the searches look for: classes the components share in different places of their layouts.
class IHeard {
public:
    virtual ~IHeard() = default;
    virtual int Heard() const = 0;
};

class IWeighed {
public:
    virtual ~IWeighed() = default;
    int weight = 7;
};

/// The interfaces after a base with fields of its own, so that they lie away from the component's start.
template <int N>
class Numbered : public Behaviour, public IWeighed, public IHeard {
public:
    int Heard() const override { return N; }

private:
    char padding[1 + N * 24] = {};
};

class Plain : public Behaviour {};

class Deeper : public Numbered<3> {};

/// Two `IWeighed` inside: the cast to one is ambiguous, and finds none.
class AlsoWeighed : public IWeighed {};
class Ambiguous : public Numbered<5>, public AlsoWeighed {};

/// Heard only inside, where a search from outside cannot reach.
class Hidden : public Behaviour, private IHeard {
    int Heard() const override { return -1; }
};

template <class T>
std::vector<T*> CastOneByOne(const GameObject& object) {
    std::vector<T*> found;
    for (const auto& component : object.Components()) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T>
std::vector<T*> Search(const GameObject& object) {
    std::vector<T*> found;
    for (const Ref<T>& match : object.GetComponents<T>()) {
        found.push_back(match.Get());
    }
    return found;
}

template <int... N>
void AddNumbered(GameObject& object, std::integer_sequence<int, N...>) {
    (object.AddComponent<Numbered<N + 10>>(), ...);
}

class ComponentCastTest : public test::EngineTest {};

TEST_F(ComponentCastTest, ASearchFindsWhatTheCastFindsInTheSameOrderHoweverTheObjectChanges) {
    GameObject& object = GameObject::Create("Searched");
    GameObject& other = GameObject::Create("Other");
    object.AddComponent<Plain>();
    object.AddComponent<Numbered<1>>();
    object.AddComponent<Deeper>();
    object.AddComponent<Ambiguous>();
    object.AddComponent<Hidden>();
    object.AddComponent<Numbered<2>>();
    // More classes than a table keeps: some push others out and are cast again.
    AddNumbered(object, std::make_integer_sequence<int, 40>());

    const auto expectSameAnswers = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const GameObject* searched : {&object, &other}) {
            EXPECT_EQ(Search<IHeard>(*searched), CastOneByOne<IHeard>(*searched));
            EXPECT_EQ(Search<IWeighed>(*searched), CastOneByOne<IWeighed>(*searched));
            EXPECT_EQ(Search<Behaviour>(*searched), CastOneByOne<Behaviour>(*searched));
            EXPECT_EQ(Search<Numbered<3>>(*searched), CastOneByOne<Numbered<3>>(*searched));
            EXPECT_EQ(Search<const Numbered<2>>(*searched), CastOneByOne<const Numbered<2>>(*searched));
            EXPECT_EQ(Search<Component>(*searched), CastOneByOne<Component>(*searched));
            const std::vector<IHeard*> heard = CastOneByOne<IHeard>(*searched);
            EXPECT_EQ(searched->GetComponent<IHeard>().Get(), heard.empty() ? nullptr : heard.front());
        }
    };
    // The first search fills the tables and the next ones read them.
    expectSameAnswers("first");
    expectSameAnswers("again");
    ASSERT_EQ(Search<IHeard>(object).size(), 44U);
    EXPECT_EQ(Search<IHeard>(object)[1]->Heard(), 3);
    EXPECT_THAT(Search<IWeighed>(object), testing::Contains(testing::Field(&IWeighed::weight, 7)).Times(43));

    // Added, switched off, destroyed, moved under another object and copied: each search still finds what is there.
    other.AddComponent<Deeper>();
    other.AddComponent<Hidden>();
    object.GetComponent<Numbered<1>>()->SetEnabled(false);
    expectSameAnswers("added and switched off");
    // What a search hands out lives and dies with its component.
    const std::vector<Ref<IWeighed>> weighed = object.GetComponents<IWeighed>();
    DestroyImmediate(object.GetComponent<Deeper>());
    EXPECT_TRUE(weighed[0]);
    EXPECT_FALSE(weighed[1]);
    EXPECT_EQ(weighed[2].Get(), Search<IWeighed>(object)[1]);
    object.AddComponent<Numbered<1>>();
    object.GetTransform().SetParent(&other.GetTransform());
    expectSameAnswers("destroyed, added again and moved");
    EXPECT_EQ(other.GetComponentInChildren<Numbered<1>>().Get(), object.GetComponent<Numbered<1>>().Get());
    DestroyImmediate(other);
    EXPECT_TRUE(Search<IHeard>(GameObject::Create("Empty")).empty());
}

TEST_F(ComponentCastTest, ANullComponentIsNoneOfAnything) {
    EXPECT_EQ(ComponentAs<IHeard>(nullptr), nullptr);
    EXPECT_EQ(ComponentAs<Component>(nullptr), nullptr);
}

} // namespace
} // namespace sitework
