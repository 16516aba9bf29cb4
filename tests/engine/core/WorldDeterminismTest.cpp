// Determinism: the same seed and the same inputs give the same world, frame for frame, with the
// fixed steps, delayed calls, routines, spawning and destruction all taking part.
#include "engine/core/World.h"

#include "tests/engine/core/CoreTestSupport.h"

#include <cstring>

namespace engine {
namespace {

using testing_support::TestWorld;

/// A short-lived object: it drifts and goes after a random delay.
class Spark : public Component {
public:
    Vec3 velocity{0.0f};
    void start() override { world().destroy(&gameObject(), world().random().range(0.05f, 0.6f)); }
    void update() override { transform().translate(velocity * Time::deltaTime(), Space::World); }
};

/// Wanders with random pushes in the fixed step, turns on a repeating call and throws sparks from
/// a routine.
class Drone : public Component {
public:
    Vec3 velocity{1.0f, 0.0f, 0.0f};
    void start() override {
        invokeRepeating("turn", 0.2f, 0.37f, [this] {
            velocity = eulerToQuat({0.0f, world().random().range(-90.0f, 90.0f), 0.0f}) * velocity;
        });
        startRoutine(sparks());
    }
    void fixedUpdate() override {
        Random& r = world().random();
        velocity += Vec3(r.range(-1, 1), r.range(-1, 1), r.range(-1, 1)) * Time::deltaTime();
    }
    void update() override { transform().translate(velocity * Time::deltaTime(), Space::World); }

    Routine sparks() {
        for (;;) {
            co_await wait_seconds(world().random().range(0.1f, 0.5f));
            GameObject* s =
                world().createObject("spark", world().random().value() < 0.5f ? &gameObject() : nullptr);
            s->transform().setPosition(transform().position());
            s->addComponent<Spark>()->velocity = velocity * 2.0f;
            co_await next_frame();
        }
    }
};

uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

/// Hash of what a player could see: every object's name, place in the tree and position.
uint64_t stateHash(World& w) {
    uint64_t h = 1469598103934665603ull;
    const int64_t t = w.gameTimeNanos();
    h = mix(h, &t, sizeof t);
    const size_t count = w.objectCount();
    h = mix(h, &count, sizeof count);
    for (GameObject* root : w.roots()) {
        root->visit(true, [&](const GameObject& o) {
            h = mix(h, o.name().data(), o.name().size());
            const size_t children = o.childCount();
            h = mix(h, &children, sizeof children);
            const Vec3 p = o.transform().position();
            h = mix(h, &p, sizeof p);
            return true;
        });
    }
    return h;
}

/// Runs the scene for `frames` frames and returns the hash after every tenth frame.
std::vector<uint64_t> run(uint64_t seed, int frames) {
    TestWorld tw;
    tw->random().seed(seed);
    for (int i = 0; i < 12; ++i) {
        GameObject* o = tw.make("drone " + std::to_string(i));
        o->transform().setPosition({float(i), 0.0f, 0.0f});
        o->addComponent<Drone>();
    }
    std::vector<uint64_t> hashes;
    for (int f = 1; f <= frames; ++f) {
        // The same inputs each run: speed changes and an uneven frame.
        if (f == 150) {
            tw->setTimeScale(0.5f);
        } else if (f == 300) {
            tw->setTimeScale(1.5f);
        }
        tw.setFrameNanos(f % 97 == 0 ? 3 * TestWorld::kFrameNanos : TestWorld::kFrameNanos);
        tw.step();
        if (f % 10 == 0) {
            hashes.push_back(stateHash(tw.world()));
        }
    }
    return hashes;
}

TEST(WorldDeterminismTest, TheSameSeedAndInputsGiveTheSameWorld) {
    const auto first = run(7, 600);
    const auto second = run(7, 600);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << (i + 1) * 10;
    }
    // The hash does read the state: another seed parts from it.
    const auto other = run(8, 600);
    EXPECT_NE(first.back(), other.back());
    EXPECT_NE(first[5], first[6]) << "the world moves";
}

} // namespace
} // namespace engine
