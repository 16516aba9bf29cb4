// The city's content file as the driving scene reads it: what a designer changes in a copy of the
// file is where the game puts it (the start, a speed camera's limit, the police's spots), and a
// broken or missing file is one log line naming it while the scene still builds and runs.
#include "scenes/CityContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Gamplay.h"
#include "game/world/SpeedCapture.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::content::ContentLibrary;
using nlohmann::json;

/// The shipped city file, parsed, for a test to change.
json shippedCity() {
    std::ifstream in(fs::path(TARMAC_SOURCE_DIR) / "assets" / scenes::gameplay::kCityFile);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

/// The object called `name` in a content file's object list (depth first), or null.
json* objectNamed(json& objects, const std::string& name) {
    for (json& o : objects) {
        if (o.value("name", "") == name) {
            return &o;
        }
        if (o.contains("children")) {
            if (json* found = objectNamed(o["children"], name)) {
                return found;
            }
        }
    }
    return nullptr;
}

/// The game, headless, reading its content from a folder of the test's own (its city file written
/// by the test) instead of the shipped one; the shipped content again afterwards.
class CityFileTest : public testing::Test {
protected:
    void TearDown() override {
        m_game.reset();
        ContentLibrary::setRoot({});
        ContentLibrary::clear();
    }

    /// Starts the game on content whose city file is `text`, or has none when `text` is empty.
    testing_support::GameSession& start(const std::string& text) {
        m_game = std::make_unique<testing_support::GameSession>();
        if (!text.empty()) {
            fs::create_directories((m_content / scenes::gameplay::kCityFile).parent_path());
            std::ofstream(m_content / scenes::gameplay::kCityFile) << text;
        }
        ContentLibrary::setRoot(m_content.path());
        ContentLibrary::clear();
        engine::clearLogLines();
        return *m_game;
    }

    /// Lines logged since the start that name the city file.
    static std::vector<std::string> cityLines() {
        std::vector<std::string> out;
        for (const std::string& line : engine::logLines()) {
            if (line.find("city.json") != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    testing_support::TempFolder m_content{"city-content"};
    std::unique_ptr<testing_support::GameSession> m_game;
};

TEST_F(CityFileTest, FreeRoamStartsWhereTheFileSaysWithItsCameraLimits) {
    // The start moved to the avenue one road east, and the first camera asking for more.
    json city = shippedCity();
    (*objectNamed(city["objects"], "car_pos"))["position"] = {123, 0.6, -200};
    (*objectNamed(city["objects"], "SpeedCamera 0"))["params"]["required"] = 75;
    testing_support::GameSession& g = start(city.dump(2));
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nseconds 1\n"));
    EXPECT_EQ(cityLines(), std::vector<std::string>{});

    const engine::Vec3 spawn{123.0f, 0.6f, -200.0f};
    EXPECT_LT(glm::length(scenes::gameplay::citySpawn() - spawn), 1e-4f);
    engine::CarController* car = engine::CarController::current();
    ASSERT_NE(car, nullptr);
    const engine::Vec3 at = car->gameObject().transform().position();
    // Standing on the road there, settled on its wheels.
    EXPECT_LT(glm::length(engine::Vec3(at.x, 0.0f, at.z) - engine::Vec3(spawn.x, 0.0f, spawn.z)), 0.5f);
    EXPECT_NEAR(at.y, spawn.y, 0.2f);
    ASSERT_TRUE(
        g.play("expect SpeedCapture@\"SpeedCameras/FreeRoam/SpeedCamera 0/Head\".RequiredSpeed 75\n"
               "expect text \"GameplayHUD/Markers/CameraLabel 0/Required\" \"75\"\n"
               "expect SpeedCapture@\"SpeedCameras/FreeRoam/SpeedCamera 1/Head\".RequiredSpeed 80\n"));
}

TEST_F(CityFileTest, ThePursuitsPoliceWaitAndComeWhereTheFileSays) {
    // One reinforcement spot only, 60 m ahead of the start, and the first police car moved.
    json city = shippedCity();
    (*objectNamed(city["objects"], "PolicePositions"))["children"] =
        json::array({{{"name", "PoliceSpot"}, {"position", {3, 0.6, -140}}}});
    (*objectNamed(city["objects"], "PoliceCarA"))["position"] = {-3, 0.6, -100};
    testing_support::GameSession& g = start(city.dump(2));
    ASSERT_TRUE(g.play("pref set int mode 2\nload Gameplay\nframes 1\n"
                       "expect Gamplay.SpawnedCar \"PoliceCar(Clone)\"\n"));
    EXPECT_EQ(cityLines(), std::vector<std::string>{});
    auto* level = g.world().findObjectOfType<game::Gamplay>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->PolicePositions.size(), 1u);
    EXPECT_LT(glm::length(level->SpawnedCar->transform().position() - engine::Vec3(3.0f, 0.6f, -140.0f)),
              1.0f);
    engine::GameObject* first = g.world().findByPath("PursuitMap/PoliceCarA");
    ASSERT_NE(first, nullptr);
    EXPECT_LT(glm::length(first->transform().position() - engine::Vec3(-3.0f, 0.6f, -100.0f)), 1.0f);
}

TEST_F(CityFileTest, ABrokenCityFileIsOneLineAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<std::string()> text; ///< the city file ("" for none)
        const char* lineNames;             ///< what the log line names besides the file
        bool roads;                        ///< the road grid is still built
        bool circle;                       ///< so is the mission circle
    };
    const std::vector<Case> cases{
        {"no file", [] { return std::string(); }, "", false, false},
        {"not JSON", [] { return shippedCity().dump(2).substr(0, 900); }, "", false, false},
        {"an unknown field",
         [] {
             json city = shippedCity();
             (*objectNamed(city["objects"], "traffic_spawner"))["components"][0]["carsMax"] = 18;
             return city.dump(2);
         },
         "carsMax", false, false},
        {"a grid without its spacing",
         [] {
             json city = shippedCity();
             (*objectNamed(city["objects"], "env_game"))["params"].erase("roadSpacing");
             return city.dump(2);
         },
         "roadSpacing", false, true},
        {"a quiet zone watching no camera",
         [] {
             json city = shippedCity();
             (*objectNamed(city["objects"], "SpeedCamera 1"))["children"][0]["components"][1]["mytrigger"] =
                 "SpeedCameras/FreeRoam/SpeedCamera 9/Head";
             return city.dump(2);
         },
         "SpeedCamera 9", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::GameSession& g = start(c.text());
        ASSERT_TRUE(
            g.play("pref set int mode 1\nload Gameplay\nseconds 6\npress Up\nseconds 2\nrelease Up\n"));
        EXPECT_EQ(g.world().activeSceneName(), "Gameplay");
        const std::vector<std::string> lines = cityLines();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines.front().find(c.lineNames), std::string::npos) << lines.front();
        // The driving goes on: the chosen car is driven, the interface is up.
        EXPECT_NE(engine::CarController::current(), nullptr);
        ASSERT_TRUE(g.play("expect shown \"Mobile Controls\"\nexpect hidden GameplayPanels/LevelFailed\n"));
        EXPECT_EQ(g.world().findByPath("env_game/Roads") != nullptr, c.roads);
        EXPECT_EQ(g.world().findByPath("MissionCircle") != nullptr, c.circle);
        m_game.reset();
    }
}

TEST_F(CityFileTest, TheCityIsDrawnInPiecesNoBiggerThanABlock) {
    // The renderer leaves out what is out of view or away from the shadowed ground piece by
    // piece: a street, a wall or a row of buildings gathered across the whole city would be drawn
    // whole every frame.
    testing_support::GameSession& g = start("");
    ContentLibrary::setRoot({});
    ContentLibrary::clear();
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nframes 2\n"));
    engine::GameObject* env = g.world().findByPath("env_game");
    ASSERT_NE(env, nullptr);
    const std::optional<scenes::gameplay::CityLayout> layout = scenes::gameplay::cityLayout();
    ASSERT_TRUE(layout.has_value());
    const float block = layout->roads[1] - layout->roads[0];
    int pieces = 0;
    for (engine::MeshRenderer* r : env->getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->gameObject().name() == "Ground") {
            continue; // the grass under everything: one flat piece, hidden where the city stands
        }
        ++pieces;
        const engine::Mat4 m = r->transform().localToWorld();
        const float scale = std::max({glm::length(engine::Vec3(m[0])), glm::length(engine::Vec3(m[1])),
                                      glm::length(engine::Vec3(m[2]))});
        EXPECT_LT(r->mesh->boundingRadius() * scale, block) << r->gameObject().name();
    }
    EXPECT_GT(pieces, 100) << "the blocks, roads and lamps are drawn block by block";
}

TEST_F(CityFileTest, WithoutTheCityFileEveryModeStillSetsUpAndDrives) {
    // The modes wire the city's parts into the level controller, the clock and the mission: with
    // none of them there, each logs what it lacks and plays on.
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        testing_support::GameSession& g = start("");
        ASSERT_TRUE(g.play("pref set int mode " + std::to_string(mode) +
                           "\nload Gameplay\nseconds 6\npress Up\nseconds 3\nrelease Up\n"
                           "tap Escape\nframes 1\nexpect shown GameplayPanels/Pause\n"));
        EXPECT_EQ(g.world().activeSceneName(), "Gameplay");
        EXPECT_EQ(cityLines().size(), 1u);
        EXPECT_NE(engine::CarController::current(), nullptr);
        m_game.reset();
    }
}

} // namespace
