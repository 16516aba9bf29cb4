#include "game/levelplay/animcontroller.h"
#include "tests/game/levelplay/StuntFixture.h"

#include <cmath>

using engine::GameObject;
using engine::Preferences;
using stunt_test::StuntScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// A stunt level whose intro camera comes with the laid level, as the level templates carry it.
struct IntroScene {
    StuntScene s;
    game::animcontroller* intro = nullptr;
    std::vector<GameObject*> cameras;

    explicit IntroScene(TestWorld& w) : s(w) {
        Preferences::setInt(keys::modes, 1);
        engine::PrefabRegistry::add({"Level With Intro", [this](engine::World& world) {
                                         GameObject* root = world.createObject("Level");
                                         world.createObject("Start", root);
                                         GameObject* rig = world.createObject("IntroCameras", root);
                                         intro = rig->addComponent<game::animcontroller>();
                                         cameras.clear();
                                         for (int c = 1; c <= 3; ++c) {
                                             GameObject* cam =
                                                 world.createObject("Shot" + std::to_string(c), rig);
                                             cam->setActive(false);
                                             cameras.push_back(cam);
                                         }
                                         intro->camera1 = cameras[0];
                                         intro->camera2 = cameras[1];
                                         intro->camera3 = cameras[2];
                                         return root;
                                     }});
        s.build();
        s.custom->Levels[0] = "Level With Intro";
        for (const char* f : {"fadeobj", "upsdown", "stuntTimer", "ControlObject"}) {
            s[f]->setActive(false);
        }
        w.step(); // the controller lays the level; the intro starts with it
        w.step();
    }
    /// Which shot shows (1..3), 0 for none.
    int shot() const {
        int shown = 0;
        for (int c = 0; c < 3; ++c) {
            if (cameras[size_t(c)]->activeSelf()) {
                EXPECT_EQ(shown, 0) << "two shots at once";
                shown = c + 1;
            }
        }
        return shown;
    }
};

} // namespace

TEST(animcontroller, ThreeShotsOfThreeSecondsThenTheStartCountdown) {
    TestWorld w;
    IntroScene i(w);
    ASSERT_NE(i.intro, nullptr);
    EXPECT_EQ(game::animcontroller::instance.get(), i.intro);
    EXPECT_EQ(i.intro->fadeobj.get(), i.s["fadeobj"]);
    EXPECT_EQ(i.intro->upsdown.get(), i.s["upsdown"]);
    EXPECT_EQ(i.intro->uibuttons.get(), i.s["uibuttons"]);
    EXPECT_FALSE(i.s.shown("uibuttons"));
    struct Moment {
        float at;
        int shot;
        bool faded;
        bool overlay;
        bool countdown;
    };
    float now = 0.0f;
    for (auto [at, shot, faded, overlay, countdown] : {Moment{0.05f, 1, false, true, false},
                                                       {0.2f, 1, true, true, false},
                                                       {3.05f, 2, false, true, false},
                                                       {3.2f, 2, true, true, false},
                                                       {6.05f, 3, false, true, false},
                                                       {6.2f, 3, true, true, false},
                                                       {8.9f, 3, true, true, false},
                                                       {9.1f, 0, false, false, true}}) {
        SCOPED_TRACE("at " + std::to_string(at));
        w.step(static_cast<int>(std::lround(at * 60.0f) - std::lround(now * 60.0f)));
        now = at;
        EXPECT_EQ(i.shot(), shot);
        EXPECT_EQ(i.s.shown("fadeobj"), faded);
        EXPECT_EQ(i.s.shown("upsdown"), overlay);
        EXPECT_EQ(i.s.shown("stuntTimer"), countdown);
        EXPECT_FALSE(i.s.shown("uibuttons"));
    }
    EXPECT_TRUE(i.s.body->isKinematic());
    w.advance(5.6f);
    EXPECT_FALSE(i.s.body->isKinematic());
    EXPECT_TRUE(i.s.shown("ControlObject"));
}

TEST(animcontroller, SkippingInTheFirstShotHidesTheIntroAndHandsOverNothingLater) {
    TestWorld w;
    IntroScene i(w);
    w.advance(1.0f);
    i.s.custom->skipanimation();
    EXPECT_TRUE(i.intro->skipanim);
    EXPECT_EQ(i.shot(), 0);
    EXPECT_FALSE(i.s.shown("fadeobj"));
    EXPECT_FALSE(i.s.shown("upsdown"));
    EXPECT_TRUE(i.s.shown("ControlObject"));
    EXPECT_FALSE(i.s.body->isKinematic());
    // The shot changes still come, show nothing and start no countdown.
    w.advance(9.0f);
    EXPECT_EQ(i.shot(), 0);
    EXPECT_FALSE(i.s.shown("stuntTimer"));
    EXPECT_FALSE(i.s.body->isKinematic());
}

TEST(animcontroller, AFadeDueAfterASkipShowsUntilTheNextShotChange) {
    TestWorld w;
    IntroScene i(w);
    w.advance(3.05f); // shot 2 began, its fade is due at 3.1 s
    i.s.custom->skipanimation();
    EXPECT_FALSE(i.s.shown("fadeobj"));
    w.advance(0.1f);
    EXPECT_TRUE(i.s.shown("fadeobj"));
    w.advance(2.9f); // the change to shot 3 at 6 s hides it and shows nothing
    EXPECT_FALSE(i.s.shown("fadeobj"));
    EXPECT_EQ(i.shot(), 0);
}

TEST(animcontroller, ASkipAfterTheHandOverChangesNothingInTheIntro) {
    TestWorld w;
    IntroScene i(w);
    w.advance(9.1f);
    ASSERT_TRUE(i.s.shown("stuntTimer"));
    i.s.custom->skipanimation();
    EXPECT_EQ(i.shot(), 0);
    EXPECT_FALSE(i.s.shown("upsdown"));
    EXPECT_TRUE(i.s.shown("ControlObject"));
}

TEST(animcontroller, WithoutAStuntControllerItRunsItsShotsAndHandsOverToNobody) {
    TestWorld w;
    game::animcontroller* intro = nullptr;
    GameObject* shot = nullptr;
    w.build([&] {
        GameObject* rig = w.make("IntroCameras");
        intro = rig->addComponent<game::animcontroller>();
        shot = w.make("Shot1", rig);
        shot->setActive(false);
        intro->camera1 = shot;
    });
    w.step();
    EXPECT_TRUE(stunt_test::logged("no stunt controller"));
    EXPECT_TRUE(shot->activeSelf());
    w.advance(9.5f);
    EXPECT_FALSE(shot->activeSelf());
    intro->skipanimation();
    EXPECT_TRUE(intro->skipanim);
}
