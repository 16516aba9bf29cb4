// Trigger enter/stay/exit and collision enter: counts, receivers, tags, and what hiding and destroying
// an object inside a trigger reports.
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::EventRecorder;
using physics_test::PhysicsFixture;

namespace {

// Adds a mover and a search through recorded events. EventRecorder entries read as kind, colon and
// the other object's name, such as "enter:Volume".
class PhysicsEventsTest : public PhysicsFixture {
protected:
    /// A weightless box sliding along +X at `speed` from x = -6.
    GameObject* slider(const std::string& name, float speed, bool kinematic = false) {
        GameObject* o = box(name, {-6.0f, 0.0f, 0.0f});
        auto* rb = o->getComponent<Rigidbody>();
        rb->useGravity = false;
        // A kinematic slider is given no velocity and ignores `speed`; the test has to move it
        // itself with movePosition.
        if (kinematic) {
            rb->setKinematic(true);
        } else {
            rb->setVelocity({speed, 0.0f, 0.0f});
        }
        return o;
    }

    /// Index of the first event equal to `e`, or -1.
    static int indexOf(const EventRecorder& r, const std::string& e) {
        for (size_t i = 0; i < r.events.size(); ++i) {
            if (r.events[i] == e) {
                return static_cast<int>(i);
            }
        }
        // -1 sorts before every real index, so an order check made with this value also needs a
        // count check to prove that the earlier event happened.
        return -1;
    }
};

// Runs the same crossing with a dynamic and with a kinematic body, since both have to report the
// same events to a static trigger.
TEST_F(PhysicsEventsTest, PassingThroughAVolumeEntersOnceStaysWhileInsideAndLeavesOnce) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        GameObject* volume = triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        auto* volumeLog = volume->addComponent<EventRecorder>();
        GameObject* crate = slider("Crate", 6.0f, kinematic);
        auto* crateLog = crate->addComponent<EventRecorder>();
        auto* rb = crate->getComponent<Rigidbody>();

        int stepsOverlapping = 0;
        for (int i = 0; i < 120; ++i) {
            if (kinematic) {
                // 0.1 m a step is the pace of 6 m/s at 60 steps a second, so both rounds cross the
                // volume alike.
                rb->movePosition({-6.0f + 0.1f * float(i + 1), 0.0f, 0.0f});
            }
            tw.step(1);
            const float x = crate->transform().position().x;
            // The volume reaches 1 m from the origin and the crate half a metre from its centre,
            // so they overlap while the centre is within 1.5 m. At 0.1 m a step that is about 29
            // steps, which makes about 28 stays.
            stepsOverlapping += (x > -1.5f && x < 1.5f) ? 1 : 0;
        }
        ASSERT_GT(crate->transform().position().x, 4.0f);
        for (EventRecorder* r : {crateLog, volumeLog}) {
            // Each side records the name of the other, so the crate's log speaks of "Volume" and
            // the volume's of "Crate".
            const std::string other = r == crateLog ? "Volume" : "Crate";
            EXPECT_EQ(r->count("enter:" + other), 1);
            EXPECT_EQ(r->count("exit:" + other), 1);
            // Stay every step inside but the first; contacts lag the pose by at most a step.
            EXPECT_NEAR(r->count("stay:" + other), stepsOverlapping - 1, 2);
            EXPECT_LT(indexOf(*r, "enter:" + other), indexOf(*r, "stay:" + other));
            EXPECT_EQ(r->events.back(), "exit:" + other);
        }
        // The second round builds objects with the same names, so the first pair has to be gone
        // before it starts.
        world().destroy(volume);
        world().destroy(crate);
        tw.step(1);
    }
}

