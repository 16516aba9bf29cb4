/*
 * Exercises a scene controller that sets up the sub-mode stored in the preferences and then
 * handles the intro, start countdown, results, continue offer, rewards and test drive clock.
 * StuntScene supplies the objects, and small recording components stand in for the level triggers,
 * the drift scorer and the complete screen, counting the calls that reach them. The usual order is
 * to store preferences, build the scene and take one step, since the set-up runs in that first
 * frame. Later effects are delayed, so tests advance time to just before and just after the
 * expected moment.
 */
#include "game/levelplay/Custom.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/levelplay/DriftScorer.h"
#include "game/levelplay/StuntCarTriggers.h"
#include "tests/game/levelplay/StuntFixture.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <set>

namespace game {

/// Stands in for the level triggers on the car: records what the controller asks of them.
class RecordingTriggers : public engine::Component, public StuntCarTriggers {
    ENGINE_COMPONENT(RecordingTriggers, engine::Component)
    int respawns = 0;
    int failures = 0;
    void respawner1() override { ++respawns; }
    void levelfailed() override { ++failures; }
};
ENGINE_REFLECT(RecordingTriggers) {}

/// Stands in for the drift scorer.
class RecordingScorer : public engine::Component, public DriftScorer {
    ENGINE_COMPONENT(RecordingScorer, engine::Component)
    int failures = 0;
    void fail() override { ++failures; }
};
ENGINE_REFLECT(RecordingScorer) {}

/// Stands in for the complete screen, which "doublecash" doubles in this scene.
class RecordingCompleteScreen : public engine::Component, public DoubleCashReward {
    ENGINE_COMPONENT(RecordingCompleteScreen, engine::Component)
    int doubled = 0;
    // Joining on awake makes this component a target for the reward, so a grant can reach it
    // without the controller knowing of it.
    void awake() override { RewardTargets<DoubleCashReward>::join(*this, *this); }
    // Leaving on destruction keeps a later grant from being sent to a component that is gone.
    void onDestroy() override { RewardTargets<DoubleCashReward>::leave(*this); }
    void rewardDoubleCash() override { ++doubled; }
};
ENGINE_REFLECT(RecordingCompleteScreen) {}

} // namespace game

namespace {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;
using stunt_test::StuntScene;
using testing_support::TestWorld;
namespace keys = game::keys;

// Compares component by component, so a difference of 0.001 or more on a single axis is enough to
// fail.
bool near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-3f));
}

/// Steps from second `now` to second `at` in whole frames of 1/60 s, so a list of moments adds up
/// without rounding drift.
void stepTo(TestWorld& w, float& now, float at) {
    // Both moments are rounded to frames before subtracting: from 5.45 to 5.6 it is 336 - 327 = 9
    // frames. Moments must come in rising order, as an earlier one would give a negative count.
    w.step(static_cast<int>(std::lround(at * 60.0f) - std::lround(now * 60.0f)));
    now = at;
}

/// What the set-up of one sub-mode leaves shown and hidden, where it puts the car and what it lays.
struct ModeCase {
    int mode;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    int sky;          ///< skyboxes index, -1 for none set
    int laidLevel;    ///< level index laid, -1 for none
    const char* pose; ///< car pose field, or "level" for the laid level's start, null for untouched
    // Whether the car is kinematic once the first frame is over.
    bool frozen;
};

