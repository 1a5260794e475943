/*
 * Checks how InputAxisMapper merges values written by on-screen controls with the engine's own
 * axes and keys. Axis tests write a virtual value and read the sum back at once, while key tests
 * step frames, because the down and up edges depend on the frame count. The callback given to the
 * mapper decides whether reads report anything.
 */
#include "camera_input/input/input_axis_mapper.h"
#include "engine/input/input_event.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

// The mapper asks the lambda when it is read, so a test can flip blocked halfway without building
// a new mapper.
class InputAxisMapperTest : public test::EngineTest {
protected:
    bool blocked = false;
    InputAxisMapper mapper{[this] { return blocked; }};
};

TEST(VirtualAxis, ClampsAndStartsAtRest) {
    VirtualAxis axis("Throttle");
    EXPECT_EQ(axis.GetValue(), 0);
    EXPECT_TRUE(axis.engineAxisDefined);
    // Values outside -1 to 1 are cut to the nearer end: 1.7 is stored as 1 and -3 as -1, while
    // 0.25 stays.
    for (const auto& [written, stored] : {std::pair{1.7f, 1.0f}, {-3, -1}, {0.25f, 0.25f}}) {
        axis.SetValue(written);
        EXPECT_EQ(axis.GetValue(), stored) << written;
    }
}

TEST_F(InputAxisMapperTest, AnOnScreenControlAndTheEngineAxisAddUpAndSaturate) {
    engine::QueueInput(engine::NamedAxisEvent{"Horizontal", 0.6f});
    RunFrames();
    mapper.SetVirtualAxis("Horizontal", 0.7f);
    // 0.6 + 0.7 = 1.3 saturates at 1, and passing true flips the sign. The next write replaces
    // 0.7, giving 0.6 - 0.2 = 0.4.
    EXPECT_FLOAT_EQ(mapper.GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(mapper.GetAxis("Horizontal", true), -1);
    mapper.SetVirtualAxis("Horizontal", -0.2f);
    EXPECT_NEAR(mapper.GetAxis("Horizontal"), 0.4f, 1e-6);
    EXPECT_TRUE(mapper.GetAxes().at("Horizontal").engineAxisDefined);
}

TEST_F(InputAxisMapperTest, ANameTheEngineLacksIsServedFromVirtualValuesAlone) {
    // The read itself registers the unknown name, marked as not defined by the engine, and logs no
    // error.
    EXPECT_EQ(mapper.GetAxis("BoomLift"), 0);
    ASSERT_TRUE(mapper.HasAxis("BoomLift"));
    EXPECT_FALSE(mapper.GetAxes().at("BoomLift").engineAxisDefined);
    mapper.SetVirtualAxis("BoomLift", 3.5f);
    EXPECT_EQ(mapper.GetAxis("BoomLift"), 1);

    // Adding it again keeps the entry and its value.
    mapper.AddAxis(VirtualAxis("BoomLift"));
    EXPECT_EQ(mapper.GetAxis("BoomLift"), 1);
    EXPECT_TRUE(mapper.RemoveAxis(VirtualAxis("BoomLift")));
    EXPECT_FALSE(mapper.RemoveAxis(VirtualAxis("BoomLift")));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(InputAxisMapperTest, AVirtualPressIsAnEdgeInTheNextFrameOnly) {
    RunFrames();
    mapper.PressVirtualKey(KeyCode::Space);
    const int pressed = Time::FrameCount();
    mapper.PressVirtualKey(KeyCode::Space); // already down: the edge stays where it was
    // The held state changes at once, but the edge shows one frame later, so a reader that already
    // ran in this frame doesn't miss it.
    EXPECT_TRUE(mapper.GetKey(KeyCode::Space));
    EXPECT_FALSE(mapper.GetKeyDown(KeyCode::Space));
    RunFrames();
    ASSERT_EQ(Time::FrameCount(), pressed + 1);
    EXPECT_TRUE(mapper.GetKeyDown(KeyCode::Space));
    RunFrames();
    EXPECT_FALSE(mapper.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(mapper.GetKey(KeyCode::Space));

    mapper.ReleaseVirtualKey(KeyCode::Space);
    EXPECT_FALSE(mapper.GetKey(KeyCode::Space));
    RunFrames();
    EXPECT_TRUE(mapper.GetKeyUp(KeyCode::Space));
    mapper.ReleaseVirtualKey(KeyCode::Space); // up already: nothing moves
    RunFrames();
    EXPECT_FALSE(mapper.GetKeyUp(KeyCode::Space));
}

TEST_F(InputAxisMapperTest, TheKeyboardCountsAsMuchAsAVirtualPress) {
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftShift, true});
    RunFrames();
    EXPECT_TRUE(mapper.GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(mapper.GetKeyDown(KeyCode::LeftShift));
}

TEST_F(InputAxisMapperTest, BlockedInputReadsAtRestButKeepsWhatIsWritten) {
    mapper.PressVirtualKey(KeyCode::Space);
    // This is the frame in which the down edge would show, so the false GetKeyDown below comes
    // from the block.
    RunFrames();
    blocked = true;
    mapper.SetVirtualAxis("Vertical", 0.5f);
    EXPECT_EQ(mapper.GetAxis("Vertical"), 0);
    EXPECT_FALSE(mapper.GetKey(KeyCode::Space));
    EXPECT_FALSE(mapper.GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(mapper.GetKeyUp(KeyCode::Space));
    blocked = false;
    EXPECT_EQ(mapper.GetAxis("Vertical"), 0.5f);
    EXPECT_TRUE(mapper.GetKey(KeyCode::Space));
}

TEST_F(InputAxisMapperTest, ReadingWithoutAnOwnerFails) {
    // An empty callback makes reads throw, while writing and HasAxis don't consult it.
    InputAxisMapper orphan({});
    EXPECT_THROW(orphan.GetAxis("Vertical"), std::logic_error);
    orphan.SetVirtualAxis("Vertical", 1);
    EXPECT_TRUE(orphan.HasAxis("Vertical"));
}

} // namespace
} // namespace sitework
