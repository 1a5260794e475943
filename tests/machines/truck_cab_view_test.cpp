// From the driver's seat of each truck and of the hauler the road lies open ahead: no mesh of the machine's own
// that the cab view still draws stands across the windscreen; and a truck's instruments read over the HUD's speed
// panel.
#include "camera_input/camera/attached_camera_view.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitework::test {
namespace {

/// Where the ray from `origin` along the unit `direction` meets the triangle, seen from either side.
std::optional<float> RayMeetsTriangle(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 p = Vector3::Cross(direction, ac);
    const float determinant = Vector3::Dot(ab, p);
    if (std::abs(determinant) < 1e-9f) {
        return std::nullopt;
    }
    const Vector3 toOrigin = origin - a;
    const float u = Vector3::Dot(toOrigin, p) / determinant;
    const Vector3 q = Vector3::Cross(toOrigin, ab);
    const float v = Vector3::Dot(direction, q) / determinant;
    const float distance = Vector3::Dot(ac, q) / determinant;
    if (u < 0 || v < 0 || u + v > 1 || distance <= 0) {
        return std::nullopt;
    }
    return distance;
}

/// The nearest of the truck's own drawn meshes along the ray, the renderers that the view looks through left out.
float NearestOwnMesh(GameObject& truck, const AttachedCameraView& view, Vector3 origin, Vector3 direction,
                     std::string& what) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<MeshFilter>& filter : truck.GetComponentsInChildren<MeshFilter>()) {
        const Ref<MeshRenderer> renderer = filter->GetGameObject().GetComponent<MeshRenderer>();
        if (!filter->SharedMesh() || !renderer || !renderer->IsEnabled() ||
            std::ranges::find(view.lookedThrough, Ref<Renderer>(renderer)) != view.lookedThrough.end()) {
            continue;
        }
        const Mesh& mesh = *filter->SharedMesh();
        const Transform& transform = filter->GetTransform();
        const std::vector<Vector3>& vertices = mesh.Vertices();
        const std::vector<int>& triangles = mesh.Triangles();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto met = RayMeetsTriangle(origin, direction, transform.TransformPoint(vertices[triangles[i]]),
                                              transform.TransformPoint(vertices[triangles[i + 1]]),
                                              transform.TransformPoint(vertices[triangles[i + 2]]));
            if (met && *met < nearest) {
                nearest = *met;
                what = filter->GetGameObject().Name();
            }
        }
    }
    return nearest;
}

class TruckCabViewTest : public EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(TruckCabViewTest, TheDriverSeesTheRoadThroughTheWindscreen) {
    const Ref<GameObject> truck = Instantiate(Resources::LoadPrefab(std::string("machines/") + GetParam()));
    ASSERT_TRUE(truck);
    const Ref<Transform> seat = truck->GetTransform().Find("Body/Cab View");
    ASSERT_TRUE(seat);
    const Ref<AttachedCameraView> view = seat->GetGameObject().GetComponent<AttachedCameraView>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->lookedThrough.empty()) << "the tinted glass is left out from the seat";
    // Straight ahead and a little to either side, down the road over the bonnet.
    for (const float yaw : {-10.0f, 0.0f, 10.0f}) {
        SCOPED_TRACE(yaw);
        const Vector3 direction = seat->Rotation() * Quaternion::Euler(0, yaw, 0) * Vector3::Forward();
        std::string what;
        EXPECT_GT(NearestOwnMesh(*truck, *view, seat->Position(), direction, what), 10.0f)
            << "the view is shut by " << what;
    }
    EXPECT_TRUE(TakeErrors().empty());
}

/// How high on the screen a point stands in the view, as a share of the picture's height from its bottom edge.
float HeightOnScreen(const Transform& seat, float fieldOfView, Vector3 point) {
    const Vector3 local = seat.InverseTransformPoint(point);
    return 0.5f + local.y / local.z / (2 * std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad));
}

class TruckDashboardTest : public EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(TruckDashboardTest, TheInstrumentsReadBetweenTheSpeedPanelAndTheJobsNotice) {
    // On a screen wider than the interface's reference the HUD is 640 units tall, the least it ever is, and the
    // speed panel stands 16 units over its bottom edge, 120 tall (content/ui/hud): its top is lowest on the screen
    // there.
    constexpr float kSpeedPanelTop = (16.0f + 120.0f) / 640.0f;
    constexpr float kDialRadius = 0.1f;
    constexpr float kLampHalfHeight = 0.01f;
    const Ref<GameObject> truck = Instantiate(Resources::LoadPrefab(std::string("machines/") + GetParam()));
    ASSERT_TRUE(truck);
    const Ref<Transform> seat = truck->GetTransform().Find("Body/Cab View");
    const Ref<Transform> dashboard = truck->GetTransform().Find("Body/Cab Interior");
    ASSERT_TRUE(seat && dashboard);
    const float fieldOfView = seat->GetGameObject().GetComponent<AttachedCameraView>()->fieldOfView;
    const Vector3 down = -dashboard->Up();
    const auto lowest = [&](const char* name, float below) {
        const Ref<Transform> part = dashboard->Find(name);
        EXPECT_TRUE(part) << name;
        return part ? HeightOnScreen(*seat, fieldOfView, part->Position() + down * below) : 0.0f;
    };
    // The dials' lower rims and the warning lamps under them, the lowest of the instruments.
    for (const auto& [name, below] :
         {std::pair{"Speed Needle", kDialRadius}, std::pair{"Rev Needle", kDialRadius},
          std::pair{"Ignition Lamp", kLampHalfHeight}, std::pair{"Engine Lamp", kLampHalfHeight},
          std::pair{"Handbrake Lamp", kLampHalfHeight}}) {
        EXPECT_GT(lowest(name, below), kSpeedPanelTop + 0.01f) << name << " is under the speed panel";
    }
    // The dials' tops stay under the job's notice at the middle, whose lower edge stands 0.4 of the picture's height
    // over its bottom on such a screen.
    EXPECT_LT(HeightOnScreen(*seat, fieldOfView, dashboard->Find("Speed Needle")->Position() - down * kDialRadius),
              0.4f);
    EXPECT_TRUE(TakeErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckDashboardTest,
                         testing::Values("flatbed_truck", "tipper_truck", "crane_truck", "concrete_mixer"));

INSTANTIATE_TEST_SUITE_P(Trucks, TruckCabViewTest,
                         testing::Values("flatbed_truck", "tipper_truck", "crane_truck", "concrete_mixer",
                                         "articulated_hauler"));

} // namespace
} // namespace sitework::test