TEST(Custom, EachSubModeSetsUpItsObjectsAndTheCar) {
    // Modes 0 and 5 stand for values without a set-up of their own: no sky, no level and an
    // untouched car.
    const std::vector<ModeCase> cases = {
        {1,
         {"levelstext", "env_stunts_mode", "animskipbutton"},
         {"env_other_mode", "cameradrv"},
         1,
         4,
         "level",
         true},
        {2,
         {"reeedembutton", "its1", "its2", "driftsystem", "levelbutton"},
         {"dlight"},
         0,
         -1,
         "car_pos",
         false},
        {3, {"respawnbutton", "env_stunts_mode"}, {"ControlObject", "env_other_mode"}, 1, 35, "level", false},
        {4, {"time"}, {"pause_button", "dlight"}, 0, -1, "carpos_1", false},
        {0, {}, {}, -1, -1, nullptr, false},
        {5, {}, {}, -1, -1, nullptr, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("modes " + std::to_string(c.mode));
        TestWorld w;
        // The sky is global state, so it is cleared to keep one case from passing on the sky of
        // the case before.
        engine::RenderSettings::setSkybox(nullptr);
        Preferences::setInt(keys::modes, c.mode);
        // Modes 1 and 3 both lay a level. The stored 4 is laid in mode 1, while mode 3 must
        // replace it with 35.
        Preferences::setInt(keys::stuntLevels, 4);
        StuntScene s(w);
        s.build();
        // Every object starts in the state opposite to the one expected.
        for (const auto& name : c.shown) {
            s[name]->setActive(false);
        }
        for (const auto& name : c.hidden) {
            s[name]->setActive(true);
        }
        // Taken before the first step, because that step runs the set-up, which may move the car.
        const Vec3 before = s.car->transform().position();
        w.step();
        for (const auto& name : c.shown) {
            EXPECT_TRUE(s.shown(name)) << name;
        }
        for (const auto& name : c.hidden) {
            EXPECT_FALSE(s.shown(name)) << name;
        }
        EXPECT_EQ(engine::RenderSettings::skybox(), c.sky == 0 ? s.sky0 : c.sky == 1 ? s.sky1 : nullptr);
        // The stunt sky comes with a shorter view: 350 instead of the 1000 expected in the other
        // modes.
        EXPECT_FLOAT_EQ(s.camera->farClipPlane, c.sky == 1 ? 350.0f : 1000.0f);
        // Both candidates are checked in every mode, so a wrong level is noticed as well as a
        // missing one.
        for (int level : {4, 35}) {
            EXPECT_EQ(s.laid(level) != nullptr, level == c.laidLevel) << "level " << level;
        }
        EXPECT_EQ(s.custom->stuntLevels, c.mode == 3 ? 35 : 4);
        Vec3 expected = before;
        float yaw = 0.0f;
        // A laid level gives its own start point, with the car turned by 90 degrees; the other
        // poses are read from the named scene object.
        if (c.pose && std::string(c.pose) == "level") {
            expected = stunt_test::levelStart(c.laidLevel);
            yaw = 90.0f;
        } else if (c.pose) {
            expected = s[c.pose]->transform().position();
            yaw = s[c.pose]->transform().eulerAngles().y;
        }
        EXPECT_TRUE(near(s.car->transform().position(), expected));
        EXPECT_NEAR(s.car->transform().eulerAngles().y, yaw, 1e-3f);
        EXPECT_EQ(s.body->isKinematic(), c.frozen);
        EXPECT_EQ(s.custom->isinfinity, c.mode == 3);
    }
}

TEST(Custom, TheEndlessRunOffersNoSkipAndKeepsTheChaseCamera) {
    TestWorld w;
    Preferences::setInt(keys::modes, 3);
    StuntScene s(w);
    s.build();
    w.step();
    EXPECT_FALSE(s.shown("animskipbutton"));
    EXPECT_TRUE(s.shown("cameradrv"));
    EXPECT_FALSE(s.shown("ControlObject"));
    EXPECT_FALSE(s.body->isKinematic());
    // No intro to wait for: the start countdown runs at once, holds the car on the start and hands
    // over the pedals at its end.
    EXPECT_TRUE(s.shown("stuntTimer"));
    // The countdown began within the frame already stepped, so the moments are counted from 1/60 s
    // rather than from 0.
    float now = 1.0f / 60.0f;
    // The car is still free in the first frame; by 1 s the countdown has taken hold of it.
    stepTo(w, now, 1.0f);
    EXPECT_TRUE(s.body->isKinematic());
    // 5.6 s lies past both late steps of the countdown, the release at 5 s and the controls at 5.5
    // s.
    stepTo(w, now, 5.6f);
    EXPECT_FALSE(s.body->isKinematic());
    EXPECT_TRUE(s.shown("ControlObject"));
    EXPECT_FALSE(s.shown("stuntTimer"));
    EXPECT_FALSE(s.shown("animskipbutton"));
}

TEST(Custom, TheTestDriveGivesTheMenusBackThePreviousCar) {
    TestWorld w;
    Preferences::setInt(keys::modes, 4);
    // 6 is the car being tried and 2 the one chosen before it. The set-up writes 2 back, so the
    // menus do not keep the borrowed car.
    Preferences::setInt(keys::carnum, 6);
    Preferences::setInt(keys::precar, 2);
    StuntScene s(w);
    s.build();
    w.step();
    EXPECT_EQ(Preferences::getInt(keys::carnum), 2);
    // Set to 50 s, and the first frame's clock step already taken.
    EXPECT_NEAR(s.custom->timee2, 50.0f - 1.0f / 60.0f, 1e-4f);
}

TEST(Custom, TheCommonSetUpFindsTheSpawnedCarAndResetsTheRun) {
    struct Case {
        int carnum;
        int sound;
        const char* car; ///< the car taken, or null
        float volume;
    };
    // Sound counts as on for any value above zero, so 7 gives full volume and -2 gives none. With
    // two cars built, the numbers 2 and -1 match no car and must be logged, not looked up.
    for (auto [carnum, sound, carName, volume] : {Case{0, 1, "TestCar0(Clone)", 1.0f},
                                                  {1, 0, "TestCar1(Clone)", 0.0f},
                                                  {1, -2, "TestCar1(Clone)", 0.0f},
                                                  {0, 7, "TestCar0(Clone)", 1.0f},
                                                  {2, 1, nullptr, 1.0f},
                                                  {-1, 1, nullptr, 1.0f}}) {
        SCOPED_TRACE("carnum " + std::to_string(carnum) + ", sound " + std::to_string(sound));
        TestWorld w;
        // Half volume is neither of the expected results, so the check shows that the set-up
        // really set it.
        engine::AudioListener::setVolume(0.5f);
        Preferences::setInt(keys::modes, 2);
        Preferences::setInt(keys::carnum, carnum);
        Preferences::setInt(keys::sound, sound);
        Preferences::setInt(keys::coinscount, 9);
        StuntScene s(w);
        s.build(10, 2);
        w.step();
        EXPECT_EQ(Preferences::getInt(keys::coinscount), 0);
        // With ten levels built, the stored number is the index of the last one, 9.
        EXPECT_EQ(Preferences::getInt(keys::Playablelevels), 9);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), volume);
        EXPECT_EQ(game::Custom::instance.get(), s.custom);
        EXPECT_EQ(s.custom->timetocontinue, 3);
        if (carName) {
            GameObject* expected = w->find(carName);
            EXPECT_EQ(s.custom->My_corolla_car.get(), expected);
            EXPECT_EQ(s.custom->corolla_car.get(), expected->getComponent<engine::Rigidbody>());
        } else {
            EXPECT_FALSE(s.custom->My_corolla_car);
            EXPECT_TRUE(stunt_test::logged("no template car"));
        }
    }
    // The listener volume is shared by all tests in the process, so it goes back to full.
    engine::AudioListener::setVolume(1.0f);
}

