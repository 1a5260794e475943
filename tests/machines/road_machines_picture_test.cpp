#include "machines/machine_picture_test.h"

namespace sitework::test {
namespace {

using RoadMachinesPictureTest = MachinePictureTest;

/// The paver and the milling machine of the dealer on the site, each from its front quarter and from behind, kept
/// as pictures to look at.
TEST_F(RoadMachinesPictureTest, ShowsThePaverAndTheMillingMachine) {
    Show({{"machines/asphalt_paver", "position: [7.5, 3.6, 8.0]\n    rotation: [14, -138, 0]", "asphalt_paver_front"},
          {"machines/asphalt_paver", "position: [-6.5, 3.8, -8.5]\n    rotation: [16, 38, 0]", "asphalt_paver_rear"},
          {"machines/cold_milling_machine", "position: [9.5, 4.2, 11.0]\n    rotation: [14, -140, 0]",
           "cold_milling_machine_front"},
          {"machines/cold_milling_machine", "position: [-8.0, 4.4, -8.0]\n    rotation: [18, 45, 0]",
           "cold_milling_machine_rear"}});
}

} // namespace
} // namespace sitework::test
