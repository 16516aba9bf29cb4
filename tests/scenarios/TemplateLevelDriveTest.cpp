// Every level of the template driving scene is a course a player finishes at the wheel, in the
// scene itself with the level's props and hazards live: a driver who only uses the pedals and the
// steering follows the level's own pieces in order and reaches its finish (the endless run: its
// gate) without ever meeting a hazard volume, a stop pad or the water, and picks up every coin on
// the way, for the coins lie on the line a driver takes.
#include "engine/core/Collider.h"
#include "engine/core/Log.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Links.h"
#include "game/world/VtStuntRun.h"
#include "scenes/TemplateCars.h"
#include "scenes/TemplateLevels.h"
#include "support/CourseDriver.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

/// What the car drove into, in order: the tag and name of every trigger volume it entered.
class TriggerLog : public engine::Component {
    ENGINE_COMPONENT(TriggerLog, engine::Component)

public:
    struct Entry {
        std::string tag;
        std::string name;
    };
    std::vector<Entry> entries;

    void onTriggerEnter(engine::Collider& other) override {
        const engine::GameObject& o = game::links::objectOf(other);
        entries.push_back({o.tag(), o.name()});
    }
};

ENGINE_REFLECT(TriggerLog) {}

/// How one drive went.
struct Drive {
    bool ended = false;           ///< the car reached the level's end volume
    std::vector<std::string> met; ///< hazards met before the end, each with where the car was
    std::set<std::string> coins;  ///< the coins picked up before the end
    int seconds = 0;
};

int coinsIn(const engine::GameObject& level) {
    int coins = 0;
    level.visit(true, [&](const engine::GameObject& o) {
        coins += o.compareTag("coin") ? 1 : 0;
        return true;
    });
    return coins;
}

/// Loads the scene in `mode` at `level` with car `car` and drives the level's course by its route
/// until the volume tagged `endTag` is entered (or time runs out).
Drive driveLevel(testing_support::GameSession& g, int mode, int level, int carIndex,
                 const std::string& prefab, const std::string& endTag, const engine::GameObject** laid) {
    Drive d;
    EXPECT_TRUE(
        g.play(fmt::format("pref set int modes {}\npref set int carnum {}\npref set int stuntLevels {}\n"
                           "load VT_Gameplay\nframes 2\n",
                           mode, carIndex, level)));
    const engine::GameObject* course = g.world().findByPath(prefab + "(Clone)");
    *laid = course;
    if (course == nullptr) {
        ADD_FAILURE() << "the level's course is not in the scene";
        return d;
    }
    testing_support::RouteDriver driver(testing_support::routeOf(*course));
    const engine::CarController* car0 = engine::CarController::current();
    if (car0 == nullptr) {
        ADD_FAILURE() << "no car to drive";
        return d;
    }
    auto* log = car0->gameObject().addComponent<TriggerLog>();
    size_t seen = 0;
    int frames = 0;
    for (; frames < 150 * 60 && !d.ended; ++frames) {
        const auto* car = engine::CarController::current();
        if (car == nullptr || !g.play(driver.controls(*car))) {
            ADD_FAILURE() << "the car is gone";
            break;
        }
        g.host().frame();
        for (; seen < log->entries.size() && !d.ended; ++seen) {
            const TriggerLog::Entry& e = log->entries[seen];
            if (e.tag == endTag) {
                d.ended = true;
            } else if (e.tag == "coin") {
                d.coins.insert(e.name);
            } else if (e.tag == "GameOver" || e.tag == "stop" || e.tag == "Water") {
                const Vec3 at = car->gameObject().transform().position();
                d.met.push_back(fmt::format("{} \"{}\" at {:.0f}, {:.0f}, {:.0f} ({:.0f} km/h) after {} s",
                                            e.tag, e.name, at.x, at.y, at.z, car->speed(), frames / 60));
            }
        }
        if (!d.met.empty()) {
            break;
        }
    }
    d.seconds = frames / 60;
    return d;
}

const std::vector<scenes::gameplay::StuntLevel>& levels() {
    static const std::vector<scenes::gameplay::StuntLevel> list = scenes::vtplay::templateLevels();
    return list;
}

/// The game launched with the driver's pedals in every world.
constexpr testing_support::GameSession::Setup kAtTheWheel{.drive = true};
/// A phone the ads leave alone.
constexpr const char* kPhone = "device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\nads fill A off\n"
                               "ads fill B off\n";

// The stunt levels, one after the other in one process, each with the garage's cars in turn.
TEST(TemplateLevelDrive, EveryStuntLevelIsDrivenToItsFinishWithoutMeetingAHazard) {
    ASSERT_EQ(levels().size(), 36u);
    for (int k = 0; k + 1 < static_cast<int>(levels().size()); ++k) {
        SCOPED_TRACE(levels()[size_t(k)].prefab);
        // A new launch for each level, so each drive is the same whichever levels ran before it.
        testing_support::GameSession g(kAtTheWheel);
        ASSERT_TRUE(g.play(kPhone));
        const engine::GameObject* course = nullptr;
        const int car = k % static_cast<int>(scenes::vt::templateCars().size());
        SCOPED_TRACE(fmt::format("car {}", car));
        const Drive d = driveLevel(g, 1, k, car, levels()[size_t(k)].prefab, "Finish", &course);
        ASSERT_NE(course, nullptr);
        EXPECT_TRUE(d.met.empty()) << d.met.front();
        EXPECT_TRUE(d.ended) << "no finish after " << d.seconds << " s";
        EXPECT_EQ(static_cast<int>(d.coins.size()), coinsIn(*course)) << "coins missed on the way";
        // The course's run on the car held the hazards live all the way.
        ASSERT_NE(g.world().findObjectOfType<game::VtStuntRun>(), nullptr);
        ASSERT_TRUE(g.play("frames 2\nexpect shown VtGameplayPanels/LevelComplete\n"
                           "expect hidden VtGameplayPanels/LevelFailed"));
    }
}

TEST(TemplateLevelDrive, TheEndlessRunIsDrivenToItsGateWithoutMeetingAHazard) {
    ASSERT_EQ(levels().size(), 36u);
    testing_support::GameSession g(kAtTheWheel);
    ASSERT_TRUE(g.play(kPhone));
    const engine::GameObject* course = nullptr;
    // The stored level plays no part: the endless run is always the list's last level.
    const Drive d = driveLevel(g, 3, 4, 0, levels().back().prefab, "Infinite_Mode", &course);
    ASSERT_NE(course, nullptr);
    EXPECT_TRUE(d.met.empty()) << d.met.front();
    EXPECT_TRUE(d.ended) << "no gate after " << d.seconds << " s";
    EXPECT_EQ(static_cast<int>(d.coins.size()), coinsIn(*course)) << "coins missed on the way";
    ASSERT_TRUE(g.play("frames 2\nexpect shown VtGameplayPanels/LevelComplete\n"
                       "expect text VtGameplayPanels/LevelComplete/Card/Level \"ENDLESS RUN\"\n"
                       "expect hidden VtGameplayPanels/LevelComplete/Card/Next"));
}

} // namespace
