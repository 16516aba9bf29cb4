// The contact tracker alone: touching points are fed by hand instead of by a Bullet step, so
// distances at the thresholds, a pair switching kind, the order of one step's events and what a
// collision reports can be set exactly.
#include "engine/physics/ContactTracker.h"
#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsRecords.h"

#include <cmath>
#include <deque>
#include <limits>

using namespace engine;

namespace {

/// Appends "<own object> <enter|stay|exit|hit> <other object>" to a log shared by the whole test.
class Heard : public Component {
public:
    std::vector<std::string>* log = nullptr;
    Collision lastCollision;

    void onTriggerEnter(Collider& other) override { put("enter", other); }
    void onTriggerStay(Collider& other) override { put("stay", other); }
    void onTriggerExit(Collider& other) override { put("exit", other); }
    void onCollisionEnter(const Collision& c) override {
        put("hit", *c.collider);
        lastCollision = c;
    }

private:
    void put(const char* what, const Collider& other) {
        log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

/// What carries a collider.
enum class Carrier { Static, Dynamic, Kinematic };

/// A step in which the pair is not reported at all.
constexpr float kGone = std::numeric_limits<float>::infinity();

class ContactTrackerTest : public ::testing::Test {
protected:
    /// A box collider on a new object `name` and its record; made in call order, so in id order.
    ColliderRec& collider(const std::string& name, Carrier carrier, bool trigger = false) {
        GameObject* o = tw.make(name);
        auto* box = o->addComponent<BoxCollider>();
        o->addComponent<Heard>()->log = &log;
        ColliderRec& rec = records.emplace_back();
        rec.collider = box;
        rec.id = box->id();
        rec.trigger = trigger;
        if (carrier != Carrier::Static) {
            BodyRec& body = bodies.emplace_back();
            body.appliedKinematic = carrier == Carrier::Kinematic;
            rec.body = &body;
        }
        return rec;
    }

    /// One step: the given points (a, b, distance), then delivery.
    void step(std::initializer_list<std::tuple<ColliderRec*, ColliderRec*, float>> points) {
        for (const auto& [a, b, distance] : points) {
            tracker.addContact(*a, *b, distance, btVector3(0, 0, 0), btVector3(0, 1, 0));
        }
        tracker.deliver(tw.world());
    }

    testing_support::TestWorld tw;
    ContactTracker tracker;
    std::deque<BodyRec> bodies;
    std::deque<ColliderRec> records;
    std::vector<std::string> log;
};

TEST_F(ContactTrackerTest, DistancesAndKindsDecideWhenAPairBeginsStaysAndEnds) {
    constexpr float kTouch = ContactTracker::kSolidTouch;
    constexpr float kKeep = ContactTracker::kKeepTouching;
    struct Point {
        float distance;
        bool trigger; ///< the second collider is a trigger this step
    };
    struct Case {
        const char* what;
        Carrier a;
        Carrier b;
        std::vector<Point> steps;
        std::vector<std::string> heardByA; ///< "<step> <event>"
    };
    const std::vector<Case> cases = {
        {"a trigger enters on overlap only, stays while within keep-touching",
         Carrier::Dynamic,
         Carrier::Static,
         {{0.005f, true}, {0.0f, true}, {kKeep - 0.001f, true}, {kKeep, true}, {-0.1f, true}},
         {"1 enter", "2 stay", "3 exit", "4 enter"}},
        {"a trigger pair no longer reported exits",
         Carrier::Kinematic,
         Carrier::Static,
         {{-0.1f, true}, {kGone, true}, {-0.1f, true}},
         {"0 enter", "1 exit", "2 enter"}},
        {"a solid pair hits once within solid-touch and is kept until it drifts past keep-touching",
         Carrier::Dynamic,
         Carrier::Static,
         {{kTouch, false}, {kKeep - 0.001f, false}, {kKeep, false}, {kTouch, false}},
         {"0 hit", "3 hit"}},
        {"a solid pair just outside solid-touch does not hit",
         Carrier::Dynamic,
         Carrier::Dynamic,
         {{kTouch + 0.0001f, false}, {kTouch + 0.0001f, false}},
         {}},
        {"a solid pair that goes and comes back hits again",
         Carrier::Dynamic,
         Carrier::Dynamic,
         {{0.0f, false}, {kGone, false}, {0.0f, false}},
         {"0 hit", "2 hit"}},
        {"a kinematic body reports what it shoves, not the static it sweeps through",
         Carrier::Kinematic,
         Carrier::Static,
         {{-0.05f, false}, {-0.05f, false}},
         {}},
        {"a kinematic body shoving a dynamic one hits",
         Carrier::Kinematic,
         Carrier::Dynamic,
         {{-0.05f, false}, {-0.05f, false}},
         {"0 hit"}},
        {"rebuilt as a trigger: the collision ends silently and the trigger enters",
         Carrier::Dynamic,
         Carrier::Static,
         {{0.0f, false}, {0.0f, true}, {0.0f, true}},
         {"0 hit", "1 enter", "2 stay"}},
        {"rebuilt as solid: the trigger exits before the collision",
         Carrier::Dynamic,
         Carrier::Static,
         {{0.0f, true}, {0.0f, false}, {0.0f, false}},
         {"0 enter", "1 exit", "1 hit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracker = ContactTracker{};
        ColliderRec& a = collider("A", c.a);
        ColliderRec& b = collider("B", c.b);
        std::vector<std::string> heardByA;
        std::vector<std::string> heardByB;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            log.clear();
            b.trigger = c.steps[i].trigger;
            if (std::isinf(c.steps[i].distance)) {
                step({});
            } else {
                step({{&a, &b, c.steps[i].distance}});
            }
            for (const std::string& e : log) {
                const std::string who = e.substr(0, 2);
                const std::string what = e.substr(2, e.rfind(' ') - 2);
                (who == "A " ? heardByA : heardByB).push_back(std::to_string(i) + " " + what);
            }
        }
        EXPECT_EQ(heardByA, c.heardByA);
        EXPECT_EQ(heardByB, c.heardByA); // both sides always hear the same
        tw.world().destroy(&a.collider->gameObject());
        tw.world().destroy(&b.collider->gameObject());
        tw.step(1);
        records.clear();
        bodies.clear();
    }
}

TEST_F(ContactTrackerTest, OneStepDeliversExitsThenEntersThenStaysThenCollisionsEachInIdOrder) {
    ColliderRec& volume = collider("T", Carrier::Static, true);
    ColliderRec& a = collider("A", Carrier::Dynamic);
    ColliderRec& b = collider("B", Carrier::Dynamic);
    ColliderRec& c = collider("C", Carrier::Dynamic);
    ColliderRec& d = collider("D", Carrier::Dynamic);
    ColliderRec& wall = collider("S", Carrier::Static);

    // Fed against id order, and with a second, shallower point for B.
    step({{&b, &volume, -0.1f}, {&volume, &a, -0.1f}, {&volume, &b, 0.5f}});
    EXPECT_EQ(log, (std::vector<std::string>{"T enter A", "A enter T", "T enter B", "B enter T"}));

    log.clear();
    step({{&wall, &d, 0.0f}, {&d, &volume, -0.1f}, {&b, &volume, -0.1f}, {&volume, &c, -0.1f}});
    EXPECT_EQ(log, (std::vector<std::string>{"T exit A", "A exit T",                           // exits
                                             "T enter C", "C enter T",                         // enters
                                             "T enter D", "D enter T", "T stay B", "B stay T", // stays
                                             "D hit S", "S hit D"}));                          // collisions
}

TEST_F(ContactTrackerTest, ACollisionReportsItsDeepestPointAndTheVelocitiesBeforeTheStep) {
    // A car moving at 2 m/s along +X and turning at 1 rad/s about +Y, its bumper meeting a wall.
    GameObject* car = tw.make("Car");
    car->addComponent<Heard>()->log = &log;
    ColliderRec& bumper = collider("Bumper", Carrier::Dynamic);
    bumper.collider->setAttachedBody(car);
    bumper.body->preVelocity = btVector3(2, 0, 0);
    bumper.body->preAngular = btVector3(0, 1, 0);
    bumper.body->preCenter = btVector3(0, 0.5f, 0);
    ColliderRec& wall = collider("Wall", Carrier::Static);
    const btVector3 deepest(1, 0.5f, 2);
    const btVector3 wallToBumper(0, 0, -1);
    // The bumper's material at the deepest point: (2,0,0) + (0,1,0) x (1,0,2) = (4,0,-1).
    const Vec3 bumperVelocity(4.0f, 0.0f, -1.0f);

    for (bool bumperFirst : {true, false}) {
        SCOPED_TRACE(bumperFirst ? "bumper as Bullet's first object" : "wall as Bullet's first object");
        tracker = ContactTracker{};
        log.clear();
        ColliderRec& first = bumperFirst ? bumper : wall;
        ColliderRec& second = bumperFirst ? wall : bumper;
        // Bullet's normal points from its second object towards its first.
        const btVector3 normal = bumperFirst ? wallToBumper : -wallToBumper;
        tracker.addContact(first, second, 0.004f, btVector3(9, 9, 9), btVector3(1, 0, 0));
        tracker.addContact(first, second, -0.03f, deepest, normal);
        tracker.addContact(first, second, 0.0f, btVector3(-9, -9, -9), btVector3(0, 1, 0));
        tracker.deliver(tw.world());

        // The bumper's object and its body's object each hear it once; the wall hears the car.
        EXPECT_EQ(log, (std::vector<std::string>{"Bumper hit Wall", "Car hit Wall", "Wall hit Bumper"}));
        for (GameObject* heard : {&bumper.collider->gameObject(), car}) {
            const Collision& got = heard->getComponent<Heard>()->lastCollision;
            EXPECT_EQ(got.collider, wall.collider);
            EXPECT_EQ(got.gameObject, &wall.collider->gameObject());
            EXPECT_EQ(got.point, Vec3(1.0f, 0.5f, 2.0f));
            EXPECT_EQ(got.normal, Vec3(0.0f, 0.0f, -1.0f));
            EXPECT_EQ(got.relativeVelocity, -bumperVelocity);
        }
        const Collision& forWall = wall.collider->gameObject().getComponent<Heard>()->lastCollision;
        EXPECT_EQ(forWall.collider, bumper.collider);
        EXPECT_EQ(forWall.gameObject, car);
        EXPECT_EQ(forWall.point, Vec3(1.0f, 0.5f, 2.0f));
        EXPECT_EQ(forWall.normal, Vec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(forWall.relativeVelocity, bumperVelocity);
    }
}

} // namespace