TEST(Custom, TheBoostGetsTheTaggedTrailsAndFlamesEvenWhileItsButtonIsHidden) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "boost hidden" : "boost shown");
        TestWorld w;
        Preferences::setInt(keys::modes, 2);
        StuntScene s(w);
        s.boostShown = !hidden; // hidden, it has not made itself the live boost
        s.build();
        w.build([&] {
            // "trials" and "trails" are two separate tags: the first fills trails, the second
            // trails1. The different counts 2, 3 and 1 would reveal a swapped list.
            for (const auto& [tag, count] : {std::pair{"trials", 2}, {"trails", 3}, {"fireparticles", 1}}) {
                for (int i = 0; i < count; ++i) {
                    w.make(std::string(tag) + std::to_string(i), s.car)->setTag(tag);
                }
            }
        });
        w.step();
        // The sizes are asserted first because the lines below index into the lists.
        ASSERT_EQ(s.boost->trails.size(), 2u);
        ASSERT_EQ(s.boost->trails1.size(), 3u);
        ASSERT_EQ(s.boost->fireparticles.size(), 1u);
        // Index 1 carrying the name trials1 shows that the list keeps the order in which the
        // children were made.
        EXPECT_EQ(s.boost->trails[1]->name(), "trials1");
        EXPECT_EQ(s.boost->trails1[2]->name(), "trails2");
        EXPECT_EQ(s.boost->fireparticles[0]->name(), "fireparticles0");
    }
}

TEST(Custom, TheStuntLevelIsLaidWithItsCaptionAndStartPoint) {
    struct Case {
        int stored;
        int levels;
        int played;
        bool logsTheMove;
    };
    // A number outside the levels is moved to the nearest end and logged: -3 becomes 0, and 99
    // with ten levels becomes 9. A stored 0 is a valid level and must not log.
    for (auto [stored, levels, played, logs] :
         {Case{2, 36, 2, false}, {0, 36, 0, false}, {-3, 36, 0, true}, {99, 10, 9, true}}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        TestWorld w;
        Preferences::setInt(keys::modes, 1);
        Preferences::setInt(keys::stuntLevels, stored);
        StuntScene s(w);
        s.build(levels);
        w.step();
        GameObject* laid = s.laid(played);
        ASSERT_NE(laid, nullptr);
        EXPECT_EQ(s.custom->laidLevel.get(), laid);
        EXPECT_EQ(s.custom->objectl.get(), laid->child(0));
        // Levels are stored from 0 but shown from 1, so the number kept here and the caption are
        // one higher than the index.
        EXPECT_EQ(s.custom->currentlevel, played + 1);
        EXPECT_EQ(s.caption->text, "Level " + std::to_string(played + 1));
        EXPECT_EQ(stunt_test::logged("is not among the"), logs);
    }
}

TEST(Custom, TheStartCountdownFreesTheCarAt5sAndHandsOverTheControlsAt5AndAHalf) {
    TestWorld w;
    Preferences::setInt(keys::modes, 1);
    StuntScene s(w);
    s.build();
    // The controls start hidden, so their appearance later can be put down to the countdown.
    for (const char* f : {"pause_button", "controlbuttons", "ControlObject"}) {
        s[f]->setActive(false);
    }
    w.step();
    EXPECT_TRUE(s.shown("animskipbutton"));
    EXPECT_FALSE(s.shown("cameradrv"));
    // This call ends the intro and starts the countdown; the moments below are counted from it,
    // not from the start of the scene.
    s.custom->stuntmode1();
    EXPECT_TRUE(s.shown("cameradrv"));
    EXPECT_TRUE(s.shown("stuntTimer"));
    struct Moment {
        float at;
        bool frozen;
        bool controls;
    };
    float now = 0.0f;
    // The samples sit on both sides of the two steps: 4.95 and 5.1 around the release at 5 s, 5.45
    // and 5.6 around the controls at 5.5 s. The car is thus free for half a second before the
    // pedals arrive.
    for (auto [at, frozen, controls] : {Moment{0.3f, true, false},
                                        {0.6f, true, false},
                                        {4.95f, true, false},
                                        {5.1f, false, false},
                                        {5.45f, false, false},
                                        {5.6f, false, true}}) {
        SCOPED_TRACE("at " + std::to_string(at));
        stepTo(w, now, at);
        EXPECT_EQ(s.body->isKinematic(), frozen);
        for (const char* f : {"pause_button", "controlbuttons", "ControlObject"}) {
            EXPECT_EQ(s.shown(f), controls) << f;
        }
        // The timer and the skip button go at the same step that brings the controls.
        EXPECT_EQ(s.shown("stuntTimer"), !controls);
        EXPECT_EQ(s.shown("animskipbutton"), !controls);
    }
}

