/*
 * Turns Bullet's contact points into trigger and collision events by comparing each step's
 * touching pairs with those of the step before. collect adds points to m_contacts, with each pair
 * ordered by collider id; deliver then reduces them to one per pair, merges them with m_pairs and
 * sends what began, lasted or ended. m_pairs carries over to the next deliver, so collect has to
 * come first: with no contacts gathered, every remembered pair ends. flushExitsFor ends the pairs
 * of a single collider outside that cycle.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>

namespace engine {

void ContactTracker::collect(btCollisionDispatcher& dispatcher, const PhysicsRegistry& registry) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // A manifold can outlive its last contact point, so an empty one is no touch.
        if (n == 0) {
            continue;
        }
        const btCollisionObject& a = *m->getBody0();
        const btCollisionObject& b = *m->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Looked up per point, not per manifold, because one body may carry several colliders.
            ColliderRec* ca = registry.colliderAt(a, pt.m_index0);
            ColliderRec* cb = registry.colliderAt(b, pt.m_index1);
            if (ca == nullptr || cb == nullptr || ca == cb) {
                continue;
            }
            addContact(*ca, *cb, pt.getDistance(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB);
        }
    }
}

void ContactTracker::addContact(ColliderRec& a, ColliderRec& b, float distance, const btVector3& pointOnB,
                                const btVector3& normalOnB) {
    Contact c;
    // Ordering by id gives a pair the same key whichever body Bullet lists first.
    const bool aFirst = a.collider->id() < b.collider->id();
    c.lo = aFirst ? &a : &b;
    c.hi = aFirst ? &b : &a;
    c.idLo = c.lo->id;
    c.idHi = c.hi->id;
    c.distance = distance;
    c.point = pointOnB;
    // Bullet's normal points from B towards A. With A as lo that is already hi to lo; otherwise it
    // is flipped.
    c.normalHiToLo = aFirst ? normalOnB : -normalOnB;
    m_contacts.push_back(c);
}

namespace {

enum class EventKind { Exit, Enter, Stay, Collision };

// An event waiting to be sent. It holds Refs, not pointers, because earlier handlers may destroy
// either collider. Trigger events leave the point, normal and velocities at their defaults.
struct PendingEvent {
    EventKind kind;
    Ref<Collider> lo;
    Ref<Collider> hi;
    Vec3 point{0.0f};
    Vec3 normalHiToLo{0.0f, 1.0f, 0.0f};
    Vec3 velocityLo{0.0f};
    Vec3 velocityHi{0.0f};
};

// Velocity of the body's material at the contact point: linear plus angular cross offset from the
// centre. Spin (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0). A collider without a body counts as
// still.
Vec3 preContactVelocity(const ColliderRec& c, const btVector3& point) {
    if (c.body == nullptr) {
        return Vec3(0.0f);
    }
    const BodyRec& b = *c.body;
    return toGlm(b.preVelocity + b.preAngular.cross(point - b.preCenter));
}

bool movesDynamically(const ColliderRec& c) {
    return c.body && !c.body->appliedKinematic;
}

// Tells the collider's own object, then its body's object if that is a different one, so a
// collider on the body itself is told once.
void deliverCollision(World& world, Collider& self, const Collision& collision) {
    GameObject& own = self.gameObject();
    world.sendCollision(own, collision);
    GameObject* body = self.attachedBody();
    if (body && body != &own) {
        world.sendCollision(*body, collision);
    }
}

} // namespace

void ContactTracker::deliver(World& world) {
    // Sorting by pair and then distance puts the smallest distance first, which is the one
    // std::unique keeps: of 0.01 and -0.02, the -0.02 stays. The merge below needs the same order.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        if (x.idLo != y.idLo) {
            return x.idLo < y.idLo;
        }
        if (x.idHi != y.idHi) {
            return x.idHi < y.idHi;
        }
        return x.distance < y.distance;
    });
    // Keep the deepest point of each pair.
    auto last = std::unique(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return x.idLo == y.idLo && x.idHi == y.idHi;
    });
    m_contacts.erase(last, m_contacts.end());

    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;
    std::vector<PendingEvent> stays;
    std::vector<PendingEvent> collisions;
    m_nextPairs.clear();

    auto keep = [&](const Contact& c, bool trigger) {
        m_nextPairs.push_back({c.idLo, c.idHi, c.lo->collider, c.hi->collider, trigger});
    };
    // Starts a pair. One that fails its distance or movement test is not kept, so it is tried
    // afresh on the next step. A trigger needs real overlap, distance 0 or less.
    auto begin = [&](const Contact& c) {
        const bool trigger = c.lo->trigger || c.hi->trigger;
        if (trigger) {
            if (c.distance <= 0.0f) {
                enters.push_back({EventKind::Enter, c.lo->collider, c.hi->collider});
                keep(c, true);
            }
            return;
        }
        // A collision needs something that is pushed: a kinematic body only reports what it shoves.
        if (c.distance <= kSolidTouch && (movesDynamically(*c.lo) || movesDynamically(*c.hi))) {
            PendingEvent e{EventKind::Collision, c.lo->collider, c.hi->collider};
            e.point = toGlm(c.point);
            e.normalHiToLo = toGlm(c.normalHiToLo);
            e.velocityLo = preContactVelocity(*c.lo, c.point);
            e.velocityHi = preContactVelocity(*c.hi, c.point);
            collisions.push_back(std::move(e));
            // Remembered although solid pairs get no stay or exit event: without it, a resting
            // contact would report a new collision every step.
            keep(c, false);
        }
    };
    auto end = [&](const PairState& p) {
        if (p.trigger) {
            exits.push_back({EventKind::Exit, p.lo, p.hi});
        }
    };

    // Both lists are sorted by (idLo, idHi): walk them together.
    size_t i = 0;
    size_t j = 0;
    // Pairs (1,2), (3,4) against contacts (1,2), (2,5): (1,2) is in both and may go on, (2,5)
    // begins, and (3,4) ends once the contacts run out.
    while (i < m_pairs.size() || j < m_contacts.size()) {
        if (j == m_contacts.size() ||
            (i < m_pairs.size() &&
             std::tie(m_pairs[i].idLo, m_pairs[i].idHi) < std::tie(m_contacts[j].idLo, m_contacts[j].idHi))) {
            end(m_pairs[i++]);
        } else if (i == m_pairs.size() || std::tie(m_contacts[j].idLo, m_contacts[j].idHi) <
                                              std::tie(m_pairs[i].idLo, m_pairs[i].idHi)) {
            begin(m_contacts[j++]);
        } else {
            const PairState& p = m_pairs[i++];
            const Contact& c = m_contacts[j++];
            const bool trigger = c.lo->trigger || c.hi->trigger;
            if (trigger != p.trigger) {
                // Rebuilt as the other kind: the old contact ends and a new one may begin.
                end(p);
                begin(c);
            } else if (c.distance < kKeepTouching) {
                if (trigger) {
                    stays.push_back({EventKind::Stay, c.lo->collider, c.hi->collider});
                }
                keep(c, trigger);
            } else {
                end(p);
            }
        }
    }
    // State is settled before any handler runs. m_nextPairs was filled in key order, so m_pairs
    // stays sorted, and the contacts with their raw record pointers are gone by then.
    m_pairs.swap(m_nextPairs);
    m_contacts.clear();

    // Handlers may change anything (even hide or destroy the partner): every delivery rechecks.
    for (auto* list : {&exits, &enters, &stays}) {
        for (const PendingEvent& e : *list) {
            const TriggerPhase phase = e.kind == EventKind::Exit    ? TriggerPhase::Exit
                                       : e.kind == EventKind::Enter ? TriggerPhase::Enter
                                                                    : TriggerPhase::Stay;
            // Both Refs are tested again for each side, since the first delivery may have
            // destroyed either collider.
            if (Collider* lo = e.lo.get(); lo && e.hi) {
                world.deliverTrigger(*lo, *e.hi.get(), phase);
            }
            if (Collider* hi = e.hi.get(); hi && e.lo) {
                world.deliverTrigger(*hi, *e.lo.get(), phase);
            }
        }
    }
    for (const PendingEvent& e : collisions) {
        Collider* lo = e.lo.get();
        Collider* hi = e.hi.get();
        if (lo == nullptr || hi == nullptr) {
            continue;
        }
        // What one side of the pair is told: the other collider, its body's object, and velocity
        // and normal as seen from the side told.
        const auto seenBy = [&e](Collider& other, const Vec3& relativeVelocity, const Vec3& normal) {
            Collision c;
            c.collider = &other;
            c.gameObject = other.attachedBody() ? other.attachedBody() : &other.gameObject();
            c.relativeVelocity = relativeVelocity;
            c.point = e.point;
            c.normal = normal;
            return c;
        };
        // Each side gets the other's velocity minus its own and a normal pointing towards itself.
        // With lo moving at 3 along x and hi still, lo is told -3 and hi 3.
        deliverCollision(world, *lo, seenBy(*hi, e.velocityHi - e.velocityLo, e.normalHiToLo));
        // The first side's hooks may have destroyed either collider.
        lo = e.lo.get();
        hi = e.hi.get();
        if (lo == nullptr || hi == nullptr) {
            continue;
        }
        deliverCollision(world, *hi, seenBy(*lo, e.velocityLo - e.velocityHi, -e.normalHiToLo));
    }
}

// Ends every pair that includes this collider, sending exits for trigger pairs and dropping solid
// ones silently. Both Refs must still resolve for an exit to be sent, so call it while the
// collider is still alive.
void ContactTracker::flushExitsFor(World& world, const PhysicsCollider& gone) {
    const uint64_t id = gone.id();
    std::vector<PairState> ended;
    // Pairs leave m_pairs before any exit is sent: deliver cannot end them a second time, and
    // handlers that change the list do not disturb the loop below.
    std::erase_if(m_pairs, [&](const PairState& p) {
        if (p.idLo != id && p.idHi != id) {
            return false;
        }
        if (p.trigger) {
            ended.push_back(p);
        }
        return true;
    });
    for (const PairState& p : ended) {
        if (Collider* lo = p.lo.get(); lo && p.hi) {
            world.deliverTrigger(*lo, *p.hi.get(), TriggerPhase::Exit);
        }
        if (Collider* hi = p.hi.get(); hi && p.lo) {
            world.deliverTrigger(*hi, *p.lo.get(), TriggerPhase::Exit);
        }
    }
}

} // namespace engine
