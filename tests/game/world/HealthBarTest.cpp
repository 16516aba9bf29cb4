/*
 * Wrecks police cars with hand-sent collisions and checks what a wreck pays, which stars it lights
 * and which cars it brings in. Pursuit builds the level, the hidden stars and a police prefab; its
 * police() enters cars in the pursuit's list, and ram() delivers a hit straight to a car, with no
 * driving simulated. A wreck flows from the health bar into the stored cash and the star display,
 * which decides on reinforcements from the number of listed cars. Cases that need no wreck call
 * StarUpdate directly.
 */
#include "game/world/HealthBar.h"
#include "game/world/PoliceStars.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <limits>

using engine::GameObject;
using engine::Preferences;
using level_test::Level;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// The pursuit: the level with its wanted-star display and police cars that the player rams.
struct Pursuit {
    Level level;
    game::PoliceStars* stars = nullptr;
    std::vector<GameObject*> starObjects;
    GameObject* player = nullptr;
    GameObject* wall = nullptr;

    explicit Pursuit(TestWorld& w) : level(w) {
        Preferences::setInt(keys::mode, 2);
        level.build();
        // The controller asks for this template by name. Its instances turn up among the roots as
        // "TestPoliceCar(Clone)", not as "Reinforcement", and reinforcements() counts that name,
        // so renaming the prefab means changing the counter too.
        engine::PrefabRegistry::add({"TestPoliceCar", [](engine::World& world) {
                                         GameObject* car = world.createObject("Reinforcement");
                                         car->addComponent<engine::Collider>();
                                         return car;
                                     }});
        level.game->policeCarPrefab = "TestPoliceCar";
        w.build([&] {
            GameObject* display = w.make("Stars");
            stars = display->addComponent<game::PoliceStars>();
            // Five objects fill indexes 0 to 4, hidden at first. Star 0 stays dark however many
            // wrecks come, so starNum is also the index of the last star lit.
            for (int i = 0; i <= 4; ++i) {
                GameObject* s = w.make("Star" + std::to_string(i), display);
                s->setActive(false);
                starObjects.push_back(s);
                stars->Stars.push_back(s);
            }
        });
        player = level.cars[0];
        player->addComponent<engine::Collider>();
        wall = w.make("Wall");
        // The wall gets a collider like the player's, so that a ram by either sends the same kind
        // of collision and only who did it differs.
        wall->addComponent<engine::Collider>();
        w.step();
    }

    /// A police car with its health bar, lights and explosion, in play.
    struct Police {
        GameObject* car;
        game::HealthBar* health;
        engine::Image* bar;
        GameObject* blast;
        std::shared_ptr<engine::Material> lights;
    };
    // Builds one car and enters it in activecars, the list that StarUpdate counts and that a wreck
    // is taken from. The caller passes the light material so that several cars can share it. The
    // pointers returned are plain ones: once a wreck has left the world they must not be followed,
    // which is why the tests then look it up by name.
    Police police(TestWorld& w, const std::string& name, std::shared_ptr<engine::Material> lights) {
        Police p{};
        w.build([&] {
            p.car = w.make(name);
            p.car->addComponent<engine::CarController>();
            p.health = p.car->addComponent<game::HealthBar>();
            p.bar = w.make("Bar", p.car)->addComponent<engine::Image>();
            p.health->Health = p.bar;
            p.blast = w.make("Blast", p.car);
            p.blast->setActive(false);
            p.health->Blast = p.blast;
            auto* body =
                w.make("Body", p.car)->addComponent<engine::MeshRenderer>(engine::Mesh::box(), lights);
            // The renderer starts with the lights in slot 0, so slots 0 and 1 hold the same shared
            // material and the paint lands in slot 2. A wreck has to darken the first two and
            // spare the third.
            body->materials.push_back(lights);
            body->materials.push_back(engine::Material::create("Paint", {1, 1, 1, 1}));
            p.health->carBody = body;
            p.lights = lights;
        });
        stars->activecars.push_back(p.car);
        w.step();
        return p;
    }

    // The collision carries a collider only if the rammer has one of its own. No frame passes
    // during the call, so a test can deliver ten hits at the same instant.
    void ram(TestWorld& w, GameObject* car, GameObject* by) {
        engine::Collision c;
        c.collider = by->getComponent<engine::Collider>();
        c.gameObject = by;
        w->sendCollision(*car, c);
    }
};