TEST(Custom, TheCarIsFrozenAgainHalfASecondIntoTheCountdown) {
    TestWorld w;
    Preferences::setInt(keys::modes, 1);
    StuntScene s(w);
    s.build();
    w.step();
    s.custom->stuntmode1();
    // Something lets the car go early; the countdown takes it back at 0.5 s.
    s.body->setKinematic(false);
    // 27 frames bring the countdown to 0.45 s; the 6 after them pass the half second.
    w.advance(0.45f);
    EXPECT_FALSE(s.body->isKinematic());
    w.advance(0.1f);
    EXPECT_TRUE(s.body->isKinematic());
}

TEST(Custom, SkippingTheIntroStartsDrivingAtOnce) {
    TestWorld w;
    Preferences::setInt(keys::modes, 1);
    StuntScene s(w);
    s.build();
    for (const char* f : {"pause_button", "controlbuttons", "ControlObject"}) {
        s[f]->setActive(false);
    }
    w.step();
    ASSERT_TRUE(s.body->isKinematic());
    // No step follows before the checks: skipping has to take effect within the call, without any
    // countdown.
    s.custom->skipanimation();
    EXPECT_TRUE(s.custom->isskipanim);
    EXPECT_FALSE(s.body->isKinematic());
    for (const char* f : {"pause_button", "controlbuttons", "ControlObject", "cameradrv"}) {
        EXPECT_TRUE(s.shown(f)) << f;
    }
    EXPECT_FALSE(s.shown("animskipbutton"));
    EXPECT_FALSE(s.shown("stuntTimer"));
}

TEST(Custom, CompletingALevelAdvancesAndUnlocksTheProgression) {
    // A replay level is drawn with the world's random source: the same seed draws the same level.
    constexpr uint64_t kSeed = 1234;
    // The twin has the same seed as the world's generator and makes the same first draw, so the
    // expected replay level is known before the cases are listed.
    engine::Random twin(kSeed);
    const int drawn = game::Custom::nextStuntLevel(35, twin);
    ASSERT_GE(drawn, 7);
    ASSERT_LE(drawn, 28);
    struct Case {
        int stored;
        int unlocked;
        int next;
        int unlockedAfter;
    };
    // The unlocked level moves up just when the next level is exactly one past it: with 5
    // unlocked, finishing 5 gives 6, while finishing 3 changes nothing. Finishing 4 with 3
    // unlocked leaves 3 as well. The last two cases apply the same rule to a drawn level.
    for (auto [stored, unlocked, next, unlockedAfter] : {Case{0, 0, 1, 1},
                                                         {3, 5, 4, 5},
                                                         {5, 5, 6, 6},
                                                         {4, 3, 5, 3},
                                                         {34, 34, 35, 35},
                                                         {35, 35, drawn, 35},
                                                         {40, 35, drawn, 35},
                                                         {35, drawn - 1, drawn, drawn},
                                                         {35, drawn, drawn, drawn}}) {
        SCOPED_TRACE("stored " + std::to_string(stored) + ", unlocked " + std::to_string(unlocked));
        TestWorld w;
        // The seed has to be set before the level is completed, as that is when the draw is made.
        w->random().seed(kSeed);
        Preferences::setInt(keys::modes, 2);
        Preferences::setInt(keys::stuntLevels, stored);
        Preferences::setInt(keys::unlockedStuntLevel, unlocked);
        StuntScene s(w);
        s.build();
        w.step();
        s.custom->Level_Completed();
        w.advance(0.3f);
        EXPECT_EQ(Preferences::getInt(keys::stuntLevels), next);
        EXPECT_EQ(Preferences::getInt(keys::unlockedStuntLevel), unlockedAfter);
    }
}

TEST(Custom, ReplayLevelsAreDrawnFromSevenToTwentyEight) {
    engine::Random random(7);
    std::set<int> seen;
    for (int n = 0; n < 2000; ++n) {
        // 35, 36 and 37 take turns: from the last level on, the number no longer matters and a
        // level is drawn.
        const int level = game::Custom::nextStuntLevel(35 + n % 3, random);
        ASSERT_GE(level, 7);
        ASSERT_LE(level, 28);
        seen.insert(level);
    }
    // 7 to 28 with both ends included is 22 levels, so both bounds must have been drawn too.
    EXPECT_EQ(seen.size(), 22u);
    // Below 35 nothing is drawn and the next number follows; -1 leads to 0.
    for (int stored = -1; stored < 35; ++stored) {
        EXPECT_EQ(game::Custom::nextStuntLevel(stored, random), stored + 1);
    }
}

