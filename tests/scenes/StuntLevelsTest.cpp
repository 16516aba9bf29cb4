// The stunt course generator and the level list read from level files: a course with a mistake in
// it gives one log line naming its file and what is wrong, and the level is left out of the list;
// the game goes on with the levels that read well.
#include "scenes/StuntLevels.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "scenes/TemplateLevels.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

/// A level file with these course parameters (the JSON inside "params").
std::string levelFile(const std::string& params) {
    // The raw text stops right after "params":, so the argument has to be a complete JSON object;
    // the tail then closes the prefab, the list and the file in that order.
    return R"({ "content": 1, "prefabs": [ { "name": "Test course", "generate": "StuntCourse", "params": )" +
           params + " } ] }";
}

/// A sound course, to break one thing in at a time.
const std::string kGood =
    R"("start": [0, 30, -110], "width": 10, "track": [ {"platform": {"length": 120, "rails": true}},
       {"bottles": {"back": 40, "rows": 2}}, {"ramp": {"rise": 2}}, {"gap": {"length": 12, "drop": 3}},
       {"platform": 90}, {"savePoint": {}}, {"turn": -30}, {"descent": {"length": 24, "drop": 6}},
       {"width": 6}, {"platform": 40}, {"finish": {}} ])";

/// The content root pointed at a scratch folder holding level files, for one test.
class LevelFolder {
public:
    // The stunt level folder is made even if a test writes nothing into it, so the main list then
    // finds an empty folder rather than a missing one. The library is cleared before the root
    // moves, so that content from an earlier test is not taken for this folder's.
    LevelFolder() {
        std::filesystem::create_directories(m_dir.path() / scenes::gameplay::kStuntLevelFolder);
        engine::content::ContentLibrary::clear();
        engine::content::ContentLibrary::setRoot(m_dir.path());
    }
    // Turns the root away first and clears after, so nothing read from the scratch folder is left
    // for the next test.
    ~LevelFolder() {
        engine::content::ContentLibrary::setRoot({});
        engine::content::ContentLibrary::clear();
    }
    void write(const std::string& name, const std::string& text,
               const char* folder = scenes::gameplay::kStuntLevelFolder) {
        // An output stream does not create folders, and the constructor makes only the default
        // one, so a test that names another folder needs this. It does nothing when the folder is
        // already there.
        std::filesystem::create_directories(m_dir.path() / folder);
        std::ofstream(m_dir.path() / folder / name) << text;
    }

private:
    // Members are destroyed after the destructor's body has run, so the root no longer points here
    // by the time this folder object goes.
    testing_support::TempFolder m_dir{"stunt-levels"};
};

