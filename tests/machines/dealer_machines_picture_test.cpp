#include "machines/machine_picture_test.h"

namespace sitework::test {
namespace {

using DealerMachinesPictureTest = MachinePictureTest;

/// The dealer's later machines on the site, each from its front quarter and from behind, kept as pictures to look
/// at. The drum is given a few seconds to show that it turns.
TEST_F(DealerMachinesPictureTest, ShowsTheConcreteMixer) {
    Show(
        {{"machines/concrete_mixer", "position: [9.0, 4.0, 10.0]\n    rotation: [14, -138, 0]", "concrete_mixer_front"},
         {"machines/concrete_mixer", "position: [-7.5, 4.2, -10.0]\n    rotation: [14, 37, 0]",
          "concrete_mixer_rear"}});
}

} // namespace
} // namespace sitework::test