TEST(Custom, TheCompleteScreenFollowsTheFinishWithoutAnInterstitial) {
    TestWorld w;
    Preferences::setInt(keys::modes, 2);
    StuntScene s(w);
    s.build();
    w.step();
    // A finish in slow motion must not carry over, so completion has to bring the scale back to 1
    // at once.
    w->setTimeScale(0.3f);
    s.custom->Level_Completed();
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    // The finish works in steps: nothing at 0.05 s, the car held and the controls gone by 0.15 s,
    // the car hidden and the screen up by 0.25 s.
    w.advance(0.05f);
    EXPECT_FALSE(s.body->isKinematic());
    EXPECT_TRUE(s.shown("controlbuttons"));
    w.advance(0.1f);
    EXPECT_TRUE(s.body->isKinematic());
    EXPECT_FALSE(s.shown("controlbuttons"));
    EXPECT_TRUE(s.car->activeSelf());
    EXPECT_FALSE(s.shown("LevelCompleteDialogue"));
    w.advance(0.1f);
    EXPECT_FALSE(s.car->activeSelf());
    EXPECT_TRUE(s.shown("LevelCompleteDialogue"));
    EXPECT_TRUE(s.custom->wing);
    // The flag is set after a win too, so it cannot be read as a lost run.
    EXPECT_TRUE(s.custom->failed);
    EXPECT_EQ(stunt_test::interstitialsAsked(), 0);
}

TEST(Custom, TheFailedScreenAsksForAnInterstitialOnlyWithTheFirstResultScreen) {
    struct Case {
        bool completedFirst;
        int failures;
        int interstitials;
    };
    // The second failure and the failure after a completion add no request: one result screen has
    // already been shown by then.
    for (auto [completedFirst, failures, interstitials] : {Case{false, 1, 1}, {false, 2, 1}, {true, 1, 0}}) {
        SCOPED_TRACE(std::string(completedFirst ? "after a completion, " : "") + std::to_string(failures) +
                     " failures");
        TestWorld w;
        Preferences::setInt(keys::modes, 2);
        StuntScene s(w);
        s.build();
        w.step();
        if (completedFirst) {
            s.custom->Level_Completed();
            w.advance(0.5f);
        }
        for (int n = 0; n < failures; ++n) {
            w->setTimeScale(0.5f);
            s.custom->Level_Failed();
            w.advance(0.35f); // 0.175 s of scaled time
            // In the second round the dialogue is still up from the first, so the delay shows in
            // the first round alone.
            EXPECT_EQ(s.shown("LevelFailDG"), n > 0);
            // 0.45 s at half speed is 0.225 s of scaled time, past the delay. Had the scale been
            // reset at the call, the dialogue would already have been up at the check before.
            w.advance(0.1f);
            EXPECT_TRUE(s.shown("LevelFailDG"));
            EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
        }
        EXPECT_TRUE(s.custom->failed);
        EXPECT_EQ(stunt_test::interstitialsAsked(), interstitials);
    }
}

/// The scene in a stunt level with the stand-in level triggers on the car.
struct OfferScene {
    StuntScene s;
    game::RecordingTriggers* triggers = nullptr;
    explicit OfferScene(TestWorld& w) : s(w) {
        Preferences::setInt(keys::modes, 1);
        s.build();
        w.build([&] { triggers = s.car->addComponent<game::RecordingTriggers>(); });
        w.step();
    }
    /// The countdown text and whether the offer shows, sampled half a second into each second.
    std::vector<std::string> samples(TestWorld& w, int seconds) {
        std::vector<std::string> out;
        // The half second keeps samples away from the ticks, which fall on whole seconds after the
        // offer opens, so a frame of rounding cannot change a sample.
        w.advance(0.5f);
        for (int n = 0; n < seconds; ++n) {
            out.push_back(s.shown("continuebutton") ? s.countdown->text : "closed");
            w.advance(1.0f);
        }
        return out;
    }
};

// Samples at 0.5, 1.5, 2.5 and 3.5 s read 3, 2, 1 and 0; the tick at 4 s closes the offer, so the
// sample at 4.5 s finds it gone.
const std::vector<std::string> kOneOffer = {"3", "2", "1", "0", "closed", "closed"};

TEST(Custom, TheContinueOfferCountsDownOnceASecondThenFailsTheRun) {
    TestWorld w;
    OfferScene o(w);
    o.s.custom->continueif();
    EXPECT_TRUE(o.s.custom->iscontinue);
    EXPECT_EQ(o.s.countdown->text, "3");
    // The number held is the next one to show, so it is one below the text.
    EXPECT_EQ(o.s.custom->timetocontinue, 2);
    EXPECT_EQ(o.samples(w, 6), kOneOffer);
    // Its last step showed -1 and closed the offer.
    EXPECT_EQ(o.s.countdown->text, "-1");
    EXPECT_FALSE(o.s.custom->iscontinue);
    // The count is refilled on closing, ready for another offer.
    EXPECT_EQ(o.s.custom->timetocontinue, 3);
    EXPECT_EQ(o.triggers->failures, 1);
    // The repeating tick must be cancelled with the offer, or it would go on counting and fail the
    // run again.
    EXPECT_FALSE(o.s.custom->isInvoking());
}

