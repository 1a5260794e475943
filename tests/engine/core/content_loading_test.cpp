/*
 * Reads YAML content written by each test into components, prefabs, scenes and data assets, and
 * checks both the values and the errors. Small types declared here describe their fields, and the
 * loader uses those descriptions to fill them from the text and to name what is wrong. Loaded
 * prefabs and assets are remembered, so a test that rewrites a file has to restart the engine or
 * let go of the asset before the new text counts. Errors gather until `TakeErrors` is called and
 * are matched by file and line.
 */
#include "engine/resources/content_check.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/resources.h"
#include "engine_api/resources/scene_manager.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The values are bits with a gap at 2. Low and High together make 5, which is no enumerator, so a
// reader that counted positions instead of joining bits would be caught.
enum class Beam { None = 0, Low = 1, High = 4 };
SITEWORK_ENUM_NAMES(Beam, None, Low, High);

struct Tariff : Asset {
    int price = 0;
    static void DescribeFields(FieldTable<Tariff>& fields) { fields.Add("price", &Tariff::price); }
};
// The suffix belongs to the type: the name night, read as a Tariff, means the file
// night.tariff.yaml.
SITEWORK_DATA_ASSET(Tariff, ".tariff.yaml");

// An asset that holds another, so reading a plan's file leads to reading a tariff's file before
// the first is finished.
struct Plan : Asset {
    std::shared_ptr<Tariff> tariff;
    static void DescribeFields(FieldTable<Plan>& fields) { fields.Add("tariff", &Plan::tariff); }
};
SITEWORK_DATA_ASSET(Plan, ".plan.yaml");

// The `type` key in the content chooses which class derived from this is made.
struct Fitting : ContentVariant {};

struct Bracket : Fitting {
    Ref<Transform> wall;
    // Required, unlike the fields given with `Add`: content that leaves it out fails to load.
    static void DescribeFields(FieldTable<Bracket>& fields) { fields.Require("wall", &Bracket::wall); }
};
SITEWORK_CONTENT_VARIANT(Bracket);

// Being polymorphic lets a `Ref` to this interface be turned back into the component behind it.
struct IPowered {
    virtual ~IPowered() = default;
    int watts = 0;
    static void DescribeFields(FieldTable<IPowered>& fields) { fields.Add("watts", &IPowered::watts); }
};

/// The component is its second base, so that offsets matter.
struct TestLamp : IPowered, Behaviour {
    Beam beam = Beam::None;
    /// Bits of `Beam`, kept as a number.
    int beams = 0;
    Color color;
    AnimationCurve flicker;
    // Refers to a component by its interface, while `spare` refers to a whole object, which may
    // also be a prefab.
    Ref<IPowered> supply;
    Ref<GameObject> spare;
    std::shared_ptr<Tariff> tariff;
    // Held by pointers to the base, so a copy of the lamp needs new objects of the actual derived
    // type.
    std::vector<std::unique_ptr<Fitting>> fittings;

    static void DescribeFields(FieldTable<TestLamp>& fields) {
        // Brings in `watts`, so content sets it on a TestLamp like one of its own fields.
        fields.Inherit<IPowered>();
        fields.Add("beam", &TestLamp::beam);
        // The member is a plain int, so the enum is named here for the names to be found. A plain
        // number is accepted as well.
        fields.AddFlags<Beam>("beams", &TestLamp::beams);
        fields.Add("color", &TestLamp::color);
        fields.Add("flicker", &TestLamp::flicker);
        fields.Add("supply", &TestLamp::supply);
        fields.Add("spare", &TestLamp::spare);
        fields.Add("tariff", &TestLamp::tariff);
        fields.Add("fittings", &TestLamp::fittings);
    }
};
SITEWORK_COMPONENT(TestLamp);

using ContentLoadingTest = test::EngineTest;

