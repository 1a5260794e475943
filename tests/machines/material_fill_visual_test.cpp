#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "machines/machine_fixture.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/material_fill_visual.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A heap over a tank: it grows from 0.2 to 1 high and rises 0.5 as the tank fills.
class MaterialFillVisualTest : public MachineTest {
protected:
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

    FillContainer* tank = nullptr;
    MaterialFillVisual* heap = nullptr;
};

TEST_F(MaterialFillVisualTest, FollowsTheContainerAndClampsWhatItIsGiven) {
    EXPECT_NEAR(heap->GetCurrentScale().y, 0.4f, 1e-5f) << "set up from the tank's quarter";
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

} // namespace
} // namespace sitework::test
