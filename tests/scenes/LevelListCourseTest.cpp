// The level-list course generator and the level list read from its files: a course with a mistake
// gives one log line naming its file and what is wrong and is left out; a sound course carries the
// pads the car's PlayerDetection reacts to where the file puts them; and the shipped levels grow
// harder through the list.
#include "scenes/LevelListCourse.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The params text is spliced in as it stands, so it must be a whole JSON object with its own
// braces. Every file made here names its prefab "Test road", so a test with two files tells them
// apart by the file name in the log.
std::string levelFile(const std::string& params) {
    return R"({ "content": 1, "prefabs": [ { "name": "Test road", "generate": "LevelListCourse", "params": )" +
           params + " } ] }";
}

// Held without its outer braces, which the tests add. "back" is measured from the far end of the
// platform laid before: on the 120 m platform, a row of coins at back 100 begins 120 - 100 = 20 m
// in. The pad test below takes its expected counts and places from this text, so the two change
// together.
const std::string kGood =
    R"("start": [0, 20, 0], "width": 12, "track": [ {"platform": 120}, {"coins": {"count": 3, "back": 100}},
       {"hurdle": {"back": 30, "side": 2}}, {"failPad": {"back": 60, "side": "left"}}, {"checkpoint": {}},
       {"ramp": {"rise": 2}}, {"gap": {"length": 12, "drop": 3}}, {"platform": 100}, {"turn": -30},
       {"width": 9}, {"platform": 60}, {"finish": {}} ])";

// Points the content root at a scratch folder for as long as it lives. The root is shared by the
// whole program, so one instance has to go before the next is made, and the library is cleared at
// both ends to keep one test's content out of the next.
class LevelFolder {
public:
    LevelFolder() {
        std::filesystem::create_directories(m_dir.path() / scenes::levellist::kLevelFolder);
        engine::content::ContentLibrary::clear();
        engine::content::ContentLibrary::setRoot(m_dir.path());
    }
    ~LevelFolder() {
        engine::content::ContentLibrary::setRoot({});
        engine::content::ContentLibrary::clear();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the level list is read.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir.path() / scenes::levellist::kLevelFolder / name) << text;
    }

private:
    testing_support::TempFolder m_dir{"levellist-levels"};
};

// Both texts must stand in the same line, in either order; a file name in one line and the
// complaint in another do not count.
bool logged(const std::string& a, const std::string& b) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The pieces of a built course by tag (or by name when untagged).
std::map<std::string, int> countPieces(const engine::GameObject& course) {
    // Only direct children of the course are counted. A kind with no pieces has no entry rather
    // than a 0, and at() throws on a missing key, so a check that allows for none asks count()
    // first.
    std::map<std::string, int> n;
    for (const engine::GameObject* piece : course.children()) {
        ++n[piece->tag().empty() || piece->tag() == "Untagged" ? piece->name() : piece->tag()];
    }
    return n;
}

} // namespace

TEST(LevelListCourse, ACourseWithAMistakeIsLoggedAndLeftOut) {
    struct Case {
        const char* mistake;
        std::string params;
        const char* logs;
    };
    const std::string track = R"("start": [0, 20, 0], "width": 12, "track": )";
    // Ends in a comma, so a piece must follow. Opening with a sound 120 m platform gets a case
    // past the rule that a course starts with a platform, which leaves its own mistake as the one
    // to be reported.
    const std::string run = R"({"platform": 120}, )";
    // The figures are set against the 120 m run and the 12 m road. Five coins 6 m apart span 24 m,
    // so a row begun 10 m before the end runs 14 m past it; back 130 lies before the platform's
    // start; side 9 is beyond the 6 m between centre line and edge.
    for (const Case& c : std::vector<Case>{
             {"no start", R"("width": 12, "track": [)" + run + R"({"finish": {}}])", "start"},
             {"too narrow", R"("start": [0, 20, 0], "width": 3, "track": [)" + run + R"({"finish": {}}])",
              "width"},
             {"no finish", track + "[" + run + R"({"platform": 80}])", "no finish"},
             {"a piece after the finish", track + "[" + run + R"({"finish": {}}, {"platform": 40}])",
              "after the finish"},
             {"no pieces", track + "[]", "no pieces"},
             {"a start on a ramp", track + R"([{"ramp": 2}, {"platform": 80}, {"finish": {}}])",
              "starts with a platform"},
             {"an unknown piece", track + "[" + run + R"({"coin": 2}, {"finish": {}}])", "coin"},
             {"a misspelt key", track + "[" + run + R"({"coins": {"cuont": 3}}, {"finish": {}}])", "cuont"},
             {"coins on no platform", track + "[" + run + R"({"turn": 20}, {"coins": 3}, {"finish": {}}])",
              "after a platform"},
             {"coins past the platform's start",
              track + "[" + run + R"({"coins": {"count": 3, "back": 130}}, {"finish": {}}])", "back"},
             {"a row of coins running off its platform",
              track + "[" + run + R"({"coins": {"count": 5, "back": 10, "spacing": 6}}, {"finish": {}}])",
              "back"},
             {"no coins in the row", track + "[" + run + R"({"coins": 0}, {"finish": {}}])", "1 to 10"},
             {"a hurdle off the road",
              track + "[" + run + R"({"hurdle": {"back": 20, "side": 9}}, {"finish": {}}])", "side"},
             {"a fail pad on no side",
              track + "[" + run + R"({"failPad": {"back": 40, "side": "middle"}}, {"finish": {}}])",
              "middle"},
             {"a turn right round", track + "[" + run + R"({"turn": 150}, {"finish": {}}])", "turn"},
             {"a short finish", track + "[" + run + R"({"finish": {"length": 10}}])", "finish's length"},
         }) {
        SCOPED_TRACE(c.mistake);
        LevelFolder folder;
        folder.write("01.json", levelFile("{" + kGood + "}"));
        folder.write("02.json", levelFile("{" + c.params + "}"));
        // Cleared just before the read, so that a line left by the previous case cannot pass for
        // this one's.
        engine::clearLogLines();
        const std::vector<scenes::levellist::Level> levels = scenes::levellist::levels();
        ASSERT_EQ(levels.size(), 1u) << "the sound level stays, the broken one is left out";
        EXPECT_EQ(levels[0].prefab, "Test road");
        EXPECT_TRUE(logged("02.json", c.logs)) << "no log line about " << c.logs << " in 02.json";
        EXPECT_FALSE(logged("01.json", "")) << "the sound file gave a log line";
    }
}

