/// A machine that has driven off from where it was put down, for the tests of what follows the machine.
#pragma once

#include <string_view>

namespace sitework::test {

/// A machine put down at its object's place, whose kinematic body a test moves as if it drove: the object does not
/// follow, as it does not in play. Set it up, then move the transform named "Body".
inline constexpr std::string_view kDrivenMachineYaml = R"(name: Driven Machine
InertiaTunedMachine: {machineKind: 1, mainPart: Body, allowedStates: 6, record: {id: 21}}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
)";

} // namespace sitework::test
