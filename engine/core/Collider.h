#pragma once
// The collider base the physics layer builds its shapes on, and what a collision event carries.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// A collision volume on an object. The physics layer derives the shapes (box, sphere, ...) from it;
/// the core only needs to know whether it is a trigger and whose rigid body carries it, so trigger
/// and collision events can be delivered (also by the scripted driver) without the physics layer.
class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)

    /// A trigger reports enter/stay/leave and never pushes anything.
    bool isTrigger = false;

    /// The object of the rigid body this collider moves with: its own object or a parent's. Null
    /// for a static collider. Set by the physics layer.
    GameObject* attachedBody() const { return m_attachedBody; }
    void setAttachedBody(GameObject* body) { m_attachedBody = body; }

private:
    GameObject* m_attachedBody = nullptr;
};

/// One collision as the receiving side sees it.
struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    GameObject* gameObject = nullptr; ///< the other collider's object (its body's object when it has one)
    Vec3 relativeVelocity{0.0f};      ///< other's velocity minus ours at the first contact, m/s
    Vec3 point{0.0f};                 ///< a world contact point
    Vec3 normal{0.0f, 1.0f, 0.0f};    ///< contact normal, pointing from the other towards us
};

/// Which trigger event to deliver.
enum class TriggerPhase { Enter, Stay, Exit };

} // namespace engine
