/*
 * Checks that the heap drawn over a container follows its fill level in height, position and
 * visibility. The first fixture builds a tank and a heap with simple curves, so that the expected
 * sizes can be worked out by hand; the second test takes machines from the game's content and
 * fills and empties their buckets, watching whether the heap's renderer is on.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "machines/content_machine_fixture.h"
#include "machines/machine_fixture.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/material_fill_visual.h"
#include "machines/tools/digging_tool.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A heap over a tank: it grows from 0.2 to 1 high and rises 0.5 as the tank fills.
class MaterialFillVisualTest : public MachineTest {
protected:
    // With these curves the height is 0.2 + 0.8 × level and the rise 0.5 × level, so the starting
    // level of 0.25 gives a height of 0.4.
    MaterialFillVisualTest() {
        Machine& machine = SpawnMachine(OneBodyMachineYaml("Tanker", R"(
      - {name: Tank, FillContainer: {stateMask: 6, id: 2, baseCapacity: 10, fillLevel: 0.25}}
      - name: Heap
        MeshRenderer: {}
        MaterialFillVisual:
          stateMask: 7
          containerObject: ../Tank
          scaleCurveX: [[0, 1], [1, 1]]
          scaleCurveY: [[0, 0.2], [1, 1]]
          scaleCurveZ: [[0, 1], [1, 1]]
          positionRangeY: [0, 0.5]
)"));
        tank = &PartOf<FillContainer>(machine, "Body/Tank");
        heap = &PartOf<MaterialFillVisual>(machine, "Body/Heap");
    }

    // Both point into the machine spawned by the constructor and own nothing.
    FillContainer* tank = nullptr;
    MaterialFillVisual* heap = nullptr;
};

TEST_F(MaterialFillVisualTest, FollowsTheContainerAndClampsWhatItIsGiven) {
    EXPECT_NEAR(heap->GetCurrentScale().y, 0.4f, 1e-5f) << "set up from the tank's quarter";
    // 1.5 is clamped to a full tank and -0.2 to an empty one, while 0.5 lies between: 0.2 + 0.8 ×
    // 0.5 = 0.6 high, risen by 0.25.
    const struct {
        float value;
        float height;
        float rise;
    } cases[] = {{1.5f, 1.0f, 0.5f}, {-0.2f, 0.2f, 0.0f}, {0.5f, 0.6f, 0.25f}};
    for (const auto& c : cases) {
        heap->ApplyValue(c.value);
        EXPECT_NEAR(heap->GetCurrentScale().y, c.height, 1e-5f) << c.value;
        EXPECT_NEAR(heap->GetTransform().LocalPosition().y, c.rise, 1e-5f) << c.value;
    }
    tank->SetFillLevel(0.75f);
    heap->ApplyValue(MaterialFillVisual::kFromContainer);
    EXPECT_NEAR(heap->GetCurrentScale().y, 0.8f, 1e-5f) << "exactly -1 reads the container";
    EXPECT_EQ(heap->GetLastState(), FillContainer::kTankMaterial);
    EXPECT_TRUE(heap->GetGameObject().GetComponent<Renderer>()->IsEnabled());
}

/// The dealer's buckets out in the world: nothing of the heap shows while they are empty, and it comes with a load.
using BucketLoadTest = ContentMachineTest;

TEST_F(BucketLoadTest, AnEmptyBucketShowsNoLoadAndALoadedOneDoes) {
    for (const std::string_view prefab :
         {"machines/wheel_loader", "machines/tracked_excavator", "machines/heavy_excavator"}) {
        Machine& machine = SpawnOnGround("Machine", prefab, 60);
        const std::vector<Ref<MaterialFillVisual>> heaps =
            machine.GetGameObject().GetComponentsInChildren<MaterialFillVisual>(true);
        // Guards the front() calls below. A failed ASSERT leaves the whole test, so the prefabs
        // after this one go unchecked.
        ASSERT_EQ(heaps.size(), 1u) << prefab;
        const Ref<Renderer> drawn = heaps.front()->GetGameObject().GetComponent<Renderer>();
        ASSERT_TRUE(drawn) << prefab;
        // A cast to a reference throws if the heap's container is no digging tool.
        auto& bucket = dynamic_cast<DiggingTool&>(*heaps.front()->GetContainer());
        ASSERT_EQ(bucket.GetLoadState(), 0) << prefab << " comes from the dealer empty";
        RunFrames(2);
        EXPECT_FALSE(drawn->IsEnabled()) << prefab << " draws a heap in its empty bucket";

        // The material is set while the bucket is still empty, before the level goes up; the
        // frames run afterwards let the heap catch up before its renderer is read.
        bucket.SetMaterialIfEmpty(1);
        bucket.SetFillLevel(0.5f);
        RunFrames(2);
        EXPECT_TRUE(drawn->IsEnabled()) << prefab << " hides its load";
        bucket.SetFillLevel(0.0f);
        RunFrames(2);
        EXPECT_FALSE(drawn->IsEnabled()) << prefab << " keeps the heap of a bucket tipped out";
        // The machine is removed and a frame run before the next prefab is spawned on the same
        // ground.
        Destroy(machine.GetGameObject());
        RunFrames(1);
    }
}

} // namespace
} // namespace sitework::test