TEST_F(PhysicsEventsTest, EventsReachTheColliderObjectAndItsBodyObject) {
    triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    GameObject* car = nullptr;
    GameObject* bumper = nullptr;
    tw.build([&] {
        car = tw.make("Car");
        car->transform().setPosition({-6.0f, 0.0f, 0.0f});
        auto* rb = car->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({6.0f, 0.0f, 0.0f});
        bumper = tw.make("Bumper", car);
        bumper->addComponent<BoxCollider>();
    });
    // The car has no collider of its own, so whatever it hears comes through the bumper's
    // collider. Both recorders are in place before the first step and miss nothing.
    auto* carLog = car->addComponent<EventRecorder>();
    auto* bumperLog = bumper->addComponent<EventRecorder>();
    tw.step(120);
    EXPECT_EQ(carLog->count("enter:Volume"), 1);
    EXPECT_EQ(bumperLog->count("enter:Volume"), 1);
    EXPECT_EQ(carLog->count("exit:Volume"), 1);
    EXPECT_EQ(bumperLog->count("exit:Volume"), 1);
}

TEST_F(PhysicsEventsTest, DestroyingOrHidingSomethingInsideReportsItsExit) {
    GameObject* volume = triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    auto* volumeLog = volume->addComponent<EventRecorder>();
    GameObject* coin = tw.make("Coin");
    coin->addComponent<SphereCollider>()->setRadius(0.5f);
    GameObject* car = box("Car", {0.0f, 0.0f, 0.0f});
    car->getComponent<Rigidbody>()->useGravity = false;
    auto* carLog = car->addComponent<EventRecorder>();
    tw.step(3);
    ASSERT_EQ(volumeLog->count("enter:Car"), 1);
    ASSERT_EQ(carLog->count("enter:Volume"), 1);
    // A static coin never meets a static volume.
    EXPECT_EQ(volumeLog->count("enter:Coin"), 0);

    // Hidden: the exit comes with the next step, and showing it again enters anew.
    car->setActive(false);
    // The recorder counts add up over the whole test, so showing the car again brings the enters
    // to 2 in total.
    tw.step(2);
    EXPECT_EQ(volumeLog->count("exit:Car"), 1);
    EXPECT_EQ(carLog->count("exit:Volume"), 0); // a hidden object hears nothing
    car->setActive(true);
    tw.step(2);
    EXPECT_EQ(volumeLog->count("enter:Car"), 2);
    EXPECT_EQ(carLog->count("enter:Volume"), 2);

    // Destroyed: the exit comes at once, at the end of the frame that destroys it.
    world().destroy(car);
    // Clearing after the destroy call and before the frame proves when the exit comes: had destroy
    // reported it on the spot, it would be wiped here and the next check would fail. `carLog`
    // belongs to the destroyed car and must not be used from here on.
    volumeLog->events.clear();
    World::current()->frame(0); // a frame with no fixed step: only the end of frame runs
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"exit:Car"}));
    // Further steps must not report the same exit a second time.
    tw.step(3);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"exit:Car"}));
}

TEST_F(PhysicsEventsTest, DestroyingTheVolumeReleasesWhatIsInside) {
    GameObject* volume = triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    GameObject* car = box("Car", {0.0f, 0.0f, 0.0f});
    car->getComponent<Rigidbody>()->useGravity = false;
    auto* carLog = car->addComponent<EventRecorder>();
    tw.step(3);
    // Only the collider is destroyed. Its object lives on, and the car still has to hear an exit
    // that carries the name "Volume".
    world().destroy(volume->getComponent<BoxCollider>());
    tw.step(1);
    EXPECT_EQ(carLog->count("exit:Volume"), 1);
    tw.step(3);
    EXPECT_EQ(carLog->count("exit:Volume"), 1);
}