/// Police cars brought in from the reinforcement template so far.
int reinforcements(TestWorld& w) {
    int n = 0;
    for (GameObject* r : w->roots()) {
        n += r->name() == "TestPoliceCar(Clone)" ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(HealthBar, TheTenthRamWrecksThePoliceCarOnce) {
    TestWorld w;
    Pursuit p(w);
    auto lights = engine::Material::create("Police Lights", {0, 0, 1, 1});
    lights->emissionColor = {0, 0, 1, 1};
    auto a = p.police(w, "PoliceA", lights);
    // Both cars hold the very same material object, so blackening it in place would put out
    // PoliceB as well.
    auto b = p.police(w, "PoliceB", lights);
    for (int i = 0; i < 5; ++i) {
        p.ram(w, a.car, p.wall); // anything but the player costs nothing
    }
    EXPECT_FLOAT_EQ(a.bar->fillAmount(), 1.0f);
    for (int i = 1; i <= 9; ++i) {
        p.ram(w, a.car, p.player);
    }
    EXPECT_FALSE(a.health->dead);
    p.ram(w, a.car, p.player);
    EXPECT_TRUE(a.health->dead);
    // Compared exactly, where the full bar was compared with tolerance: a float remainder such as
    // 1e-8 would fail here.
    EXPECT_EQ(a.bar->fillAmount(), 0.0f);
    EXPECT_FALSE(a.car->getComponent<engine::CarController>()->engineRunning);
    EXPECT_TRUE(a.blast->activeSelf());
    EXPECT_TRUE(p.level.shown("PoliceTakeDown"));
    EXPECT_EQ(Preferences::getInt(keys::Cash), 100);
    EXPECT_EQ(p.stars->starNum, 1);
    // Lights out on this car only: the other police car keeps the shared material lit.
    auto* body = a.health->carBody.get();
    EXPECT_EQ(body->materials[0]->color, engine::Vec4(0, 0, 0, 1));
    EXPECT_EQ(body->materials[1]->emissionColor, engine::Vec4(0, 0, 0, 1));
    EXPECT_EQ(body->materials[2]->color, engine::Vec4(1, 1, 1, 1));
    EXPECT_EQ(b.health->carBody->materials[0]->emissionColor, engine::Vec4(0, 0, 1, 1));
    // Further rams before it is gone change nothing.
    for (int i = 0; i < 3; ++i) {
        // The wreck is still in the world and can still be hit. Without a guard on dead, hits 11
        // to 13 could pay again and light star 2.
        p.ram(w, a.car, p.player);
    }
    EXPECT_EQ(Preferences::getInt(keys::Cash), 100);
    EXPECT_EQ(p.stars->starNum, 1);
    // No time has passed since the tenth ram, so this measures the delay from the wreck itself:
    // still there at 4.9 s, gone by 5.1 s.
    w.advance(4.9f);
    EXPECT_NE(w->find("PoliceA"), nullptr);
    w.advance(0.2f);
    EXPECT_EQ(w->find("PoliceA"), nullptr);
}

TEST(PoliceStars, WreckLightsTheNextStarAndSaturatesAtFour) {
    TestWorld w;
    Pursuit p(w);
    for (int wreck = 1; wreck <= 6; ++wreck) {
        // Calling StarUpdate without a wreck isolates the display. Six calls give starNum 1, 2, 3,
        // 4, 4, 4; the last two must not push the index to 5, past the five objects.
        p.stars->StarUpdate();
        const int lit = std::min(wreck, 4);
        EXPECT_EQ(p.stars->starNum, lit);
        for (int i = 0; i <= 4; ++i) {
            EXPECT_EQ(p.starObjects[size_t(i)]->activeSelf(), i >= 1 && i <= lit)
                << "wreck " << wreck << " star " << i;
        }
    }
}

TEST(PoliceStars, FewPoliceCarsCallTwoReinforcementsManyCallNone) {
    struct Case {
        int inPlay;
        int reinforcements;
    };
    // The threshold lies between three and four cars: three still bring two more, four bring none.
    // The first entry names Case so that the list's type can be deduced; the rest are converted to
    // it.
    for (auto [inPlay, expected] : {Case{0, 2}, {3, 2}, {4, 0}, {6, 0}}) {
        SCOPED_TRACE(inPlay);
        TestWorld w;
        Pursuit p(w);
        const int before = reinforcements(w);
        for (int i = 0; i < inPlay; ++i) {
            p.stars->activecars.push_back(w.make("Police" + std::to_string(i)));
        }
        p.stars->StarUpdate();
        // The first reinforcement arrives within the StarUpdate call itself, the second by 5.1 s.
        // With three cars in play the list then holds 3 + 2 = 5.
        EXPECT_EQ(reinforcements(w) - before, expected == 0 ? 0 : 1);
        w.advance(5.1f);
        EXPECT_EQ(reinforcements(w) - before, expected);
        EXPECT_EQ(int(p.stars->activecars.size()), inPlay + expected);
        // Each reinforcement in play is the controller's latest spawned car.
        if (expected > 0) {
            EXPECT_EQ(p.stars->activecars.back().get(), p.level.game->SpawnedCar.get());
        }
    }
}

TEST(PoliceStars, AWreckedCarLeavesThePoliceInPlayAfterTheCountIsTaken) {
    TestWorld w;
    Pursuit p(w);
    auto lights = engine::Material::create("Lights", {1, 0, 0, 1});
    std::vector<Pursuit::Police> police;
    for (int i = 0; i < 4; ++i) {
        police.push_back(p.police(w, "Police" + std::to_string(i), lights));
    }
    const int before = reinforcements(w);
    // These rams wreck police[0] while four cars are listed. If the wreck left the list before the
    // star update counted it, the count would be three and reinforcements would come.
    for (int i = 0; i < 10; ++i) {
        p.ram(w, police[0].car, p.player);
    }
    // Four in play when the star was lit: no reinforcements, and the wreck left the list.
    EXPECT_EQ(reinforcements(w), before);
    EXPECT_EQ(p.stars->activecars.size(), 3u);
}

TEST(HealthBar, AWreckPaidIntoAFullWalletLeavesItFull) {
    TestWorld w;
    Pursuit p(w);
    // Only 20 short of the int limit, so adding the usual 100 would overflow a signed int, which
    // is undefined behaviour in C++. The payout has to stop at the maximum instead.
    Preferences::setInt(keys::Cash, std::numeric_limits<int>::max() - 20);
    auto a = p.police(w, "PoliceA", engine::Material::create("Police Lights", {0, 0, 1, 1}));
    for (int i = 0; i < 10; ++i) {
        p.ram(w, a.car, p.player);
    }
    ASSERT_TRUE(a.health->dead);
    EXPECT_EQ(Preferences::getInt(keys::Cash), std::numeric_limits<int>::max());
}
