// An on-demand coupling: the primary output takes the whole input torque, the secondary only what the coupling
// transfers between them to bring both to one speed, up to its lock factor.
#include "vehicle/drivetrain/coupling_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/coupling_settings.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/still_picture.h"

#include <cmath>

namespace sitework {

CouplingNode::CouplingNode() : CouplingNode(std::make_shared<CouplingSettings>()) {}

CouplingNode::CouplingNode(std::shared_ptr<CouplingSettings> shared) : settings(std::move(shared)) {}

CouplingNode::~CouplingNode() = default;

void CouplingNode::PropagateLoad() {
    const float lockFactor = settings->lockFactor;
    const float bound = std::fmax(Mathf::Abs(output1->loadTorque * lockFactor), settings->preload);
    input->loadMomentum = output0->loadMomentum;
    input->loadInertia = output0->loadInertia;
    input->loadTorque = output0->loadTorque + Mathf::Clamp(output1->loadTorque, -bound, bound);
}

void CouplingNode::PropagateTorque() {
    const SimConnection& a = *output0;
    const SimConnection& b = *output1;
    output0->driveTorque = input->driveTorque;
    const float lockFactor = settings->lockFactor;
    const float s = SimSolver::GetCouplingStep(lockFactor);
    const float k = loadTorqueFactor;
    // The secondary's own drive torque is left out: it is what this computes.
    const float l = (a.loadInertia * (b.loadMomentum + k * b.loadTorque * s) -
                     b.loadInertia * (a.loadMomentum + (a.driveTorque + k * a.loadTorque) * s)) /
                    ((a.loadInertia + b.loadInertia) * s);
    const float bound = std::fmax(Mathf::Abs(l * lockFactor), settings->preload);
    const float c = Mathf::Clamp(l, -bound, bound);
    output0->driveTorque += c;
    output1->driveTorque = -c;
}

bool CouplingNode::TakeStill(StillPicture& picture, float /*time*/) const {
    picture.AddObject(*this);
    picture.Add(*settings);
    return true;
}

} // namespace sitework
