/*
 * Checks that sign boards show the localized text of their place name, by comparing each TextMesh
 * with what LocalizationManager gives for the name held by its SignLettering. Boards come from the
 * world/town_signs prefab or from short YAML, and get their letters in the frames run after that.
 * Texts are loaded before the boards exist, except in the test about a world without texts. The
 * last test also saves screenshots, which it doesn't compare with anything.
 */
#include "data/localization/localization_manager.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/text_mesh.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "world/labels/sign_lettering.h"
#include "world/streaming/streamed_world_test.h"

#include <gtest/gtest.h>

#include <set>

namespace sitework {
namespace {

using SignLetteringTest = test::StreamedWorldTest;

TEST_F(SignLetteringTest, EveryPlotsBoardShowsItsNameInThePlayersLanguage) {
    LocalizationManager::LoadTexts(true);
    const Ref<GameObject> signs = Resources::LoadPrefab("world/town_signs");
    ASSERT_TRUE(signs);
    const Ref<GameObject> town = Instantiate(signs);
    ASSERT_TRUE(town);
    RunFrames(2);
    EXPECT_TRUE(TakeErrors().empty());
    // A set drops equal texts, so its size falls below the number of boards as soon as two plots
    // show the same name.
    std::set<std::string> shown;
    int boards = 0;
    for (Transform* const child : town->GetTransform().Children()) {
        const Ref<TextMesh> letters = child->GetGameObject().GetComponent<TextMesh>();
        const Ref<SignLettering> lettering = child->GetGameObject().GetComponent<SignLettering>();
        ASSERT_TRUE(letters && lettering) << child->GetGameObject().Name();
        const std::string& name = lettering->GetTextName();
        ASSERT_TRUE(LocalizationManager::IsTextName(name)) << name;
        EXPECT_EQ(letters->GetText(), LocalizationManager::GetTextByName(name));
        // The comparison above would also hold if both texts were empty, so emptiness is ruled out
        // separately.
        EXPECT_FALSE(letters->GetText().empty()) << name;
        shown.insert(letters->GetText());
        ++boards;
    }
    // The six building plots of the stages and the company's own building, each by its own name.
    EXPECT_EQ(boards, 7);
    EXPECT_EQ(shown.size(), 7u);
}

TEST_F(SignLetteringTest, TheBoardsOfAWorldWithoutTextsStayBareWithoutErrors) {
    // The test depends on no texts being loaded when it starts; texts left over from another test
    // would make it meaningless, so it stops here.
    ASSERT_FALSE(LocalizationManager::HasTexts());
    const Ref<GameObject> town = Instantiate(Resources::LoadPrefab("world/town_signs"));
    ASSERT_TRUE(town);
    RunFrames(2);
    EXPECT_TRUE(TakeErrors().empty());
    // With no children the loop below would pass without having checked a board.
    ASSERT_FALSE(town->GetTransform().Children().empty());
    for (Transform* const child : town->GetTransform().Children()) {
        EXPECT_EQ(child->GetGameObject().GetComponent<TextMesh>()->GetText(), "") << child->GetGameObject().Name();
    }
}

TEST_F(SignLetteringTest, ABoardWithoutItsTextMeshOrWithAnUnknownNameSaysSoAndShowsNothingElse) {
    LocalizationManager::LoadTexts(true);
    GameObject& board = Spawn(R"(name: Board
TextMesh: {text: old}
SignLettering: {textName: NoSuchPlaceAnywhere}
)");
    RunFrames(1);
    EXPECT_EQ(TakeErrors().size(), 1u);
    // The name is unknown, so the text the board was spawned with stays: the lettering neither
    // blanks it nor shows the raw name.
    EXPECT_EQ(board.GetComponent<TextMesh>()->GetText(), "old");
    // This board has no TextMesh at all. The first board still stands in the scene, so the single
    // error expected below also shows that it doesn't report its fault again in a later frame.
    Spawn("name: Bare\nSignLettering: {textName: SouthPlot}\n");
    RunFrames(1);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

/// Two plots' signs by the road, as a driver coming along it sees their boards: the far north plot's, on the rising
/// land, and the company building's, the longest name, near and from 30 m; the pictures land in the build's pictures
/// folder.
TEST_F(SignLetteringTest, PicturesOfThePlotsSigns) {
    LocalizationManager::LoadTexts(true);
    Spawn(R"(name: Sign View
children:
  - name: Sun
    rotation: [38, -35, 0]
    Light: {color: "#FFE9C7", intensity: 1.05, shadowStrength: 0.85}
  - name: Camera
    tag: MainCamera
    Camera: {fieldOfView: 50, farClipPlane: 900}
  - {name: Town, prefab: world/town}
  - {name: Plot Signs, prefab: world/town_signs}
)");
    RunFrames(3);
    const Ref<GameObject> camera = GameObject::Find("Sign View/Camera");
    ASSERT_TRUE(camera);
    StreamAround(*camera);
    const struct {
        const char* picture;
        const char* sign;
        Vector3 eye;
    } views[] = {
        {"town_far_north_sign", "FarNorthPlot", {183, 43.6f, 411}},
        {"town_company_building_sign", "CompanyBuildingPlot", {134, 34, 103}},
        {"town_company_building_sign_far", "CompanyBuildingPlot", {128, 35, 128}},
    };
    for (const auto& view : views) {
        // One string serves twice: with " Sign" added it finds the object, and as it stands it is
        // the name of the text.
        const Ref<GameObject> letters = GameObject::Find(std::string("Sign View/Plot Signs/") + view.sign + " Sign");
        ASSERT_TRUE(letters) << view.sign;
        EXPECT_EQ(letters->GetComponent<TextMesh>()->GetText(), LocalizationManager::GetTextByName(view.sign));
        Transform& transform = camera->GetTransform();
        transform.SetLocalPosition(view.eye);
        // The camera looks at a point 0.6 m below the letters' origin. The eye is set as a local
        // position but subtracted from a world position, which agrees only while the Sign View
        // root stays unmoved and unturned at the origin.
        transform.SetLocalRotation(Quaternion::LookRotation(
            letters->GetTransform().Position() - Vector3(0, 0.6f, 0) - view.eye, Vector3(0, 1, 0)));
        RunFrames(240);
        engine::CaptureScreen();
        engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures" /
                               (std::string(view.picture) + ".png"));
    }
}

} // namespace
} // namespace sitework