TEST_F(PhysicsEventsTest, ATriggerCarriedByABodyMeetsStaticProps) {
    GameObject* bottle = tw.make("Bottle");
    bottle->setTag("Bottle");
    bottle->transform().setPosition({0.0f, 0.0f, 0.0f});
    bottle->addComponent<BoxCollider>()->setSize({0.3f, 0.8f, 0.3f});
    GameObject* car = nullptr;
    tw.build([&] {
        car = tw.make("Car");
        car->transform().setPosition({-6.0f, 3.0f, 0.0f}); // the body passes well above the bottle
        auto* rb = car->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({6.0f, 0.0f, 0.0f});
        car->addComponent<BoxCollider>();
        GameObject* sensor = tw.make("Sensor", car);
        // Three metres below the car puts the sensor at y = 0, level with the bottle. Two static
        // objects would never report each other, as the coin and volume above show; here the car's
        // body carries the trigger, so it meets the static bottle.
        sensor->transform().setLocalPosition({0.0f, -3.0f, 0.0f});
        auto* s = sensor->addComponent<BoxCollider>();
        s->setSize({1.0f, 1.0f, 1.0f});
        s->isTrigger = true;
    });
    auto* carLog = car->addComponent<EventRecorder>();
    // The loose-bottle handler, inside the event itself.
    carLog->onEnter = [&](Collider& other) {
        // The new hull can enter the sensor as a contact of its own and call this handler again.
        // The Rigidbody check keeps a second body and a second hull from being added.
        if (other.gameObject().compareTag("Bottle") && !other.gameObject().getComponent<Rigidbody>()) {
            GameObject& b = other.gameObject();
            b.addComponent<Rigidbody>();
            b.addComponent<MeshCollider>()->setConvex(true);
            // This disables the very collider whose enter event is being delivered, so the
            // delivery has to cope with colliders changing under it.
            b.getComponent<BoxCollider>()->setEnabled(false);
        }
    };
    tw.step(120);
    // The box leaves and the loose hull that replaces it is a new contact of its own.
    EXPECT_GE(carLog->count("enter:Bottle"), 1);
    // The number of enters depends on whether the hull still touches the sensor before it drops
    // away, so the test asks for matching pairs and not for a fixed count.
    EXPECT_EQ(carLog->count("exit:Bottle"), carLog->count("enter:Bottle"));
    EXPECT_NE(bottle->getComponent<Rigidbody>(), nullptr);
    EXPECT_LT(bottle->transform().position().y, -1.0f); // loose now, and falling (no ground here)
}

TEST_F(PhysicsEventsTest, ALandingReportsOneCollisionWithTheOthersTagAndImpact) {
    GameObject* g = ground("Ground");
    g->setTag("Road");
    auto* groundLog = g->addComponent<EventRecorder>();
    GameObject* crate = box("Crate", {0.0f, 2.5f, 0.0f}, 5.0f);
    crate->setTag("Player");
    auto* crateLog = crate->addComponent<EventRecorder>();
    tw.step(180); // lands after about 0.6 s and then rests
    // The whole list is compared, so resting on the ground for the remaining steps must add
    // neither another hit nor a stay.
    EXPECT_EQ(crateLog->events, (std::vector<std::string>{"hit:Ground"}));
    EXPECT_EQ(crateLog->lastCollisionTag, "Road");
    EXPECT_EQ(crateLog->lastCollision.gameObject, g);
    // The ground's velocity minus the crate's: the crate fell about 2 m, so about +6.3 m/s upwards.
    EXPECT_NEAR(crateLog->lastCollision.relativeVelocity.y, 6.3f, 0.5f);
    // The normal points from the other object towards the one that hears the event: up for the
    // crate, down for the ground.
    EXPECT_NEAR(crateLog->lastCollision.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"hit:Crate"}));
    EXPECT_EQ(groundLog->lastCollisionTag, "Player");
    // Velocity is the other's minus one's own, so the ground sees the same impact with the
    // opposite sign.
    EXPECT_NEAR(groundLog->lastCollision.relativeVelocity.y, -6.3f, 0.5f);
    EXPECT_NEAR(groundLog->lastCollision.normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsEventsTest, TwoBodiesThatMeetEachHearTheOtherOnce) {
    GameObject* a = box("A", {-3.0f, 0.0f, 0.0f});
    GameObject* b = box("B", {3.0f, 0.0f, 0.0f});
    for (GameObject* o : {a, b}) {
        o->getComponent<Rigidbody>()->useGravity = false;
    }
    a->getComponent<Rigidbody>()->setVelocity({4.0f, 0.0f, 0.0f});
    b->getComponent<Rigidbody>()->setVelocity({-4.0f, 0.0f, 0.0f});
    auto* aLog = a->addComponent<EventRecorder>();
    auto* bLog = b->addComponent<EventRecorder>();
    // The facing sides start 5 m apart and close at 8 m/s, so they meet after about 0.6 s, within
    // these steps if there are 60 a second.
    tw.step(60);
    EXPECT_EQ(aLog->events, (std::vector<std::string>{"hit:B"}));
    EXPECT_EQ(bLog->events, (std::vector<std::string>{"hit:A"}));
    // B's velocity minus A's is -4 - 4 = -8. That is the speed before the impact; once the contact
    // is solved the two no longer approach each other.
    EXPECT_NEAR(aLog->lastCollision.relativeVelocity.x, -8.0f, 0.2f);
}