// Looks for one line that holds both texts, in either order. This ties a complaint to its file:
// the right words logged about another file do not count.
bool logged(const std::string& a, const std::string& b) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each case puts a sound 01.json beside a 02.json with a single mistake, then checks three things:
// the list keeps one level, the log names 02.json together with the mistake, and 01.json is not
// mentioned. A new rule in the generator can be covered by adding a row.
TEST(StuntLevels, ACourseWithAMistakeIsLoggedAndLeftOut) {
    struct Case {
        const char* mistake;
        std::string params;
        const char* logs; ///< what the log line says
    };
    // Stops before the track's value, so a case can supply the list itself, even an empty one, and
    // can still add course keys such as hazardDepth after it. Cases about the start or the width
    // spell out the whole text instead.
    const std::string track = R"("start": [0, 30, -110], "width": 10, "track": )";
    // The trailing comma means that another piece has to follow. As a sound first platform, it
    // keeps the "starts with a platform" rule from answering in place of the mistake under test.
    const std::string run = R"({"platform": 120}, )";
    // Limits are tested against the 120 m run: 20 coins 8 m apart need 19 * 8 = 152 m, bottles at
    // back 130 and a stop pad at back 200 lie before its start, and coins at back -3 lie past its
    // end. A descent dropping 8 m in 10 m is refused, while the sound course's 6 m in 24 m passes.
    // Each template case lacks one thing only: the one without a ramp gives a mission, and those
    // with a missing or negative mission have a ramp.
    for (const Case& c : std::vector<Case>{
             {"a negative length", track + "[" + run + R"({"platform": -5}, {"finish": {}}])", "length"},
             {"a zero width",
              R"("start": [0, 30, -110], "width": 0, "track": [)" + run + R"({"finish": {}}])", "width"},
             {"no width", R"("start": [0, 30, -110], "track": [)" + run + R"({"finish": {}}])", "width"},
             {"no start", R"("width": 10, "track": [)" + run + R"({"finish": {}}])", "start"},
             {"a start that is not a point",
              R"("start": 5, "width": 10, "track": [)" + run + R"({"finish": {}}])", "start"},
             {"no finish", track + "[" + run + R"({"ramp": 2}, {"gap": 10}, {"platform": 80}])", "no finish"},
             {"a piece after the finish", track + "[" + run + R"({"finish": {}}, {"platform": 40}])",
              "after the finish"},
             {"no pieces", track + "[]", "no pieces"},
             {"a first piece the car cannot start on",
              track + R"([{"ramp": 2}, {"platform": 80}, {"finish": {}}])", "starts with a platform"},
             {"an unknown piece", track + "[" + run + R"({"rmap": 2}, {"finish": {}}])", "rmap"},
             {"a misspelt key",
              track + "[" + run + R"({"gap": {"lenght": 12}}, {"platform": 80}, {"finish": {}}])", "lenght"},
             {"a misspelt course key", track + "[" + run + R"({"finish": {}}], "hazzardDepth": 20)",
              "hazzardDepth"},
             {"a value of the wrong kind",
              track + "[" + run + R"({"ramp": {"rise": "high"}}, {"finish": {}}])", "rise"},
             {"rails that are not a flag",
              track + R"([{"platform": {"length": 120, "rails": "yes"}}, {"finish": {}}])", "rails"},
             {"a piece of two kinds", track + "[" + run + R"({"ramp": 2, "gap": 10}, {"finish": {}}])",
              "one key"},
             {"bottles on no platform",
              track + "[" + run + R"({"ramp": 2}, {"bottles": {"back": 1}}, {"finish": {}}])",
              "after a platform"},
             {"bottles behind the platform",
              track + "[" + run + R"({"bottles": {"back": 130}}, {"finish": {}}])", "back"},
             {"bottles on no side",
              track + "[" + run + R"({"bottles": {"back": 10, "side": "middle"}}, {"finish": {}}])",
              "middle"},
             {"no turn at all", track + "[" + run + R"({"turn": 0}, {"finish": {}}])", "turn"},
             {"a turn right round", track + "[" + run + R"({"turn": 200}, {"finish": {}}])", "turn"},
             {"a slope too steep to follow",
              track + "[" + run + R"({"descent": {"length": 10, "drop": 8}}, {"finish": {}}])", "slope"},
             {"a bridge too narrow", track + "[" + run + R"({"width": 2}, {"platform": 40}, {"finish": {}}])",
              "width"},
             {"a hazard too near", track + "[" + run + R"({"finish": {}}], "hazardDepth": 5)", "hazardDepth"},
             {"coins on no platform", track + "[" + run + R"({"ramp": 2}, {"coins": 3}, {"finish": {}}])",
              "after a platform"},
             {"more coins than the platform holds",
              track + "[" + run + R"({"coins": {"count": 20, "spacing": 8}}, {"finish": {}}])", "do not fit"},
             {"no coins in a row", track + "[" + run + R"({"coins": 0}, {"finish": {}}])", "1 to 20"},
             {"coins past the platform's end",
              track + "[" + run + R"({"coins": {"count": 2, "back": -3}}, {"finish": {}}])", "do not fit"},
             {"a stop pad on no platform",
              track + "[" + run + R"({"ramp": 2}, {"stop": {"back": 3}}, {"finish": {}}])",
              "after a platform"},
             {"a stop pad behind the platform",
              track + "[" + run + R"({"stop": {"back": 200}}, {"finish": {}}])", "does not fit"},
             {"a stop pad on no side",
              track + "[" + run + R"({"stop": {"back": 30, "side": "middle"}}, {"finish": {}}])", "middle"},
             {"a stop pad in a car's lane",
              R"("start": [0, 30, -110], "width": 5, "track": [)" + run +
                  R"({"stop": {"back": 30}}, {"finish": {}}])",
              "no room"},
             {"a piece after the endless gate", track + "[" + run + R"({"endless": {}}, {"platform": 40}])",
              "after the finish"},
             {"a template course with no mission",
              R"("template": true, )" + track + "[" + run +
                  R"({"ramp": 2}, {"gap": 10}, {"platform": 80}, {"finish": {}}])",
              "mission"},
             {"a template course with no ramp",
              R"("template": true, "mission": 0, )" + track + "[" + run + R"({"finish": {}}])", "has a ramp"},
             {"a mission below 0",
              R"("template": true, "mission": -1, )" + track + "[" + run +
                  R"({"ramp": 2}, {"gap": 10}, {"platform": 80}, {"finish": {}}])",
              "mission"},
         }) {
        SCOPED_TRACE(c.mistake);
        LevelFolder folder;
        folder.write("01.json", levelFile("{" + kGood + "}"));
        folder.write("02.json", levelFile("{" + c.params + "}"));
        // Emptied after the files are written and just before they are read, so that the checks
        // below see only this case's lines.
        engine::clearLogLines();
        const std::vector<scenes::gameplay::StuntLevel> levels = scenes::gameplay::stuntLevels();
        // The first level is indexed next, so the size is asserted rather than expected. A failed
        // assert returns from the test, and the folder's destructor still restores the root.
        ASSERT_EQ(levels.size(), 1u) << "the sound level stays, the broken one is left out";
        EXPECT_EQ(levels[0].prefab, "Test course");
        EXPECT_TRUE(logged("02.json", c.logs)) << "no log line about " << c.logs << " in 02.json";
        EXPECT_FALSE(logged("01.json", "")) << "the sound file gave a log line";
    }
}

