#pragma once
// Which collider pairs touch from one physics step to the next, and the trigger and collision
// events that follow. Internal to engine/physics.
#include "engine/core/Collider.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine {

class PhysicsCollider;
class PhysicsRegistry;
class World;
struct ColliderRec;

/// Turns each step's touching points into events. A pair is two colliders named by their ids
/// (lower first). Each step the points are reduced to the deepest of each pair and diffed against
/// the pairs kept from the last step:
///  - a pair with a trigger enters once its shapes overlap (distance <= 0) and stays while they
///    come within kKeepTouching; it exits when it is no longer reported, drifts farther apart, or
///    is rebuilt as solid;
///  - a solid pair collides (enter only) once its shapes come within kSolidTouch and one side
///    moves dynamically (a kinematic body reports only what it shoves); it is kept, without
///    further events, on the same terms as a trigger pair.
/// Events go out through World::deliverTrigger and World::sendCollision: exits, then enters, then
/// stays, then collisions, each in pair order; every delivery first checks both colliders still
/// exist, since a handler may destroy or hide anything.
class ContactTracker {
public:
    /// A solid pair touches once its closest points are this near (metres); a trigger once they overlap.
    static constexpr float kSolidTouch = 0.01f;
    /// A pair that touched keeps touching while Bullet keeps its contact points this close.
    static constexpr float kKeepTouching = 0.02f;

    /// Notes every touching point in Bullet's manifolds after a step (colliders are named through
    /// `registry`; points naming no collider, or one collider twice, are skipped).
    void collect(btCollisionDispatcher& dispatcher, const PhysicsRegistry& registry);
    /// Notes one touching point between two registered colliders, as Bullet reports it: the
    /// point on b's surface, `distance` negative when they overlap, `normalOnB` pointing from b
    /// towards a.
    void addContact(ColliderRec& a, ColliderRec& b, float distance, const btVector3& pointOnB,
                    const btVector3& normalOnB);
    /// Diffs the points noted since the last call against the pairs kept from it (see above) and
    /// delivers the events to `world`. The noted points are used up; records of colliders that
    /// handlers remove are not read again.
    void deliver(World& world);
    /// A collider about to be destroyed: its trigger partners hear their exits now, while it still
    /// exists to be named, and every pair with it is forgotten.
    void flushExitsFor(World& world, const PhysicsCollider& gone);

private:
    /// One touching point of this step.
    struct Contact {
        uint64_t idLo = 0;
        uint64_t idHi = 0;
        ColliderRec* lo = nullptr;
        ColliderRec* hi = nullptr;
        float distance = 0.0f;
        btVector3 point{0, 0, 0};
        btVector3 normalHiToLo{0, 1, 0};
    };
    /// A pair kept from the last step.
    struct PairState {
        uint64_t idLo = 0;
        uint64_t idHi = 0;
        Ref<Collider> lo;
        Ref<Collider> hi;
        bool trigger = false;
    };

    std::vector<Contact> m_contacts; ///< points noted since the last deliver
    std::vector<PairState> m_pairs;  ///< touching pairs of the last step, sorted
    std::vector<PairState> m_nextPairs;
};

} // namespace engine
