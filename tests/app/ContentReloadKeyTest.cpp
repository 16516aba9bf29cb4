// The designers' reload key: a level file edited while its level is played comes back on F5 as the
// file now reads, and an edit that breaks the file leaves the level as it was, with the file named.
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::content::ContentLibrary;

/// The shipped content, copied where the test may edit it, and the game pointed at the copy.
class EditableContent {
public:
    EditableContent() {
        fs::copy(fs::path(TARMAC_SOURCE_DIR) / "assets", m_dir.path(), fs::copy_options::recursive);
        ContentLibrary::clear();
        ContentLibrary::setRoot(m_dir.path());
    }
    ~EditableContent() {
        ContentLibrary::setRoot({});
        ContentLibrary::clear();
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(m_dir.path() / relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(m_dir.path() / relative, std::ios::trunc) << text;
    }

private:
    testing_support::TempFolder m_dir{"editable-content"};
};

/// The ramps of the stunt level being played (-1 when no level is in the scene).
int rampsOfTheLevel(engine::World& world, const std::string& level) {
    engine::GameObject* root = world.findByPath(level + "(Clone)");
    if (root == nullptr) {
        return -1;
    }
    int ramps = 0;
    root->visit(true, [&](const engine::GameObject& o) {
        ramps += o.name() == "Ramp" ? 1 : 0;
        return true;
    });
    return ramps;
}

bool logged(const std::string& a, const std::string& b) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ContentReloadKey, F5BuildsTheEditedLevelAgainAndABrokenEditKeepsTheLastGoodOne) {
    EditableContent content;
    const std::string file = "levels/stunt/01.json";
    testing_support::GameSession game(testing_support::GameSession::Setup{.drive = true});
    ASSERT_TRUE(game.play("pref set int mode 4\npref set int stuntLevels 0\nload Gameplay\nframes 2\n"));
    const int before = rampsOfTheLevel(game.world(), "StuntLevel 01");
    ASSERT_GE(before, 1);

    // One more jump before the finish, saved while the level is played.
    std::string text = content.read(file);
    const std::string finish = R"({"finish": {}})";
    const size_t at = text.find(finish);
    ASSERT_NE(at, std::string::npos);
    text.insert(at, R"({"ramp": {"rise": 1.6}}, {"gap": {"length": 8, "drop": 2.6}}, {"platform": 60}, )");
    content.write(file, text);
    ASSERT_TRUE(game.play("frames 2\n"));
    EXPECT_EQ(rampsOfTheLevel(game.world(), "StuntLevel 01"), before) << "nothing changes before the key";

    ASSERT_TRUE(game.play("press F5\nframes 1\nrelease F5\nframes 3\n"));
    EXPECT_EQ(game.world().activeSceneName(), "Gameplay");
    EXPECT_EQ(rampsOfTheLevel(game.world(), "StuntLevel 01"), before + 1) << "the edited level is played";

    // A slip of the keyboard: the file no longer parses. The level stays as it last read well.
    content.write(file, text.substr(0, text.size() / 2));
    ASSERT_TRUE(game.play("press F5\nframes 1\nrelease F5\nframes 3\n"));
    EXPECT_EQ(rampsOfTheLevel(game.world(), "StuntLevel 01"), before + 1);
    EXPECT_TRUE(logged("01.json", "last good")) << "the broken file is named";
}

} // namespace
