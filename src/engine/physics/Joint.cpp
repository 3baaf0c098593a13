/*
 * Hands the joint to the physics scene when enabled and takes it out when disabled or destroyed;
 * holding() reports whether a constraint exists now.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsScene.h"

namespace eng {

Joint::Joint() : state_(std::make_unique<detail::JointState>()) { state_->joint = this; }

Joint::~Joint() {
    if (state_->scene) state_->scene->RemoveJoint(this);
}

void Joint::Describe(Describer& d) {
    d.field("kind", kind);
    d.field("connectedBody", connectedBody);
    d.field("anchor", anchor);
    d.field("axis", axis);
}

void Joint::OnEnable() {
    if (auto* scene = detail::PhysicsScene::Current()) scene->AddJoint(this);
}

void Joint::OnDisable() {
    // Does nothing when the joint is in no scene.
    if (state_->scene) state_->scene->RemoveJoint(this);
}

bool Joint::holding() const { return state_->constraint != nullptr; }

ENG_COMPONENT(Joint);

}  // namespace eng