TEST_F(PhysicsEventsTest, AHandlerHidingItsPartnerIsSafe) {
    GameObject* volume = triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto* volumeLog = volume->addComponent<EventRecorder>();
    GameObject* coin = slider("Coin", 6.0f);
    // The coin is hidden while its own enter event is being delivered. It is not destroyed, so it
    // can still be asked for its state at the end.
    volumeLog->onEnter = [](Collider& other) { other.gameObject().setActive(false); };
    tw.step(120);
    // No stay may come between the two, because the coin has left by the next step, yet the volume
    // still hears the exit.
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Coin", "exit:Coin"}));
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(PhysicsEventsTest, EventsOfOneStepComeInTheOrderTheCollidersWereMade) {
    GameObject* volume = triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 2.0f});
    auto* log = volume->addComponent<EventRecorder>();
    // Made A, B, C; placed C, A, B from left to right: all enter in the same step.
    for (const auto& [name, x] : {std::pair{"A", 0.0f}, std::pair{"B", 3.0f}, std::pair{"C", -3.0f}}) {
        // The boxes stand 3 m apart in x, so they do not touch each other. They share the same z
        // and speed and reach the volume together, when their centres pass z = -1.5.
        GameObject* o = box(name, {x, 0.0f, -3.0f});
        auto* rb = o->getComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({0.0f, 0.0f, 3.0f});
    }
    tw.step(150);
    std::vector<std::string> entersAndExits;
    for (const auto& e : log->events) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix "stay:".
        if (e.rfind("stay:", 0) != 0) {
            entersAndExits.push_back(e);
        }
    }
    // Has to stop the test on failure, because the next check steps three entries into the list.
    ASSERT_EQ(entersAndExits.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(entersAndExits.begin(), entersAndExits.begin() + 3),
              (std::vector<std::string>{"enter:A", "enter:B", "enter:C"}));
    // A bare "exit:" counts the exits of all three boxes, whatever the name after it.
    EXPECT_EQ(log->count("exit:"), 3);
}

TEST_F(PhysicsEventsTest, EventsStopAtTimeScaleZero) {
    triggerBox("Volume", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    GameObject* crate = slider("Crate", 6.0f);
    auto* log = crate->addComponent<EventRecorder>();
    // At 60 steps a second this brings the crate to x = -1, inside the volume, which it enters at
    // -1.5 and leaves at 1.5.
    tw.step(50);
    ASSERT_EQ(log->count("enter:Volume"), 1);
    world().setTimeScale(0.0f);
    const auto before = log->events.size();
    const Vec3 at = crate->transform().position();
    // At normal speed these steps would carry the crate 3 m on and out of the volume. At scale
    // zero not even a stay may be added, and the position has to be exactly the same.
    tw.step(30);
    EXPECT_EQ(log->events.size(), before);
    EXPECT_EQ(crate->transform().position(), at);
    world().setTimeScale(1.0f);
    // Time runs again and the crate goes on with the velocity it had, so the exit that was held
    // back comes now, and once.
    tw.step(60);
    EXPECT_EQ(log->count("exit:Volume"), 1);
}

} // namespace