TEST(Custom, ASecondContinueOfferCountsOnceASecondToo) {
    TestWorld w;
    OfferScene o(w);
    o.s.custom->continueif();
    w.advance(1.5f);
    EXPECT_EQ(o.s.countdown->text, "2");
    // The continue ad, watched (the ad manager here grants at once).
    o.s.custom->continuead();
    EXPECT_EQ(o.s.ads->reward, "respawn");
    EXPECT_FALSE(o.s.shown("continuebutton"));
    EXPECT_FALSE(o.s.custom->iscontinue);
    EXPECT_EQ(o.s.custom->timetocontinue, 3);
    // Three seconds are enough for the remaining ticks 1, 0 and -1, so a countdown that survived
    // the reward would have failed the run by now.
    w.advance(3.0f);
    EXPECT_EQ(o.s.countdown->text, "3");
    EXPECT_EQ(o.triggers->failures, 0);
    // Out of respawns once more: a fresh offer, counting at the same pace as the first.
    o.s.custom->continueif();
    // Expecting the same samples as for a first offer catches a leftover tick, which would make
    // the count drop twice a second.
    EXPECT_EQ(o.samples(w, 6), kOneOffer);
    EXPECT_EQ(o.triggers->failures, 1);
}

TEST(Custom, AskingAgainWhileTheOfferCountsDoesNotHurryIt) {
    TestWorld w;
    OfferScene o(w);
    o.s.custom->continueif();
    w.advance(1.2f);
    o.s.custom->continueif();
    o.s.custom->continueif();
    EXPECT_EQ(o.s.countdown->text, "2");
    // These samples fall at 1.7 s and 2.7 s after the first request. An added tick for each
    // repeated call would have brought the count lower.
    EXPECT_EQ(o.samples(w, 2), (std::vector<std::string>{"2", "1"}));
}

TEST(Custom, ItsAdButtonsAskForTheirRewardsAndGetWhatTheyGrant) {
    struct Case {
        const char* button;
        const char* reward;
        bool closesTheOffer;
        int doubled;
        bool hidesDoubleCash;
    };
    // continuead closes the offer, DoubleCash reaches the complete screen once, and dbl_cash hides
    // its button without doubling anything.
    for (auto [button, reward, closes, doubled, hides] : {Case{"continuead", "respawn", true, 0, false},
                                                          {"DoubleCash", "doublecash", false, 1, false},
                                                          {"dbl_cash", "", false, 0, true}}) {
        SCOPED_TRACE(button);
        TestWorld w;
        OfferScene o(w);
        game::RecordingCompleteScreen* screen = nullptr;
        w.build([&] { screen = w.make("Complete")->addComponent<game::RecordingCompleteScreen>(); });
        // The button and the offer are both put on show first, so a button that hides one of them
        // has something to hide.
        o.s["double_cash_btn"]->setActive(true);
        o.s.custom->continueif();
        // A marker no button uses shows whether the press has written a reward at all.
        o.s.ads->reward = "before";
        std::string error;
        // Operations are found by name in the type information, so the names in the table must
        // match the registered ones.
        ASSERT_TRUE(o.s.custom->typeInfo().findOperation(button)->call(*o.s.custom, "", error)) << error;
        EXPECT_EQ(o.s.ads->reward, reward);
        EXPECT_EQ(o.s.custom->iscontinue, !closes);
        EXPECT_EQ(o.s.shown("continuebutton"), !closes);
        EXPECT_EQ(screen->doubled, doubled);
        EXPECT_EQ(o.s.shown("double_cash_btn"), !hides);
    }
}

TEST(Custom, TheEndlessRunPaysCarThreeAndAnimatesItsRewardScreen) {
    TestWorld w;
    Preferences::setInt(keys::modes, 3);
    StuntScene s(w);
    s.build();
    w.step();
    s.custom->infinite_complete();
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(3)), "Purchased");
    EXPECT_TRUE(s.shown("infinite_screen"));
    EXPECT_TRUE(s.rewardAnimation->enabled());
    // The animation still runs at 1.25 s and has to be off by 1.35 s, while its screen stays open.
    w.advance(1.25f);
    EXPECT_TRUE(s.rewardAnimation->enabled());
    w.advance(0.1f);
    EXPECT_FALSE(s.rewardAnimation->enabled());
    EXPECT_TRUE(s.shown("infinite_screen"));
}

TEST(Custom, CoinsAndSavePointsPlayTheirOwnSound) {
    struct Case {
        const char* op;
        int coinSounds;
        int saveSounds;
    };
    for (auto [op, coins, saves] : {Case{"coinsoundd", 1, 0}, {"positionsoundd", 0, 1}}) {
        SCOPED_TRACE(op);
        TestWorld w;
        Preferences::setInt(keys::modes, 1);
        StuntScene s(w);
        s.build();
        w.step();
        std::string error;
        ASSERT_TRUE(s.custom->typeInfo().findOperation(op)->call(*s.custom, "", error));
        // Counted straight after the call, before any step could let a short sound run out.
        EXPECT_EQ(s.custom->coinsa->oneShotsPlaying(), coins);
        EXPECT_EQ(s.custom->positions->oneShotsPlaying(), saves);
    }
}

TEST(Custom, SteeringButtonsPickTheMobileControls) {
    struct Case {
        const char* op;
        int mode;
    };
    for (auto [op, mode] : {Case{"stering_controller", engine::VehicleSettings::kSteeringWheel},
                            {"tilt_controller", engine::VehicleSettings::kTilt},
                            {"arrow_controller", engine::VehicleSettings::kTouchButtons}}) {
        SCOPED_TRACE(op);
        TestWorld w;
        StuntScene s(w);
        s.build();
        w.step();
        // The starting mode always differs from the expected one: 1 when 0 is expected, otherwise
        // 0. A button that does nothing therefore fails.
        engine::VehicleSettings::setMobileControlMode(mode == 0 ? 1 : 0);
        std::string error;
        ASSERT_TRUE(s.custom->typeInfo().findOperation(op)->call(*s.custom, "", error));
        EXPECT_EQ(engine::VehicleSettings::mobileControlMode(), mode);
    }
}

