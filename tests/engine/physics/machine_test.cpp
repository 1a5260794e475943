#include "machine_rig.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

using test::Link;
using test::Machine;

class Machines : public test::EngineTest {
protected:
    /// Lets every link follow its body while it moves, as the game's parts do.
    void Drive(std::vector<Link>& links) {
        GameObject::Create("Driver").AddComponent<test::FixedTicker>().tick = [&links] {
            for (Link& link : links) {
                link.Follow();
            }
        };
    }

    struct Steadiness {
        float sag = 0;    // the most that the tip fell below where it started, metres
        float jitter = 0; // the largest move of the tip in one step
    };

    /// Measured where game code sees the poses: in `FixedUpdate`, which is never interpolated.
    Steadiness Watch(const std::vector<const Machine*>& machines, double seconds) {
        std::vector<std::optional<Vector3>> start(machines.size());
        std::vector<Vector3> last(machines.size());
        Steadiness seen;
        test::FixedTicker& watcher = GameObject::Create("Watcher").AddComponent<test::FixedTicker>();
        watcher.tick = [&] {
            for (std::size_t i = 0; i < machines.size(); ++i) {
                const Vector3 tip = machines[i]->TipInChassis();
                if (!start[i]) {
                    start[i] = last[i] = tip;
                }
                seen.sag = std::max(seen.sag, start[i]->y - tip.y);
                seen.jitter = std::max(seen.jitter, Vector3::Distance(tip, last[i]));
                last[i] = tip;
            }
        };
        RunSeconds(seconds);
        watcher.tick = nullptr;
        return seen;
    }
};

TEST_F(Machines, ArmAndBoomHoldTheirLoadsStill) {
    test::MakeGround();
    Machine digger = test::MakeDigger({0, 1.2f, 0});
    Machine crane = test::MakeCrane({30, 1.2f, 0});
    RunSeconds(2); // the wheels settle
    const Steadiness seen = Watch({&digger, &crane}, 10);
    EXPECT_LT(seen.sag, 0.002f);
    EXPECT_LT(seen.jitter, 0.001f);
    RecordProperty("sag_mm", std::to_string(seen.sag * 1000));
    RecordProperty("jitter_mm", std::to_string(seen.jitter * 1000));
    std::printf("sag %.4f mm, jitter %.4f mm\n", seen.sag * 1000, seen.jitter * 1000);
}

} // namespace
} // namespace sitework
