#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "machines/content_machine_fixture.h"
#include "machines/drive/cruise_control.h"
#include "vehicle/effects/ground_marks_renderer.h"
#include "vehicle/effects/wheel_ground_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sitework::test {
namespace {

/// The game's truck, driven, on ground whose marks show the tyres' load alone, so that every rolling wheel lays a
/// strip.
class TireMarksTest : public ContentMachineTest {
protected:
    TireMarksTest() {
        marks = Spawn(R"(name: Ground Materials
GroundMaterialManager: {fallback: {marksRenderer: Marks}}
children: [{name: Marks, GroundMarksRenderer: {mode: 1}}]
)")
                    .GetComponentInChildren<GroundMarksRenderer>();
        truck = SpawnOnGround("Truck", "machines/flatbed_truck", 2000);
        fleet->current = truck;
    }

    /// Metres: the longest piece of mark on the ground, from a quad's start to its end.
    float LongestQuad() const {
        const std::vector<Vector3>& vertices = marks->GetComponent<MeshFilter>()->SharedMesh()->Vertices();
        float longest = 0;
        for (std::size_t v = 0; v + 3 < vertices.size(); v += 4) {
            longest = std::max(longest, Vector3::Distance(vertices[v], vertices[v + 2]));
        }
        return longest;
    }

    Ref<GroundMarksRenderer> marks;
    Ref<Machine> truck;
};

TEST_F(TireMarksTest, AMachineMovedWithoutDrivingStartsItsMarksAfreshWhereItNowStands) {
    mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0.5f);
    RunSeconds(3);
    const std::int32_t before = marks->GetQuadCount();
    ASSERT_GT(before, 0) << "the rolling wheels mark the ground";
    ASSERT_LT(LongestQuad(), 2.0f);

    // Sent on with the gas held, as the player's recovery or a move to a place sends a machine that is driven.
    const Transform& body = truck->GetBodyTransform();
    truck->Teleport(Machine::kExactPosition, Machine::kMove, body.Position() + Vector3{0, 0, 100}, body.Rotation());
    RunSeconds(2);
    EXPECT_GT(marks->GetQuadCount(), before) << "the marks go on at the new place";
    EXPECT_LT(LongestQuad(), 2.0f) << "no mark joins the old place to the new";
}

/// Launched off the ground at speed, the truck lands over 25 m on, and the jump is paid into the books on landing.
TEST_F(TireMarksTest, AJumpOfTwentyFiveMetresOrMoreIsPaidOnLanding) {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const std::int32_t before = profile.GetMoney();
    const Transform& body = truck->GetBodyTransform();
    truck->Teleport(Machine::kExactPosition, Machine::kMove, body.Position() + Vector3{0, 5, 0}, body.Rotation());
    truck->GetBody()->SetVelocity(body.Forward() * 35.0f);
    RunSeconds(3);
    std::int32_t paid = 0;
    for (const LedgerEntry& entry : profile.GetData().GetLedger().GetEntries()) {
        paid += entry.GetCategory() == LedgerCategory::GrantedReward ? entry.GetAmount() : 0;
    }
    EXPECT_GE(paid, WheelGroundEffects::JumpReward(25.0f));
    EXPECT_EQ(profile.GetMoney(), before + paid);
}

} // namespace
} // namespace sitework::test