TEST(Custom, TheJumpButtonsOpenTheDriftFreeRideInTheirCar) {
    struct Case {
        const char* op;
        int car;
    };
    for (auto [op, car] : {Case{"jump_to", 7}, {"jumpto", 2}}) {
        SCOPED_TRACE(op);
        TestWorld w;
        Preferences::setInt(keys::modes, 1);
        StuntScene s(w);
        s.build();
        w.step();
        std::string error;
        ASSERT_TRUE(s.custom->typeInfo().findOperation(op)->call(*s.custom, "", error));
        // Both operations store sub-mode 2 and differ in the car alone, 7 or 2.
        EXPECT_EQ(Preferences::getInt(keys::modes), 2);
        EXPECT_EQ(Preferences::getInt(keys::carnum), car);
        // The template controller's restart: its loading screen, then the scene again.
        EXPECT_TRUE(s.controller->Game_Elements.LoadingScreen->activeSelf());
    }
}

TEST(Custom, PoliceCarsComeAtAnyOfThePolicePositionsUnturned) {
    TestWorld w;
    // The template is registered by name, which is how policeCar refers to it further down.
    engine::PrefabRegistry::add(
        {"TestPolice", [](engine::World& world) { return world.createObject("Police"); }});
    StuntScene s(w);
    s.build();
    std::vector<GameObject*> points;
    w.build([&] {
        for (int i = 0; i < 3; ++i) {
            GameObject* p = w.make("PolicePoint" + std::to_string(i));
            // The x value tells the points apart, while the shared z of 7 shows that the car was
            // placed at one of them.
            p->transform().setPosition({float(i) * 100.0f, 0.0f, 7.0f});
            // The points are turned on purpose: a car that copied the 60 degrees would have a w of
            // cos 30, about 0.87, instead of 1.
            p->transform().setEulerAngles({0.0f, 60.0f, 0.0f});
            points.push_back(p);
            s.custom->PolicePositions.emplace_back(p);
        }
    });
    s.custom->policeCar = "TestPolice";
    w.step();
    std::set<float> used;
    // With three points and an even draw, sixty tries make it next to impossible to miss one.
    for (int n = 0; n < 60; ++n) {
        s.custom->SpawnPoliceCar();
        ASSERT_TRUE(s.custom->SpawnedCar);
        const engine::Transform& t = s.custom->SpawnedCar->transform();
        EXPECT_NEAR(t.position().z, 7.0f, 1e-4f);
        // The sign is dropped because a quaternion and its negative describe the same rotation.
        EXPECT_NEAR(std::abs(t.rotation().w), 1.0f, 1e-4f);
        used.insert(t.position().x);
    }
    EXPECT_EQ(used, (std::set<float>{0.0f, 100.0f, 200.0f}));
    s.custom->policeCar = "NoSuchPolice";
    // The last car is remembered to show that an unknown template leaves it in place and just
    // logs.
    const engine::Ref<GameObject> last = s.custom->SpawnedCar;
    s.custom->PoliceRun();
    EXPECT_EQ(s.custom->SpawnedCar.get(), last.get());
    EXPECT_TRUE(stunt_test::logged("no police car template 'NoSuchPolice'"));
}

TEST(Custom, TheTestDriveClockShowsWholeSecondsLeft) {
    struct Case {
        float left;
        const char* text;
    };
    for (auto [left, text] : {Case{50.0f, "00:50"}, {9.7f, "00:9"}, {10.0f, "00:10"}, {0.5f, "00:0"}}) {
        SCOPED_TRACE(text);
        TestWorld w;
        Preferences::setInt(keys::modes, 4);
        StuntScene s(w);
        s.build();
        w.step();
        s.custom->timee2 = left;
        w.step();
        // The text is made from the value before the frame is taken off: at 50.0 it shows 50,
        // though the clock then holds about 49.98.
        EXPECT_EQ(s.clock->text, text);
        EXPECT_NEAR(s.custom->timee2, left - 1.0f / 60.0f, 1e-4f);
    }
}

TEST(Custom, TheClockRunsOnlyInTheTestDrive) {
    TestWorld w;
    Preferences::setInt(keys::modes, 2);
    StuntScene s(w);
    s.build();
    w.step();
    // The second that follows would take this value below zero if the clock ran in this mode.
    s.custom->timee2 = 0.5f;
    w.advance(1.0f);
    EXPECT_FLOAT_EQ(s.custom->timee2, 0.5f);
    EXPECT_EQ(s.clock->text, "");
}

