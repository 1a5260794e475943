#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "machines/actions/machine_context_actions.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "ui/context_menu/context_menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework::test {
namespace {

/// The dealer's asphalt paver on flat ground, taken out.
class PaverPickingTest : public ContentMachineTest {
protected:
    PaverPickingTest() { paver = &SpawnOnGround("Paver", "machines/asphalt_paver", 60); }

    /// What a long press along the ray, in the paver's own frame, would open the menu of.
    Ref<IContextMenuProvider> PickAlong(Vector3 target, Vector3 direction) {
        const Transform& body = paver->GetBodyTransform();
        const Vector3 towards = body.TransformDirection(direction.Normalized());
        const Ray ray(body.TransformPoint(target) - towards * 8.0f, towards);
        std::vector<Ref<Collider>> colliders;
        for (const RaycastHit& hit : Physics::RaycastAll(ray, 40.0f)) {
            colliders.push_back(hit.collider);
        }
        return ContextMenu::PickProvider(colliders);
    }

    Machine* paver = nullptr;
};

/// A press on the body over the tracks finds the paver, as the work camera and the orbit camera see it: low from
/// behind over the operator's deck, onto the engine house, and from the side; each ray passes over the low frame.
TEST_F(PaverPickingTest, ALongPressOnItsBodyAboveTheFrameFindsThePaver) {
    const Ref<IContextMenuProvider> actions =
        paver->GetGameObject().GetComponentInChildren<MachineContextActions>().Get();
    ASSERT_TRUE(actions);
    struct Case {
        const char* what;
        Vector3 target;
        Vector3 direction;
    };
    for (const Case& press : {
             Case{"the seat, from behind", {0.6f, 1.7f, -1.2f}, {0, -0.25f, 1}},
             Case{"the engine house, from behind", {0, 1.9f, 0.55f}, {0, -0.25f, 1}},
             Case{"the engine house, from the side", {0, 1.9f, 0.55f}, {-1, -0.2f, 0}},
             Case{"the canopy's roof, from above behind", {0, 3.15f, -0.95f}, {0, -0.6f, 1}},
         }) {
        EXPECT_EQ(PickAlong(press.target, press.direction), actions) << press.what;
    }
}

} // namespace
} // namespace sitework::test
