#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "support/engine_test.h"
#include "world/halos/viewed_machine_occlusion.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A cab round a driver's seat at (0, 1, 0): a roof over it, a leaning pillar at the right front corner and a
/// windscreen before it, which the view looks through and so does not draw.
class ViewedMachineOcclusionTest : public EngineTest {
protected:
    ViewedMachineOcclusionTest() : cab(GameObject::Create("Cab")) {
        Part({0, 2, 0}, {}, {2, 0.1f, 2});
        Part({1, 1, 1}, {0, 0, 20}, {0.1f, 2, 0.1f});
        glass = Part({0, 1, 1}, {}, {2, 1, 0.02f}).GetComponent<MeshRenderer>();
        glass->SetEnabled(false);
    }

    GameObject& Part(const Vector3& at, const Vector3& turn, const Vector3& size) {
        GameObject& part = CreatePrimitive(PrimitiveType::Cube);
        part.GetTransform().SetParent(&cab.GetTransform(), false);
        part.GetTransform().SetLocalPosition(at);
        part.GetTransform().SetLocalEulerAngles(turn);
        part.GetTransform().SetLocalScale(size);
        return part;
    }

    bool Hides(const Vector3& toLight) {
        return occlusion.HidesBehind(cab, kSeat, kSeat + toLight.Normalized() * 1000);
    }

    static constexpr Vector3 kSeat{0, 1, 0};
    GameObject& cab;
    Ref<MeshRenderer> glass;
    /// One for the whole test, as the halos share theirs, so that what it keeps between calls is tested too.
    ViewedMachineOcclusion occlusion;
};

TEST_F(ViewedMachineOcclusionTest, TheRoofAndThePillarsHideALightButTheGlassLookedThroughDoesNot) {
    struct Case {
        Vector3 toLight;
        bool hidden;
        const char* what;
    };
    const Case cases[] = {
        {{0, 1, 0}, true, "overhead, behind the roof"},
        {{0.2f, 0.1f, 1}, false, "ahead, through the windscreen"},
        {{1, 0, 1}, true, "behind the leaning pillar"},
        {{1, 0, 0.6f}, false, "beside the pillar, through the side"},
        {{0, -0.2f, -1}, false, "behind the seat, where the cab is open"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hides(c.toLight), c.hidden) << c.what;
    }
    glass->SetEnabled(true);
    EXPECT_TRUE(Hides({0.2f, 0.1f, 1})) << "the windscreen drawn, as from outside the cab";

    // A lamp in its own lens at the back of the machine: the lens hides nothing of it, what stands before it does.
    Part({0, 1, -3}, {}, {0.2f, 0.2f, 0.2f});
    EXPECT_FALSE(occlusion.HidesBehind(cab, kSeat, {0, 1, -3}));
    EXPECT_TRUE(occlusion.HidesBehind(cab, {0.5f, 1, -6}, {0, 1, 1.3f})) << "the glass before a lamp";
}

TEST_F(ViewedMachineOcclusionTest, APartCountsFromTheCallAfterItIsGainedLostOrChanged) {
    const Vector3 overhead{0, 1, 0};
    const Vector3 behind{0, -0.2f, -1};
    ASSERT_TRUE(Hides(overhead));
    ASSERT_FALSE(Hides(behind));

    GameObject& load = CreatePrimitive(PrimitiveType::Cube);
    load.GetTransform().SetPosition({0, 0.8f, -2});
    EXPECT_FALSE(Hides(behind)) << "beside the machine";
    load.GetTransform().SetParent(&cab.GetTransform(), true);
    EXPECT_TRUE(Hides(behind)) << "put on the machine";
    load.GetTransform().Translate({0, 3, 0}, Space::World);
    EXPECT_FALSE(Hides(behind)) << "moved up on it";

    GameObject& roof = cab.GetTransform().Child(0).GetGameObject();
    roof.SetActive(false);
    EXPECT_FALSE(Hides(overhead)) << "the roof taken off";
    roof.SetActive(true);
    EXPECT_TRUE(Hides(overhead));
    MeshFilter& roofFilter = *roof.GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> box = roofFilter.SharedMesh();
    roofFilter.SetSharedMesh(std::make_shared<Mesh>());
    EXPECT_FALSE(Hides(overhead)) << "the roof drawn with an empty mesh";
    roofFilter.SetSharedMesh(box);

    GameObject& other = GameObject::Create("Other Cab");
    const auto hidesBehindOther = [&] { return occlusion.HidesBehind(other, kSeat, kSeat + overhead * 1000); };
    EXPECT_FALSE(hidesBehindOther()) << "another machine, with no parts";
    roof.GetTransform().SetParent(&other.GetTransform(), false);
    EXPECT_TRUE(hidesBehindOther()) << "the roof moved over to it";
    EXPECT_FALSE(Hides(overhead)) << "the first machine again, without its roof";

    const Vector3 ahead{0.2f, 0.1f, 1};
    cab.SetActive(false);
    EXPECT_FALSE(Hides(ahead));
    glass->SetEnabled(true);
    EXPECT_TRUE(Hides(ahead)) << "the windscreen drawn again while the machine is switched off";
}

} // namespace
} // namespace sitework::test