TEST(Custom, FiftySecondsOfTestDriveReturnToTheMenuWithOneInterstitial) {
    TestWorld w;
    // The menu has to be in the build list for the change of scene to succeed; the next test
    // leaves the list out.
    w->setBuildList({menus_test::markerScene("VT_Gameplay"), menus_test::markerScene("VT_MainMenu")});
    Preferences::setInt(keys::modes, 4);
    StuntScene s(w);
    s.build();
    w.step();
    w.advance(49.9f);
    EXPECT_FALSE(s.controller->Game_Elements.LoadingScreen->activeSelf());
    EXPECT_EQ(stunt_test::interstitialsAsked(), 0);
    w.step(); // the clock passes 0 here; the menu opens at the end of the frame
    // With the first frame this makes 1 + 2994 + 1 + 6 = 3002 frames, just over the 3000 that fill
    // 50 s, which leaves room for the scene change.
    w.step(6);
    EXPECT_EQ(w->activeSceneName(), "VT_MainMenu");
    EXPECT_NE(w->find("VT_MainMenu root"), nullptr);
    EXPECT_EQ(stunt_test::interstitialsAsked(), 1);
}

TEST(Custom, AMenuThatCannotOpenEndsTheTestDriveOnce) {
    TestWorld w;
    Preferences::setInt(keys::modes, 4);
    StuntScene s(w);
    s.build();
    w.step();
    // Less than one frame of 1/60 s is left, so the next step ends the drive.
    s.custom->timee2 = 0.01f;
    // The scene stays for 30 frames with the clock run out; the end must not be handled again in
    // any of them, hence a single request.
    w.step(30);
    EXPECT_TRUE(s.controller->Game_Elements.LoadingScreen->activeSelf());
    EXPECT_EQ(stunt_test::interstitialsAsked(), 1);
}

TEST(Custom, ButtonsAndWaterReachTheLevelTriggersAndTheDriftScorer) {
    TestWorld w;
    OfferScene o(w);
    game::RecordingScorer* scorer = nullptr;
    // The scorer goes on the driftsystem object, and the call below shows that the controller
    // finds it there.
    w.build([&] { scorer = o.s["driftsystem"]->addComponent<game::RecordingScorer>(); });
    o.s.custom->respawnner();
    EXPECT_EQ(o.triggers->respawns, 1);
    o.s.custom->driftfail();
    EXPECT_TRUE(o.s.shown("levelfailed1"));
    EXPECT_EQ(scorer->failures, 1);
    // A drift failure goes to the scorer alone and must not fail the stunt level as well.
    EXPECT_EQ(o.triggers->failures, 0);
}

TEST(Custom, ASceneWithoutItsPartsLogsAndGoesOn) {
    for (int mode : {1, 2, 3, 4}) {
        SCOPED_TRACE("modes " + std::to_string(mode));
        TestWorld w;
        Preferences::setInt(keys::modes, mode);
        game::Custom* bare = nullptr;
        // The component stands alone with none of its references set, in each of the four
        // sub-modes that have a set-up.
        w.build([&] { bare = w.make("Bare")->addComponent<game::Custom>(); });
        w.step();
        for (const engine::OperationInfo& op : game::Custom::staticType().ownOperations()) {
            std::string error;
            // The text "0.1" serves operations that take a value. The error is not checked, since
            // what counts is that the calls return and the missing parts are logged.
            op.call(*bare, "0.1", error);
        }
        // A full minute lets delayed steps come due, and the 50 s clock of the test drive too.
        w.advance(60.0f);
        EXPECT_TRUE(stunt_test::logged("is not set; skipped"));
    }
}

} // namespace

TEST(Custom, SkiesAndSoundsAreNamedInTheScene) {
    TestWorld w;
    Preferences::setInt(keys::modes, 2);
    StuntScene s(w);
    s.build();
    struct Case {
        const char* field;
        const char* text;
    };
    for (auto [field, text] : {Case{"skyboxes[0]", R"("Nowhere")"},
                               {"skyboxes[1]", R"("Test Sky Day")"},
                               {"coinssound", R"("beep")"},
                               {"positionsound", R"("coin")"}}) {
        SCOPED_TRACE(field);
        const std::string name(field);
        // "skyboxes[0]" is split into the field name and the index; a name without a bracket is
        // used whole.
        const auto bracket = name.find('[');
        const engine::FieldInfo* info = game::Custom::staticType().findField(name.substr(0, bracket));
        ASSERT_NE(info, nullptr);
        // The pointer is cast to the component base first, as locate works from an address without
        // a type.
        void* value = info->locate(static_cast<engine::Component*>(s.custom));
        const engine::FieldType* type = info->type;
        if (bracket != std::string::npos) {
            // From "0]" the number parser reads 0 and stops at the bracket, so the closing bracket
            // need not be cut off.
            value = type->element(value, std::stoul(name.substr(bracket + 1)));
            type = type->elementType();
        }
        std::string error;
        EXPECT_TRUE(type->fromText(value, text, error)) << error;
        // The value is compared with the same text it was read from, so a name must survive the
        // way in and out, even "Nowhere", which matches no material.
        EXPECT_TRUE(type->equalsText(value, text)) << type->toText(value);
    }
    EXPECT_EQ(s.custom->coinssound->name(), "beep");
    EXPECT_EQ(s.custom->positionsound->name(), "coin");
    // The drift free ride's sky is named after no material: one log line, and the sky stays.
    engine::RenderSettings::setSkybox(s.sky1);
    // The set-up runs in this step, after the fields are filled and the other sky is in place.
    w.step();
    EXPECT_EQ(engine::RenderSettings::skybox(), s.sky1);
    EXPECT_TRUE(stunt_test::logged("no sky material 'Nowhere'"));
}