TEST_F(ContentLoadingTest, EveryKindOfFieldIsReadAndCopied) {
    WriteContent("night.tariff.yaml", "price: 0x10");
    // Box has two lamps, told apart by the word after the type, and `supply` asks for the second.
    // `~Wall` finds an object deeper in the tree, here Box/Wall. One tariff is given by name and
    // the other written in place.
    GameObject& post = Spawn(R"(
TestLamp:
  beam: [Low, High]
  beams: [Low, High]
  color: ["#FF8000", 0.5]
  flicker: [[0, 0], [2, 4], [3, 0]]
  supply: Box:TestLamp spare
  tariff: night
  fittings: [{type: Bracket, wall: ~Wall}]
children:
  - {name: Box, TestLamp: {watts: 5}, TestLamp spare: {watts: 60, tariff: {price: 3}}, children: [{name: Wall}]})");

    const Ref<TestLamp> lamp = post.GetComponent<TestLamp>();
    EXPECT_EQ(lamp->beam, Beam{5});
    EXPECT_EQ(lamp->beams, 5);
    // The hex digits 80 are 128 of 255, and the number after the colour text is the alpha.
    EXPECT_TRUE(lamp->color == Color(1, 128 / 255.0f, 0, 0.5f));
    // The curve is straight between its keys: a quarter of the way from 0 to 4 is 1, and at 2.25
    // it has fallen by a quarter from 4 to 3. Eased keys would give other numbers.
    EXPECT_FLOAT_EQ(lamp->flicker.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(lamp->flicker.Evaluate(2.25f), 3);
    EXPECT_EQ(lamp->supply->watts, 60);
    EXPECT_EQ(lamp->supply.As<TestLamp>()->tariff->price, 3);
    // References inside the content have to lead to the spawned copy and not back to the prefab it
    // was copied from.
    EXPECT_FALSE(lamp->supply.As<TestLamp>()->GetGameObject().IsPrefab());
    // Compares pointers: the lamp shares the loaded asset and has no copy of its own.
    EXPECT_EQ(lamp->tariff, Resources::Load<Tariff>("night"));
    EXPECT_EQ(lamp->tariff->price, 16);
    EXPECT_EQ(dynamic_cast<Bracket&>(*lamp->fittings.at(0)).wall, post.GetTransform().Find("Box/Wall"));
}

TEST_F(ContentLoadingTest, AnInstanceIsLaidOverItsPrefabAndEachFileKeepsItsOwnRoot) {
    WriteContent("head.prefab.yaml", R"(
TestLamp: {watts: 40, beam: Low, beams: 4}
children:
  - {name: Bulb, TestLamp: {supply: /}}
  - {name: Shade, layer: 2, TestLamp: })");
    // The `/` here means the root of this file, while the `/` in head.prefab.yaml means the root
    // of the head, even once it is placed under the post.
    GameObject& post = Spawn(R"(
layer: 9
TestLamp: {watts: 1}
children:
  - prefab: head
    name: Head
    TestLamp: {watts: 80, supply: /, spare: "@head"}
    overrides: {Shade: {TestLamp: remove, active: false}})");

    const Ref<TestLamp> head = post.GetTransform().Find("Head")->GetComponent<TestLamp>();
    const GameObject& bulb = post.GetTransform().Find("Head/Bulb")->GetGameObject();
    const GameObject& shade = post.GetTransform().Find("Head/Shade")->GetGameObject();
    EXPECT_EQ(head->beam, Beam::Low);
    EXPECT_EQ(head->beams, 4) << "a number of bits still reads";
    EXPECT_EQ(head->supply->watts, 1);
    // The bulb's supply is the Head instance, whose 40 watts were overlaid with 80. The prefab
    // reached through `@head` keeps its 40.
    EXPECT_EQ(bulb.GetComponent<TestLamp>()->supply->watts, 80);
    EXPECT_EQ(head->spare->GetComponent<TestLamp>()->watts, 40);
    // Bulb names no layer and takes 9 from the post above it, while Shade keeps the 2 it names.
    EXPECT_EQ(std::pair(bulb.Layer(), shade.Layer()), std::pair(9, 2));
    EXPECT_FALSE(shade.IsActiveSelf() || shade.GetComponent<TestLamp>());
}

TEST_F(ContentLoadingTest, BadContentGivesOneMessageWithFileAndLineAndLeavesNothingBehind) {
    const std::pair<const char*, const char*> cases[] = {
        {"children: [}", "did not find expected node content"},
        {"Lantern: {}", "unknown component 'Lantern'"},
        {"TestLamp: {volts: 3}", "unknown field 'volts'"},
        {"postion: [0, 0, 0]", "unknown field 'postion'"},
        {"name: Again", "'name' is given twice"},
        {"position: [1, 2]", "a list of 3 values"},
        {"layer: 32", "32 is not between 0 and 31"},
        {"TestLamp: {watts: many}", "'many' is not a whole number"},
        {"TestLamp: {beam: Dim}", "unknown Beam 'Dim'"},
        {"TestLamp: {beams: [Low, Dim]}", "unknown Beam 'Dim'"},
        {"TestLamp: {color: $nowhere.red}", "unknown constant"},
        {"TestLamp: {supply: Nowhere}", "there is no object at 'Nowhere'"},
        {"TestLamp: {supply: ../..}", "there is no object"},
        {"TestLamp: {tariff: ../../etc/passwd}", "there is no Tariff"},
        {"TestLamp: {fittings: [{type: Bracket}]}", "the required field 'fittings.wall' is not set"},
        {"children: [{prefab: bad}]", "the prefab 'bad' contains itself"},
        {"children: &loop [{children: *loop}]", "contains itself"},
        // Aliases of aliases, ten million values in all.
        {"children: [&a [x, x, x, x, x, x, x, x, x, x], &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a], &c [*b, *b, *b, "
         "*b, *b, *b, *b, *b, *b, *b], &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c], &e [*d, *d, *d, *d, *d, *d, *d, "
         "*d, *d, *d], &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e], &g [*f, *f, *f, *f, *f, *f, *f, *f, *f, *f]]",
         "with its aliases in place"},
    };
    for (const auto& [line, complaint] : cases) {
        WriteContent("bad.prefab.yaml", fmt::format("name: Bad\n{}\n", line));
        // Every case uses the same file name, so the engine starts anew to read the text just
        // written.
        RestartEngine();
        EXPECT_FALSE(Resources::LoadPrefab("bad")) << line;
        // `ElementsAre` with one matcher also demands that a fault brings no second message.
        EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("bad.prefab.yaml:2: "), HasSubstr(complaint))));
    }
}

