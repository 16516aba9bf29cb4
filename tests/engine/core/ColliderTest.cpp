// Trigger and collision delivery: to every running component on the collider's object and on its
// rigid body's object, never to disabled components or hidden or departing objects.
#include "engine/core/Collider.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using testing_support::TestWorld;

/// Notes each event as "phase other-object".
class Listener : public Component {
public:
    std::vector<std::string> heard;
    void onTriggerEnter(Collider& other) override { heard.push_back("enter " + other.gameObject().name()); }
    void onTriggerStay(Collider& other) override { heard.push_back("stay " + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { heard.push_back("exit " + other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override {
        // A Collision may carry no object; "?" then stands in for the name instead of a null
        // pointer being followed.
        heard.push_back("hit " + (c.gameObject ? c.gameObject->name() : std::string("?")));
    }
};

using Heard = std::vector<std::string>;

TEST(ColliderTest, TriggersReachTheColliderAndItsBody) {
    TestWorld tw;
    GameObject* car = tw.make("car");
    GameObject* bumper = tw.make("bumper", car);
    auto* bumperCollider = bumper->addComponent<Collider>();
    // The collider sits on the bumper but belongs to the car's body, so two different objects have
    // to hear its events.
    bumperCollider->setAttachedBody(car);
    auto* onBumper = bumper->addComponent<Listener>();
    auto* onCar = car->addComponent<Listener>();
    GameObject* gate = tw.make("gate");
    auto* gateCollider = gate->addComponent<Collider>();
    gateCollider->isTrigger = true;

    for (TriggerPhase phase : {TriggerPhase::Enter, TriggerPhase::Stay, TriggerPhase::Exit}) {
        // The first collider is the side being told and the second is what listeners receive as
        // `other`. One call informs one side only, so the gate's side needs a call of its own,
        // made further down.
        tw->deliverTrigger(*bumperCollider, *gateCollider, phase);
    }
    EXPECT_EQ(onBumper->heard, (Heard{"enter gate", "stay gate", "exit gate"}));
    EXPECT_EQ(onCar->heard, (Heard{"enter gate", "stay gate", "exit gate"}));

    // A collider on the body's own object hears each event once.
    auto* carCollider = car->addComponent<Collider>();
    carCollider->setAttachedBody(car);
    // Drops the three events from the loop, so a second delivery to the same car would show as an
    // extra entry.
    onCar->heard.clear();
    tw->deliverTrigger(*carCollider, *gateCollider, TriggerPhase::Enter);
    EXPECT_EQ(onCar->heard, Heard{"enter gate"});

    // A static collider has no body: only its own object hears.
    auto* onGate = gate->addComponent<Listener>();
    onBumper->heard.clear();
    tw->deliverTrigger(*gateCollider, *bumperCollider, TriggerPhase::Enter);
    // The name heard is that of the object holding the other collider, the bumper, and not that of
    // its body, the car.
    EXPECT_EQ(onGate->heard, Heard{"enter bumper"});
    EXPECT_TRUE(onBumper->heard.empty());
}

TEST(ColliderTest, OnlyRunningComponentsOnShownObjectsHear) {
    TestWorld tw;
    GameObject* car = tw.make("car");
    auto* self = car->addComponent<Collider>();
    auto* a = car->addComponent<Listener>();
    auto* b = car->addComponent<Listener>();
    GameObject* wall = tw.make("wall");
    auto* other = wall->addComponent<Collider>();
    // Filled in by hand, since no physics runs here. The Listener reads only gameObject from it.
    Collision hit;
    hit.collider = other;
    hit.gameObject = wall;

    b->setEnabled(false);
    // sendTrigger() is given the receiving object directly, while deliverTrigger() starts from a
    // collider and finds the objects to tell.
    tw->sendTrigger(*car, *other, TriggerPhase::Enter);
    tw->sendCollision(*car, hit);
    EXPECT_EQ(a->heard, (Heard{"enter wall", "hit wall"}));
    EXPECT_TRUE(b->heard.empty());

    car->setActive(false);
    tw->deliverTrigger(*self, *other, TriggerPhase::Stay);
    tw->sendCollision(*car, hit);
    // Still the two entries from before: neither the trigger nor the collision got through to the
    // hidden car.
    EXPECT_EQ(a->heard.size(), 2u);

    // Shown again first, so that only the pending destruction can explain the silence that
    // follows.
    car->setActive(true);
    // No step runs after this, and the lines below rely on that: they still use car and read the
    // list kept in its component.
    tw->destroy(car);
    tw->sendCollision(*car, hit);
    EXPECT_EQ(a->heard.size(), 2u) << "an object on its way out hears nothing";
}

TEST(ColliderTest, AListenerMayChangeTheObjectWhileHearing) {
    TestWorld tw;
    GameObject* car = tw.make("car");
    auto* self = car->addComponent<Collider>();
    GameObject* coin = tw.make("coin");
    auto* other = coin->addComponent<Collider>();
    struct Picker : Listener {
        void onTriggerEnter(Collider& o) override {
            // Written down before the object is hidden, so the picker's own event is on record
            // whatever happens next.
            Listener::onTriggerEnter(o);
            // Adding a component and hiding the object while the event is being delivered.
            gameObject().addComponent<Listener>();
            // Whether a component may hear has to be checked again at its own turn. A check made
            // once before the loop would still let `after` hear the coin.
            gameObject().setActive(false);
        }
    };
    auto* picker = car->addComponent<Picker>();
    // Added after the picker so that its turn comes later; the other way round it would hear the
    // event before the car is hidden.
    auto* after = car->addComponent<Listener>();
    tw->deliverTrigger(*self, *other, TriggerPhase::Enter);
    EXPECT_EQ(picker->heard, Heard{"enter coin"});
    EXPECT_TRUE(after->heard.empty()) << "hidden before its turn";
    // The picker counts as a Listener through its base class: picker, `after` and the one added
    // during delivery make three.
    EXPECT_EQ(car->getComponents<Listener>().size(), 3u);
    EXPECT_EQ(Collider::staticType().name(), "Collider");
    // The field has to be found by its name as text, so renaming the member affects more than the
    // code that uses it directly.
    EXPECT_NE(Collider::staticType().findField("isTrigger"), nullptr);
}

} // namespace
} // namespace engine
