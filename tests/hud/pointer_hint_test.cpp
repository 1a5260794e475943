/*
 * Puts a pointer hint built from its prefab through placing, styling, following and hiding, and
 * reads the outcome from its transform, icon colour, flags and activity. The fixture makes the
 * hint, and the tests step time with RunFrames and RunSeconds between an action and its check.
 */
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "hud/widgets/pointer_hint.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

class PointerHintTest : public test::UITest {
protected:
    PointerHintTest() {
        const Ref<GameObject> object = Instantiate(Resources::LoadPrefab("ui/hud/pointer_hint"));
        RunFrames();
        hint = object->GetComponent<PointerHint>().Get();
    }

    Vector3 Where() const { return hint->hintTransform->Position(); }

    // Belongs to the instantiated object; the tests hide that object but do not destroy it, so the
    // pointer stays usable throughout.
    PointerHint* hint = nullptr;
};

TEST_F(PointerHintTest, StandsOneUnitAboveAPointAndSpins) {
    hint->ShowAtPosition(false, 1, 4, 2, -3);
    EXPECT_EQ(Where(), Vector3(4, 3, -3));
    EXPECT_TRUE(hint->IsSpinning());
    EXPECT_FALSE(hint->IsFollowing());
    const Vector3 facing = hint->hintTransform->Forward();
    RunSeconds(0.5);
    // 45 degrees in half a second is 90 degrees a second, with one degree of slack. The angle has
    // no sign, so either direction of spin passes.
    EXPECT_NEAR(Vector3::Angle(facing, hint->hintTransform->Forward()), 45, 1);
    EXPECT_EQ(Where(), Vector3(4, 3, -3));
}

TEST_F(PointerHintTest, AStyleOutsideTheFourKeepsTheIconAndColour) {
    hint->ShowAtPosition(false, 0, 0, 0, 0);
    const Color red = hint->iconImage->GetColor();
    EXPECT_EQ(Color32(red), ValueTextFormatter::PaletteColor(18));
    for (const int style : {4, -1}) {
        hint->ApplyStyle(style);
        EXPECT_EQ(hint->iconImage->GetColor(), red) << style;
    }
    // Shows that a valid style still recolours the icon; otherwise the loop above would also pass
    // if ApplyStyle did nothing.
    hint->ApplyStyle(3);
    EXPECT_EQ(Color32(hint->iconImage->GetColor()), ValueTextFormatter::PaletteColor(14));
}

TEST_F(PointerHintTest, FollowsItsTargetAndStaysPutWhenTheTargetIsDestroyed) {
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({10, 0, 5});
    hint->ShowAtTarget(Ref<Transform>(&crate.GetTransform()), false, 2);
    // Moved after the show, so an x of 12 can come only from following and not from the starting
    // point.
    crate.GetTransform().SetPosition({12, 0, 5});
    RunFrames();
    EXPECT_EQ(Where(), Vector3(12, 1, 5));
    Destroy(Ref<Object>(&crate));
    RunFrames(3);
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_FALSE(hint->IsFollowing());
    EXPECT_EQ(Where(), Vector3(12, 1, 5));
}

TEST_F(PointerHintTest, HidesItselfThreeSecondsAfterShowing) {
    hint->ShowAtPosition(true, 0, 0, 0, 0);
    RunSeconds(3);
    EXPECT_TRUE(hint->GetGameObject().IsActiveInHierarchy()) << "three seconds from the end of its fade in";
    RunSeconds(1);
    EXPECT_FALSE(hint->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(hint->IsSpinning());
}

TEST_F(PointerHintTest, HiddenDuringItsShowItEndsHidden) {
    hint->ShowAtPosition(false, 0, 0, 0, 0);
    hint->Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(hint->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(hint->animator->CurrentState(), UIState::Normal);
}

} // namespace
} // namespace sitework
