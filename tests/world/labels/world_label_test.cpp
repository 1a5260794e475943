/*
 * Checks that WorldLabel::Create puts a text on an object and that the label takes over the main
 * camera's rotation while GameFlags says the game is on. The camera is looked up when a label is
 * created and then shared by later labels through static state, so a test makes its camera before
 * the label that needs it. The fixture forgets that camera around each test.
 */
#include "data/config/game_flags.h"
#include "engine_api/canvas/text_mesh.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "support/engine_test.h"
#include "world/labels/world_label.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class WorldLabelTest : public test::EngineTest {
protected:
    WorldLabelTest() { WorldLabel::ForgetCamera(); }
    // The flag and the found camera are static and outlive the fixture. Left as they are, they
    // would turn the labels of the next test or hand it a camera that is gone.
    ~WorldLabelTest() override {
        GameFlags::SetInGame(false);
        WorldLabel::ForgetCamera();
    }

    Transform& MakeCamera() {
        GameObject& camera = GameObject::Create("Camera");
        camera.AddComponent<Camera>();
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 10, -10});
        camera.GetTransform().SetRotation(Quaternion::Euler(40, 30, 0));
        return camera.GetTransform();
    }
};

TEST_F(WorldLabelTest, ALabelIsCentredTextThatLooksTheWayTheCameraLooksWhileInTheGame) {
    Transform& camera = MakeCamera();
    GameObject& hint = GameObject::Create("Axis Hint");
    hint.GetTransform().SetPosition({3, 1, 2});
    WorldLabel::Create(hint.GetTransform(), "Boom", 32, Color(1, 0.8f, 0, 1), 0.05f);
    const Ref<TextMesh> text = hint.GetComponent<TextMesh>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "Boom");
    EXPECT_EQ(text->GetColor(), Color(1, 0.8f, 0, 1));
    ASSERT_TRUE(hint.GetComponent<WorldLabel>());
    EXPECT_EQ(WorldLabel::CameraTransform().Get(), &camera);

    // Out of the game it stays as it stands.
    RunFrames(1);
    EXPECT_EQ(hint.GetTransform().Rotation(), Quaternion::Identity());

    GameFlags::SetInGame(true);
    RunFrames(1);
    // The label copies the camera's rotation and doesn't aim at its position: from (3, 1, 2) the
    // direction to a camera at (0, 10, -10) would be a different one.
    EXPECT_LT(Quaternion::Angle(hint.GetTransform().Rotation(), camera.Rotation()), 0.01f)
        << "its forward is the camera's, so the text reads unmirrored";
    camera.SetRotation(Quaternion::Euler(10, -60, 0));
    RunFrames(1);
    EXPECT_LT(Quaternion::Angle(hint.GetTransform().Rotation(), camera.Rotation()), 0.01f);
}

TEST_F(WorldLabelTest, WithoutAColourTheTextKeepsItsOwnAndTheCameraIsFoundOnceWhileItLives) {
    Transform& first = MakeCamera();
    GameObject& a = GameObject::Create("A");
    WorldLabel::Create(a.GetTransform(), "Slot 1", 24, std::nullopt, 0.1f);
    EXPECT_EQ(a.GetComponent<TextMesh>()->GetColor(), Color::White());

    // Once the first camera has lost its tag, a new search could only find the second, so getting
    // the first back shows that no search was made.
    first.GetGameObject().SetTag("Untagged");
    Transform& second = MakeCamera();
    GameObject& b = GameObject::Create("B");
    WorldLabel::Create(b.GetTransform(), "Slot 2", 24, std::nullopt, 0.1f);
    EXPECT_EQ(WorldLabel::CameraTransform().Get(), &first) << "the camera found first is kept";

    // The next scene's camera is found by its next label.
    Destroy(&first.GetGameObject());
    // Destroy takes effect with the frame, so one has to run before the next label is created.
    RunFrames(1);
    GameObject& c = GameObject::Create("C");
    WorldLabel::Create(c.GetTransform(), "Slot 3", 24, std::nullopt, 0.1f);
    EXPECT_EQ(WorldLabel::CameraTransform().Get(), &second);
}

TEST_F(WorldLabelTest, ALabelInTheGameWithoutACameraIsAFault) {
    GameObject& hint = GameObject::Create("Hint");
    WorldLabel::Create(hint.GetTransform(), "Dump", 24, std::nullopt, 0.1f);
    ASSERT_FALSE(WorldLabel::CameraTransform());
    GameFlags::SetInGame(true);
    RunFrames(1);
    // The list covers the label's creation as well as the frame, so a single error means that only
    // one of them complained.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("faces a camera that no label found"), std::string::npos);
}

} // namespace
} // namespace sitework
