#pragma once
// A joint holds the rigid body on its object to another body, or to the world. It is made when
// both bodies are in the physics world and the joint is enabled on an active object, from the
// bodies' poses at that moment, and goes as soon as either body leaves the world (its object
// hidden, the body disabled or destroyed): hiding one link of a chain lets everything below fall.
//
//   Point  the anchor point of both bodies stays together; they turn freely about it (a rope link)
//   Hinge  the same, turning only about `axis`
//   Fixed  the two bodies keep their relative pose (welded)
#include <memory>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace eng {

class Rigidbody;
namespace detail {
struct JointState;
class PhysicsScene;
}  // namespace detail

ENG_ENUM(JointKind, Point, Hinge, Fixed)

class Joint final : public Component {
public:
    Joint();
    ~Joint() override;

    JointKind kind = JointKind::Point;
    // The other body; none holds this one to the world. A reference, not a pointer: the other
    // body may be destroyed while this joint lives on, and the joint then lets go.
    Ref<Rigidbody> connectedBody;
    // Where the bodies are held together, in this object's local space.
    Vec3 anchor;
    // The hinge's turning axis, in this object's local space.
    Vec3 axis{1, 0, 0};

    void Describe(Describer& d);
    void OnEnable() override;
    void OnDisable() override;

    // The joint holds its bodies now (it has been made and neither body has left the world).
    bool holding() const;

private:
    friend class detail::PhysicsScene;
    std::unique_ptr<detail::JointState> state_;
};

}  // namespace eng
