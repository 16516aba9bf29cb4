// The stunt garage's cars, read from their content file: the shipped list is one the garage can
// sell, each car is a drivable model that can be fitted with the shop's tyres and spoilers, a copy
// shows the look stored for it, and a car with a mistake in its entry is logged and left out.
#include "scenes/TemplateCars.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/CarModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/StoredLook.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using scenes::vt::CarPrice;
using scenes::vt::templateCars;

namespace {

bool logged(const std::string& a, const std::string& b) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The content root pointed at a scratch folder with one cars file, for one test.
class CarsFile {
public:
    // Takes one or more prefab entries already joined by commas. The folder made first has to be
    // the one kTemplateCarsFile lies in, since the stream does not create it.
    explicit CarsFile(const std::string& prefabs) {
        std::filesystem::create_directories(m_dir.path() / "template");
        std::ofstream(m_dir.path() / scenes::vt::kTemplateCarsFile)
            << R"({ "content": 1, "prefabs": [ )" << prefabs << " ] }";
        // Cleared before the root moves, so that a list read earlier, such as the shipped one, is
        // not taken for this file's.
        engine::content::ContentLibrary::clear();
        engine::content::ContentLibrary::setRoot(m_dir.path());
    }
    ~CarsFile() {
        engine::content::ContentLibrary::setRoot({});
        engine::content::ContentLibrary::clear();
    }

private:
    // Outlives the destructor's body, so the root is turned away before this folder object goes.
    testing_support::TempFolder m_dir{"template-cars"};
};

// The extra text lands inside params, straight after the bars, so it has to begin with a comma, as
// in , "drive": "six". The id and all four bars are always written; an entry that lacks an id or
// needs another bar value has to be spelled out by hand.
std::string car(const std::string& name, int id, const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(", "generate": "TemplateCar", "params": { "id": )" +
           std::to_string(id) + R"(, "bars": {"speed": 50, "handling": 50, "acceleration": 50, "grip": 50})" +
           extra + " } }";
}

// The path can step through children with a slash, as in "Body/Spoiler 3". A missing object and a
// switched-off one both give false.
bool shown(engine::GameObject* car, const std::string& path) {
    engine::GameObject* o = car->findChild(path);
    return o != nullptr && o->activeSelf();
}

} // namespace

TEST(TemplateCars, TheShippedListIsOneTheGarageCanSell) {
    engine::content::ContentLibrary::clear();
    const auto& cars = templateCars();
    // Car 10 is counted from 0, so the list needs at least 11 entries.
    ASSERT_GE(cars.size(), 11u) << "the garage's special caption is on car 10";
    EXPECT_EQ(cars.front().pay, CarPrice::Owned);
    std::set<int> ids;
    std::set<CarPrice> ways;
    for (const auto& c : cars) {
        SCOPED_TRACE(c.prefab);
        // insert() reports false in second when the id is already in the set, so the car that
        // repeats an id is the one that fails.
        EXPECT_TRUE(ids.insert(c.playerID).second) << "ids are unique";
        ways.insert(c.pay);
        // A price above 0 is asked only of cars that are bought; the owned car and those won by an
        // ad may have none.
        EXPECT_TRUE(c.pay == CarPrice::Owned || c.pay == CarPrice::Ad || c.price > 0);
        for (int bar : {c.speed, c.handling, c.acceleration, c.grip}) {
            EXPECT_GT(bar, 0);
            EXPECT_LE(bar, 100);
        }
    }
    EXPECT_EQ(ways.size(), 4u) << "cars for coins, for gems and by an ad, beside the starter";
}

TEST(TemplateCars, ACopyIsADrivableModelShowingItsStoredLook) {
    testing_support::TestWorld w;
    engine::content::ContentLibrary::clear();
    const auto& cars = templateCars();
    ASSERT_GE(cars.size(), 3u);
    // Looks are stored under the car's playerID, while spawnTemplateCar takes its place in the
    // list. The two are separate numbers, so the id is read from entry 2 instead of being written
    // as 2.
    const int id = cars[2].playerID;
    game::StoredLook::storeTyres(id, 2);
    game::StoredLook::storeSpoiler(id, 3);
    game::StoredLook::storeColor(id, 1);

    engine::GameObject* fitted = nullptr;
    engine::GameObject* plain = nullptr;
    // The look is stored before the cars are spawned, and the step after the build lets their
    // components run, so the checks below see the stored look already applied.
    w.build([&] {
        fitted = scenes::vt::spawnTemplateCar(w.world(), 2);
        plain = scenes::vt::spawnTemplateCar(w.world(), 1);
    });
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(plain, nullptr);
    w.step();
    EXPECT_EQ(fitted->name(), cars[2].prefab);
    EXPECT_NE(fitted->getComponent<engine::CarController>(), nullptr);
    auto* look = fitted->getComponent<game::PlayerCustomization>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->playerID, id);
    ASSERT_EQ(look->tyresModels.size(), static_cast<size_t>(scenes::vt::kTyreSets));
    ASSERT_EQ(look->allSpoiler.size(), static_cast<size_t>(scenes::vt::kSpoilers));
    // Exactly one tyre set may show on each car: set 2, as stored, on the fitted one, and set 0 on
    // the other, for which this test stores nothing.
    for (int k = 0; k < scenes::vt::kTyreSets; ++k) {
        EXPECT_EQ(shown(fitted, "Tyres " + std::to_string(k)), k == 2) << "tyre set " << k;
        EXPECT_EQ(shown(plain, "Tyres " + std::to_string(k)), k == 0) << "tyre set " << k;
    }
    for (int k = 0; k < scenes::vt::kSpoilers; ++k) {
        EXPECT_EQ(shown(fitted, "Body/Spoiler " + std::to_string(k)), k == 3) << "spoiler " << k;
    }
    const auto* body = fitted->findChild("Body")->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(body->color(), game::StoredLook::kColors[1]);
    // The other car keeps its own paint: each model has its own.
    const auto* plainBody = plain->findChild("Body")->getComponent<engine::MeshRenderer>();
    // Both cars are in the world together, so a material shared between them would show the stored
    // colour here too.
    EXPECT_NE(plainBody->color(), game::StoredLook::kColors[1]);