TEST_F(ContentLoadingTest, PrefabsMayReferToEachOtherAndFailTogether) {
    WriteContent("a.prefab.yaml", "TestLamp: {spare: '@b'}");
    WriteContent("b.prefab.yaml", "TestLamp: {spare: '@a'}");
    const Ref<GameObject> a = Resources::LoadPrefab("a");
    // Going from a to b and back must arrive at the very same prefab, not at another copy of it.
    EXPECT_EQ(a->GetComponent<TestLamp>()->spare->GetComponent<TestLamp>()->spare, a);

    WriteContent("a.prefab.yaml", "TestLamp: {spare: '@b', watts: oops}");
    RestartEngine();
    // The second load runs only if the first gave nothing. The fault is in a alone, but b refers
    // to it and so cannot stand either.
    EXPECT_FALSE(Resources::LoadPrefab("a") || Resources::LoadPrefab("b"));
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(ContentLoadingTest, ScenesJoinReplaceAndLeaveAndABrokenOneChangesNothing) {
    WriteContent("first.scene.yaml", "objects: [{name: Splash}, {name: Keeper}]");
    WriteContent("second.scene.yaml", "objects: [{name: Menu}]");
    WriteContent("broken.scene.yaml", "objects: [{name: Half}, {Lantern: }]");
    SceneManager::LoadScene("first");
    DontDestroyOnLoad(*GameObject::Find("Keeper"));
    // Loading a scene throws, where loading a prefab gives an empty result. Splash is looked for
    // further down, which shows that the failed load left the old scene standing.
    EXPECT_THROW(SceneManager::LoadScene("broken"), ContentError);

    const AsyncOperation load = SceneManager::LoadSceneAsync("second", LoadMode::Additive);
    EXPECT_FALSE(load.IsDone());
    RunFrames();
    EXPECT_TRUE(load.IsDone() && GameObject::Find("Menu") && GameObject::Find("Splash"));

    EXPECT_TRUE(SceneManager::UnloadScene("first"));
    EXPECT_TRUE(GameObject::Find("Menu"));
    // The count comes after a frame, so that the unloaded objects are gone. Menu and the kept
    // Keeper remain.
    RunFrames();
    EXPECT_EQ(RootObjects().size(), 2u);
    SceneManager::LoadScene("first");
    EXPECT_FALSE(GameObject::Find("Menu"));
    // Splash and a new Keeper join the old Keeper, which outlives the change of scene, so there
    // are two objects of that name.
    EXPECT_EQ(RootObjects().size(), 3u);
}

TEST_F(ContentLoadingTest, ARequestEndsEvenWithoutAResultAndAnAssetStaysWhileItIsHeld) {
    WriteContent("day.tariff.yaml", "price: 7");
    WriteContent("cut.tariff.yaml", "price: [");
    auto day = Resources::LoadAsync<Tariff>("day");
    const auto missing = Resources::LoadAsync<Tariff>("missing");
    const auto cut = Resources::LoadAsync<Tariff>("cut");
    RunFrames();
    // A request with no result still counts as done, so whoever waits for it is not left waiting.
    // The missing file adds no error; the broken one adds one.
    EXPECT_TRUE(missing.IsDone() && cut.IsDone() && !missing.Result() && !cut.Result());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cut.tariff.yaml:1: ")));

    const std::weak_ptr<Tariff> watched = day.Result();
    // Asking to unload does not drop an asset that is still held: the next load gives the same
    // object.
    Resources::UnloadAsset(day.Result());
    EXPECT_EQ(Resources::Load<Tariff>("day"), day.Result());
    // Drops the last owner. The weak pointer does not keep the asset alive, so it shows whether
    // the loader let go as well.
    day = {};
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(watched.expired());
}

TEST_F(ContentLoadingTest, AFileOfOneAssetIsParsedAgainOnlyOnceItsAssetIsForgotten) {
    // The plan's tariff is read while the plan's own file is being read.
    WriteContent("day.tariff.yaml", "price: 7");
    // Naming the tariff makes the plan its owner, and through the plan the old price survives the
    // rewriting of both files.
    WriteContent("weekday.plan.yaml", "tariff: day");
    auto plan = Resources::Load<Plan>("weekday");
    ASSERT_TRUE(plan && plan->tariff);
    EXPECT_EQ(plan->tariff->price, 7);

    WriteContent("day.tariff.yaml", "price: 9");
    WriteContent("weekday.plan.yaml", "tariff: night");
    WriteContent("night.tariff.yaml", "price: 3");
    EXPECT_EQ(Resources::Load<Tariff>("day")->price, 7) << "the asset is kept while it is held";
    plan = {};
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<Tariff>("day")->price, 9) << "its file was not kept parsed, and is read afresh";
    // Goes through the asynchronous path this time. The price of 3 shows that the plan's file was
    // read again as well, since only the new text names night.
    auto again = Resources::LoadAsync<Plan>("weekday");
    RunFrames(1);
    ASSERT_TRUE(again.IsDone() && again.Result() && again.Result()->tariff);
    EXPECT_EQ(again.Result()->tariff->price, 3);
}

TEST_F(ContentLoadingTest, TheContentCheckNamesEachBrokenFile) {
    // `partial: true` lets a prefab leave a required field open for its users to fill. The scene
    // below uses it without filling it in.
    WriteContent("good.prefab.yaml", "partial: true\nTestLamp: {fittings: [{type: Bracket}]}");
    WriteContent("user.scene.yaml", "objects: [{prefab: good}]");
    WriteContent("stray.txt", "");
    // Three files give two messages, in this order. A file whose suffix belongs to no reader is
    // reported too, so misplaced files do not go unnoticed.
    EXPECT_THAT(engine::CheckContent(settings.extraContentDirectories.front()),
                ElementsAre(HasSubstr("'fittings.wall' is not set"), HasSubstr("stray.txt:1: nothing reads")));
}

} // namespace
} // namespace sitework
