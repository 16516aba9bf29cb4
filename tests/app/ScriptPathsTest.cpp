// How driver scripts name things, on a small scene of its own: a kind finds its first shown
// component (a hidden or dying one only when nothing else fits), an @path may hold dots, fields go
// through records, lists and component references, and every miss says what was missing.
#include "app/ScriptPaths.h"

#include "engine/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

struct Stint {
    ENGINE_RECORD(Stint)
    int lap = 0;
    std::string tyre;
};

ENGINE_REFLECT_RECORD(Stint) {
    r.field("lap", &Stint::lap);
    r.field("tyre", &Stint::tyre);
}

/// A pit board: a number, a list of records, and references to an object and another board.
class Pitboard : public engine::Component {
    ENGINE_COMPONENT(Pitboard, engine::Component)
    int laps = 0;
    std::vector<Stint> stints;
    engine::Ref<engine::GameObject> car;
    engine::Ref<Pitboard> crew;
};

ENGINE_REFLECT(Pitboard) {
    r.field("laps", &Pitboard::laps);
    r.field("stints", &Pitboard::stints);
    r.field("car", &Pitboard::car);
    r.field("crew", &Pitboard::crew);
}

/// A kind found only on a hidden object.
class Lollipop : public engine::Component {
    ENGINE_COMPONENT(Lollipop, engine::Component)
};

ENGINE_REFLECT(Lollipop) {}

/// Roots in this order: Scrap (shown, being destroyed, a board), Garage (hidden; child "v1.2" with
/// a board and a lollipop), Pit (shown, the board the scripts mean; child Bay), Car (tagged Player).
class ScriptPathsTest : public ::testing::Test {
protected:
    ScriptPathsTest() {
        // Kinds are registered by name explicitly; these two belong to this test alone.
        engine::TypeRegistry::add(Pitboard::staticType());
        engine::TypeRegistry::add(Lollipop::staticType());
        engine::GameObject* scrap = tw.make("Scrap");
        scrap->addComponent<Pitboard>()->laps = 99;
        engine::GameObject* garage = tw.make("Garage");
        engine::GameObject* spare = tw.make("v1.2", garage);
        Pitboard* spareBoard = spare->addComponent<Pitboard>();
        spareBoard->laps = 7;
        spare->addComponent<Lollipop>();
        garage->setActive(false);
        engine::GameObject* pit = tw.make("Pit");
        tw.make("Bay", pit);
        engine::GameObject* car = tw.make("Car");
        car->setTag("Player");
        board = pit->addComponent<Pitboard>();
        board->laps = 3;
        board->stints = {{12, "soft"}, {30, "hard"}};
        board->car = car;
        board->crew = spareBoard;
        tw->destroy(scrap); // due at the end of the frame, which never comes here
    }
    TestWorld tw;
    Pitboard* board = nullptr;
};

TEST_F(ScriptPathsTest, TargetsFindTheComponentAScriptMeans) {
    struct Case {
        const char* target;
        const char* found; ///< "Kind on path", or the error
    };
    const Case cases[] = {
        {"Pitboard", "Pitboard on Pit"}, // not the dying one, not the hidden one
        {"Pitboard@Garage/v1.2", "Pitboard on Garage/v1.2"},
        {"Pitboard@\"Garage/v1.2\"", "Pitboard on Garage/v1.2"},
        {"Lollipop", "Lollipop on Garage/v1.2"}, // hidden, but the only one
        {"Pitboard@Car", "no Pitboard on 'Car'"},
        {"Pitboard@Nowhere", "no object at 'Nowhere'"},
        {"Nonesuch", "no component kind 'Nonesuch'"},
        {"Text", "no Text in scene ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::string error;
        engine::Component* found = app::resolveTarget(tw.world(), c.target, error);
        const std::string text =
            found ? found->typeInfo().name() + std::string(" on ") + found->gameObject().path() : error;
        EXPECT_EQ(text, c.found);
    }
}

TEST_F(ScriptPathsTest, FieldsGoThroughRecordsListsAndReferences) {
    struct Case {
        const char* path;
        const char* found; ///< the field's value as text, or the error
    };
    const Case cases[] = {
        {"Pitboard.laps", "3"},
        {"Pitboard@Garage/v1.2.laps", "7"}, // the dot in the object's name is not the field's
        {"Pitboard.crew.laps", "7"},
        {"Pitboard.stints[1].tyre", "\"hard\""},
        {"Pitboard.stints[0].lap", "12"},
        {"Pitboard.stints[2]", "index 2 is past the end (2 elements)"},
        {"Pitboard.stints[x]", "bad index in 'Pitboard.stints[x]'"},
        {"Pitboard.pace", "Pitboard has no field 'pace'"},
        {"Pitboard.stints[0].pace", "record has no field 'pace'"},
        {"Pitboard.crew.pace", "Pitboard has no field 'pace'"},
        {"Pitboard@Garage/v1.2.crew.laps", "the reference before 'laps' is empty"},
        {"Pitboard.laps.x", "'x' is not a record or component reference"},
        {"Pitboard@Nowhere.laps", "no object at 'Nowhere'"},
        {"Pitboard", "'Pitboard' is not TARGET.field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        app::FieldRef ref;
        engine::Component* owner = nullptr;
        std::string error;
        const bool ok = app::resolveField(tw.world(), c.path, ref, &owner, error);
        EXPECT_EQ(ok ? ref.type->toText(ref.address) : error, c.found);
    }
    // The owner is the component the path starts from, not the one a reference leads to.
    app::FieldRef ref;
    engine::Component* owner = nullptr;
    std::string error;
    ASSERT_TRUE(app::resolveField(tw.world(), "Pitboard.crew.laps", ref, &owner, error));
    EXPECT_EQ(owner, board);
}

TEST_F(ScriptPathsTest, ObjectsByPathTagFieldKindOrName) {
    struct Case {
        const char* object;
        const char* found; ///< the object's path, or the error
    };
    const Case cases[] = {
        {"Pit", "Pit"},
        {"\"Pit\"", "Pit"},
        {"Garage/v1.2", "Garage/v1.2"}, // a path finds hidden objects too
        {"#Player", "Car"},
        {"#Crowd", "no shown object tagged 'Crowd'"},
        {"Pitboard.car", "Car"},
        {"Pitboard.crew", "Garage/v1.2"},
        {"Pitboard@Garage/v1.2.car", "'Pitboard@Garage/v1.2.car' refers to no object"},
        {"Pitboard.pace", "Pitboard has no field 'pace'"},
        {"Pitboard", "Pit"},
        {"Bay", "Pit/Bay"}, // a name found anywhere in the shown tree
        {"Nothing", "no object 'Nothing'"},
        {"", "no object named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        std::string error;
        engine::GameObject* found = app::resolveObject(tw.world(), c.object, error);
        EXPECT_EQ(found ? found->path() : error, c.found);
    }
}

} // namespace