TEST(LevelListCourse, ASoundCourseCarriesEveryPadItsFileNames) {
    LevelFolder folder;
    folder.write("01.json", levelFile("{" + kGood + "}"));
    const std::vector<scenes::levellist::Level> levels = scenes::levellist::levels();
    ASSERT_EQ(levels.size(), 1u);
    // The file's start is (0, 20, 0); the car's place is 10 m further along z and 0.6 m higher.
    EXPECT_EQ(levels[0].start, engine::Vec3(0.0f, 20.6f, 10.0f));
    testing_support::TestWorld w;
    // Placed at the origin without rotation, so the pieces' world positions can be compared with
    // the distances in the file.
    engine::GameObject* course = w->instantiate(engine::PrefabRegistry::find(levels[0].prefab),
                                                engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(course, nullptr);
    const std::map<std::string, int> n = countPieces(*course);
    struct Case {
        const char* piece;
        int count;
    };
    for (auto [piece, count] : {Case{"Coin", 3},
                                {"hurdle", 1},
                                {"checkpoint", 1},
                                {"LevelComplete", 1},
                                {"finishRotate", 1},
                                {"carStop", 1},
                                {"Ramp", 1},
                                {"EndCameraPoint", 1}}) {
        EXPECT_EQ(n.count(piece) ? n.at(piece) : 0, count) << piece;
    }
    // The fail pad and the fall volume under the course both end the level.
    EXPECT_EQ(n.at("GameFail"), 2);
    // The coins stand in a row along the centre line from 20 m into the first platform, 6 m apart.
    std::vector<float> along;
    for (const engine::GameObject* piece : course->children()) {
        if (piece->compareTag("Coin")) {
            EXPECT_FLOAT_EQ(piece->transform().position().x, 0.0f);
            along.push_back(piece->transform().position().z);
        }
    }
    // The file gives no spacing, so the 6 m step is the generator's default. The comparison is
    // exact and in child order, so the coins have to be added from the near end to the far one.
    EXPECT_EQ(along, (std::vector<float>{20.0f, 26.0f, 32.0f}));
    // A hurdle is a loose body a car knocks away.
    const engine::GameObject* hurdle = course->findChild("Hurdle 0");
    ASSERT_NE(hurdle, nullptr);
    ASSERT_NE(hurdle->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_LT(hurdle->getComponent<engine::Rigidbody>()->mass(), 50.0f);
    EXPECT_FLOAT_EQ(hurdle->transform().position().x, 2.0f);
}

TEST(LevelListCourse, TheShippedLevelsGrowHarderThroughTheList) {
    // No LevelFolder here: the list comes from the library's default root, which the other tests
    // put back when their folder goes.
    const std::vector<scenes::levellist::Level> levels = scenes::levellist::levels();
    ASSERT_EQ(levels.size(), static_cast<size_t>(scenes::levellist::kListLevels));
    testing_support::TestWorld w;
    size_t lastPieces = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE(levels[k].file);
        engine::GameObject* course = w->instantiate(engine::PrefabRegistry::find(levels[k].prefab),
                                                    engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(course, nullptr);
        const std::map<std::string, int> n = countPieces(*course);
        // Every level pays at least the three coins of its opening straight and ends at a finish.
        EXPECT_GE(n.count("Coin") ? n.at("Coin") : 0, 3);
        EXPECT_EQ(n.at("LevelComplete"), 1);
        // The piece count stands for difficulty, and equal counts pass. Starting from 0 lets the
        // first level through, and the count is kept before the course is destroyed.
        EXPECT_GE(course->childCount(), lastPieces) << "a level has fewer pieces than the one before";
        lastPieces = course->childCount();
        w->destroy(course);
        w.step();
    }
}