    // The shop's tyres ride on the car's wheels.
    engine::GameObject* wheel = fitted->findChild("Wheel FR");
    // The wheel is moved by hand and the world stepped once; the matching tyre of the visible set
    // must then have the same local position. A tyre placed only when the car is built would stay
    // behind.
    wheel->transform().setLocalPosition({0.9f, -0.2f, 1.4f});
    w.step();
    EXPECT_EQ(fitted->findChild("Tyres 2/FR")->transform().localPosition(),
              wheel->transform().localPosition());

    // The list's size is one past its last index. Such a request gives null and a log line.
    EXPECT_EQ(scenes::vt::spawnTemplateCar(w.world(), static_cast<int>(cars.size())), nullptr);
    EXPECT_TRUE(logged("garage", "no car"));
}

TEST(TemplateCars, ACarWithAMistakeIsLoggedAndLeftOut) {
    struct Case {
        const char* mistake;
        std::string entry;
        const char* logs;
    };
    // The first two entries are written out whole because car() always gives an id and bars of 50.
    // The rest add one wrong or unknown key to a sound car, except the last, which is sound in
    // itself but repeats the id of the car before it.
    for (
        const Case& c : std::vector<Case>{
            {"no id", R"({ "name": "Bad", "generate": "TemplateCar", "params": { "bars": {} } })", "id"},
            {"a bar over 100",
             R"({ "name": "Bad", "generate": "TemplateCar", "params": { "id": 5, "bars": {"speed": 140} } })",
             "0 to 100"},
            {"an unknown price", car("Bad", 5, R"(, "price": {"gold": 5})"), "price"},
            {"a free price", car("Bad", 5, R"(, "price": {"coins": 0})"), "above 0"},
            {"an unknown drive", car("Bad", 5, R"(, "drive": "six")"), "drive"},
            {"an unknown body", car("Bad", 5, R"(, "body": "tank")"), "body"},
            {"a misspelt key", car("Bad", 5, R"(, "top_sped": 200)"), "top_sped"},
            {"an id taken", car("Bad", 0), "id 0"},
        }) {
        SCOPED_TRACE(c.mistake);
        engine::clearLogLines();
        // The sound car comes first, so in the case of the taken id it is the one that keeps id 0,
        // and "Bad" is left out.
        CarsFile file(car("Good", 0) + ", " + c.entry);
        const auto& cars = templateCars();
        ASSERT_EQ(cars.size(), 1u);
        EXPECT_EQ(cars[0].prefab, "Good");
        EXPECT_TRUE(logged("cars.json", c.logs));
    }
}

TEST(TemplateCars, EachCarIsBuiltInTheBodyItsEntryNames) {
    struct Case {
        const char* extra;
        engine::CarBodyStyle body;
    };
    const Case cases[] = {
        {"", engine::CarBodyStyle::Saloon},
        {R"(, "body": "hatchback")", engine::CarBodyStyle::Hatchback},
        {R"(, "body": "coupe")", engine::CarBodyStyle::Coupe},
        {R"(, "body": "suv")", engine::CarBodyStyle::Suv},
        {R"(, "body": "racer")", engine::CarBodyStyle::Racer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        testing_support::TestWorld w;
        CarsFile file(car("Shaped", 0, c.extra));
        ASSERT_EQ(templateCars().size(), 1u);
        engine::GameObject* copy = nullptr;
        w.build([&] { copy = scenes::vt::spawnTemplateCar(w.world(), 0); });
        ASSERT_NE(copy, nullptr);
        // Compares the mesh pointers, not their shapes, so this holds only while carBody gives the
        // same mesh each time it is asked for a style.
        EXPECT_EQ(copy->findChild("Body")->getComponent<engine::MeshRenderer>()->mesh,
                  engine::carBody(c.body));
    }
    // The shipped garage is not one shape in eleven sizes.
    engine::content::ContentLibrary::clear();
    // The last CarsFile went with the loop, so the root is back at the shipped content when the
    // cars are spawned.
    testing_support::TestWorld w;
    std::set<const engine::Mesh*> bodies;
    w.build([&] {
        for (size_t k = 0; k < templateCars().size(); ++k) {
            engine::GameObject* copy = scenes::vt::spawnTemplateCar(w.world(), static_cast<int>(k));
            bodies.insert(copy->findChild("Body")->getComponent<engine::MeshRenderer>()->mesh.get());
        }
    });
    // Cars of one style share a mesh and count once in the set. The total reaches Count only if
    // every body style is used by some car in the shipped list, so removing the last car of a
    // style fails here.
    EXPECT_EQ(bodies.size(), static_cast<size_t>(engine::CarBodyStyle::Count));
}