// The start of a level is where the car stands on its first platform: 10 m along it, on the road.
TEST(StuntLevels, TheStartIsOnTheFirstPlatformAndTheCourseBuildsFromItsPrefab) {
    LevelFolder folder;
    folder.write("07.json", levelFile("{" + kGood + "}"));
    const std::vector<scenes::gameplay::StuntLevel> levels = scenes::gameplay::stuntLevels();
    ASSERT_EQ(levels.size(), 1u);
    // From the file's start (0, 30, -110): 10 m along z gives -110 + 10 = -100, and the car stands
    // 0.6 m above the platform's height of 30.
    EXPECT_EQ(levels[0].start, engine::Vec3(0.0f, 30.6f, -100.0f));
    testing_support::TestWorld w;
    const engine::Prefab prefab = engine::PrefabRegistry::find(levels[0].prefab);
    ASSERT_TRUE(prefab.valid());
    engine::GameObject* course = w->instantiate(prefab, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(course, nullptr);
    int ramps = 0;
    int finishes = 0;
    // The ramp is found by its name and the finish by its tag, so renaming the one or retagging
    // the other fails the counts below.
    for (const engine::GameObject* piece : course->children()) {
        ramps += piece->name() == "Ramp" ? 1 : 0;
        finishes += piece->compareTag("Finish") ? 1 : 0;
    }
    EXPECT_EQ(ramps, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_NE(course->findChild("GameOverVolume"), nullptr);
    EXPECT_NE(course->findChild("Beacon"), nullptr);
}

// The template driving scene's list holds only courses laid with the template layout; a plain
// course in its folder is logged and left out.
TEST(StuntLevels, TheTemplateListLeavesOutCoursesWithoutTheTemplateLayout) {
    LevelFolder folder;
    const char* templates = scenes::vtplay::kTemplateLevelFolder;
    // The extra keys can be put in front because kGood carries no outer braces. kGood also has a
    // ramp, which a template course must have.
    folder.write("01.json", levelFile(R"({"template": true, "mission": 0, )" + kGood + "}"), templates);
    // The same course without the two keys, so the missing template layout is the only reason for
    // it to be left out.
    folder.write("02.json", levelFile("{" + kGood + "}"), templates);
    engine::clearLogLines();
    const std::vector<scenes::gameplay::StuntLevel> levels = scenes::vtplay::templateLevels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(levels[0].templateLayout);
    EXPECT_NE(levels[0].file.find("01.json"), std::string::npos);
    EXPECT_TRUE(logged("02.json", "template"));
    EXPECT_FALSE(logged("01.json", ""));
    // The main game's list does not read the template folder.
    EXPECT_TRUE(scenes::gameplay::stuntLevels().empty());
}
