// Content files from text to objects: every kind of broken file gives its one log line and leaves
// nothing behind, and a good file builds every kind of value, prefab instance and reference.
#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content_test {

// A record is a plain value nested in a component's field. Probe holds one directly and also a
// list of them, so both ways of reading it are covered.
struct Waypoint {
    float speed = 0.0f;
    engine::Vec3 at{0.0f};
    ENGINE_RECORD(Waypoint)
};

ENGINE_REFLECT_RECORD(Waypoint) {
    r.field("speed", &Waypoint::speed);
    r.field("at", &Waypoint::at);
}

/// A kind with a field of every value kind a file can set.
class Probe : public engine::Component {
    // The macro ties Probe to its base for the type registry; SetUp registers the resulting type
    // so that a file can name it as a "kind".
    ENGINE_COMPONENT(Probe, engine::Component)
    void awake() override {
        ++awakes;
        // Keeps the value seen at the moment of awakening, which tells fields set before awake()
        // from fields set after it.
        countAtAwake = count;
    }

    int count = 0;
    float speed = 0.0f;
    bool on = false;
    std::string label;
    engine::Vec3 offset{0.0f};
    // Eight bits hold -128 to 127, so 300 and 1000 are whole numbers that still do not fit.
    std::int8_t small = 0;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> partner;
    engine::Ref<engine::BoxCollider> box;
    std::vector<int> laps;
    std::vector<Waypoint> route;
    std::array<float, 2> pair{};
    Waypoint home;
    std::vector<engine::Ref<engine::GameObject>> marks;

    // -1 is a count that no file here sets, so it means awake() has not run.
    int countAtAwake = -1;
    // Shared by all probes and set to 0 in SetUp. The tests of broken files expect it to stay 0,
    // which also covers probes that are already destroyed.
    static inline int awakes = 0;
};

// The names given here are the keys a file uses. countAtAwake and awakes are left out, so a file
// cannot set them.
ENGINE_REFLECT(Probe) {
    r.field("count", &Probe::count);
    r.field("speed", &Probe::speed);
    r.field("on", &Probe::on);
    r.field("label", &Probe::label);
    r.field("offset", &Probe::offset);
    r.field("small", &Probe::small);
    r.field("target", &Probe::target);
    r.field("partner", &Probe::partner);
    r.field("box", &Probe::box);
    r.field("laps", &Probe::laps);
    r.field("route", &Probe::route);
    r.field("pair", &Probe::pair);
    r.field("home", &Probe::home);
    r.field("marks", &Probe::marks);
}

} // namespace content_test

namespace {

using content_test::Probe;
using engine::GameObject;
using namespace engine::content;

// Each test starts with the kind, generators and prefab that its texts name already registered,
// and with the awake counter at zero.
class ContentLoader : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry::add(Probe::staticType());
        Probe::awakes = 0;
        // Rows of plain objects along z: what a generator of course pieces does, in small.
        Generators::add("TestRow", [](const GeneratorCall& call) {
            const int count = call.params.integer("count", 1);
            const float spacing = call.params.number("spacing", 1.0f);
            if (count < 0) {
                // The generator reports its own problem and then returns false. The broken-file
                // test expects just one line for this, so the general "the generator failed" must
                // not be added on top.
                call.params.problem("'count' must not be negative");
                return false;
            }
            for (int i = 0; i < count; ++i) {
                // The pieces become children of the object that asked for them. With count 3 and
                // spacing 2 they stand at z = 0, 2 and 4.
                GameObject* o = call.world.createObject("Piece " + std::to_string(i), &call.target);
                o->transform().setLocalPosition({0.0f, 0.0f, spacing * static_cast<float>(i)});
            }
            return true;
        });
        // Fails without reporting a problem, so the builder has to supply the message itself.
        Generators::add("TestFailing", [](const GeneratorCall&) { return false; });
        // The root is named "Cone" and its count is 1, both unlike what the tests expect of an
        // instance: the name "TestCone" when the file gives none, and 9 after "set".
        engine::PrefabRegistry::add({"TestCone", [](engine::World& w) {
                                         GameObject* cone = w.createObject("Cone");
                                         cone->addComponent<Probe>()->count = 1;
                                         return cone;
                                     }});
    }

    /// Parses and, when that works, builds; the problems of both are in `report`.
    std::vector<GameObject*> load(const std::string& text, Report& report) {
        // A null document means parsing failed and its problem is already in the report, so
        // building is skipped. Parsing takes the file name from the report, so both stages name
        // the same file.
        auto doc = Document::parse(text, report.file(), report);
        return doc ? build(*doc, world.world(), report) : std::vector<GameObject*>{};
    }

    testing_support::TestWorld world;
};

/// An object "A" with a Probe whose fields are `fields` (text of JSON members).
std::string probeFile(const std::string& fields) {
    // A comma comes before the pasted text, so `fields` must hold at least one member. The single
    // object and component give the place "A > components[0]" that the cases expect.
    return R"({"content": 1, "objects": [{"name": "A", "components": [{"kind": "Probe", )" + fields + "}]}]}";
}

// One row of the table: a text with a single fault, and what its one problem must say. A row has
// either a line number, for text that is not valid JSON, or the place of an object, or neither
// when the fault belongs to the whole file.
struct BrokenFile {
    const char* name;
    std::string text;
    int line;          ///< expected line of the problem, 0 when it names an object instead
    const char* where; ///< expected part of the object path ("" for the file itself)
    const char* what;  ///< expected part of the message
};

TEST_F(ContentLoader, EveryBrokenFileGivesOneLineNamingFileAndPlaceAndLeavesNothing) {
    std::string deepChildren = R"({"name": "L0")";
    // Each pass opens a children list inside the object before it and leaves both open; the second
    // loop closes the 70 levels and the last bracket closes L0. The result is valid JSON, so the
    // limit on children has to reject it, not the parser's syntax check.
    for (int i = 1; i <= 70; ++i) {
        deepChildren += R"(, "children": [{"name": "L)" + std::to_string(i) + '"';
    }
    for (int i = 1; i <= 70; ++i) {
        deepChildren += "}]";
    }
    deepChildren += "}";
    const std::vector<BrokenFile> cases = {
        {"bad syntax", "{\n  \"content\": 1,\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", 4, "",
         "syntax error"},
        {"cut short", "{\"content\": 1,\n \"objects\": [\n", 3, "", "syntax error"},
        {"not an object", "[1, 2]", 0, "", "should hold an object"},
        {"wrong content version", R"({"content": 2, "objects": []})", 0, "", "content version 2"},
        {"no content version", R"({"objects": []})", 0, "", "no \"content\" version"},
        {"unknown top key", R"({"content": 1, "objects": [], "levels": []})", 0, "", "unknown key 'levels'"},
        {"unknown object key", R"({"content": 1, "objects": [{"name": "A", "positon": [1, 2, 3]}]})", 0, "A",
         "unknown key 'positon'"},
        {"unknown component",
         R"({"content": 1, "objects": [{"name": "A", "components": [{"kind": "Rocket"}]}]})", 0,
         "A > components[0]", "unknown component kind 'Rocket'"},
        {"abstract component",
         R"({"content": 1, "objects": [{"name": "A", "components": [{"kind": "Component"}]}]})", 0,
         "A > components[0]", "cannot be added from a file"},
        {"unknown field", probeFile(R"("cuont": 3)"), 0, "A > components[0]",
         "unknown field 'cuont' of Probe"},
        {"text for a bool", probeFile(R"("on": "yes")"), 0, "A > components[0]", "field 'on' of Probe"},
        {"fraction for an int", probeFile(R"("count": 1.5)"), 0, "A > components[0]",
         "expected a whole number"},
        {"number for a text", probeFile(R"("label": 5)"), 0, "A > components[0]", "expected a text"},
        {"vector of the wrong size", probeFile(R"("offset": [1, 2])"), 0, "A > components[0]",
         "expected [x, y, z]"},
        {"float past its range", probeFile(R"("speed": 1e300)"), 0, "A > components[0]",
         "number out of range"},
        {"int past its range", probeFile(R"("small": 300)"), 0, "A > components[0]",
         "field 'small' of Probe: integer out of range"},
        {"list element of the wrong kind", probeFile(R"("laps": [1, "two"])"), 0, "A > components[0]",
         "laps' of Probe: [1]: expected a whole number"},
        {"unknown record field", probeFile(R"("home": {"sped": 1})"), 0, "A > components[0]",
         "unknown field 'sped'"},
        {"fixed list of the wrong length", probeFile(R"("pair": [1, 2, 3])"), 0, "A > components[0]",
         "exactly 2 elements"},
        {"dangling path", probeFile(R"("target": "Nowhere/Post")"), 0, "A > components[0]",
         "no object at 'Nowhere/Post'"},
        {"reference to an object without the kind", probeFile(R"("box": "A")"), 0, "A > components[0]",
         "has no component of the kind"},
        {"unknown prefab", R"({"content": 1, "objects": [{"name": "A", "prefab": "Rocket"}]})", 0, "A",
         "unknown prefab 'Rocket'"},
        {"unknown generator", R"({"content": 1, "objects": [{"name": "A", "generate": "Rokcet"}]})", 0, "A",
         "unknown generator 'Rokcet'"},
        {"generator that fails", R"({"content": 1, "objects": [{"name": "A", "generate": "TestFailing"}]})",
         0, "A > TestFailing", "the generator failed"},
        {"generator's own problem", R"({"content": 1, "objects": [{"name": "A", "generate": "TestRow",
            "params": {"count": -1}}]})",
         0, "A > TestRow", "'count' must not be negative"},
        {"misspelt generator parameter", R"({"content": 1, "objects": [{"name": "A", "generate": "TestRow",
            "params": {"cuont": 2}}]})",
         0, "A > TestRow", "unknown key 'cuont'"},
        {"missing parent", R"({"content": 1, "objects": [{"name": "A", "parent": "City/Nowhere"}]})", 0, "A",
         "no parent object at 'City/Nowhere'"},
        {"set without the component",
         R"({"content": 1, "objects": [{"name": "A", "set": {"Probe": {"count": 1}}}]})", 0, "A > set.Probe",
         "no Probe component to set"},
        {"deep brackets", std::string(100000, '['), 1, "", "nested more than"},
        {"deep children", R"({"content": 1, "objects": [)" + deepChildren + "]}", 0, "L0/L1",
         "children nested"},
        {"file over the size limit", std::string(Document::kMaxFileBytes + 1, ' '), 0, "", "larger than"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        engine::clearLogLines();
        // The world is shared by all the cases, so the count is taken afresh for each one, and an
        // object left by one case is blamed on that case.
        const size_t objectsBefore = world->objectCount();
        Report report("levels/broken.json");
        const std::vector<GameObject*> built = load(c.text, report);
        EXPECT_TRUE(built.empty());
        // More than one problem fails as well: a fault must not set off follow-up messages. This
        // is an ASSERT because the next line reads the first problem, and its message allows for
        // an empty report.
        ASSERT_EQ(report.size(), 1u) << (report.empty() ? "" : report.problems()[0].text());
        const Problem& p = report.problems()[0];
        EXPECT_EQ(p.line, c.line) << p.text();
        // find("") succeeds at position 0, so the rows with an empty place accept whatever place
        // is reported.
        EXPECT_NE(p.where.find(c.where), std::string::npos) << p.text();
        EXPECT_NE(p.what.find(c.what), std::string::npos) << p.text();
        // With a line the text starts like "levels/broken.json:4: ", without one like
        // "levels/broken.json: ".
        const std::string expectedStart =
            c.line > 0 ? "levels/broken.json:" + std::to_string(c.line) + ": " : "levels/broken.json: ";
        EXPECT_EQ(p.text().rfind(expectedStart, 0), 0u) << p.text();
        // The log has to hold the same text as the report, and it was cleared at the start of this
        // case.
        EXPECT_TRUE(engine::logContains(p.text())) << p.text();
        // The step lets pending removals and awakenings happen before the count, so a half-built
        // object can neither linger nor wake up late unnoticed.
        world.step();
        EXPECT_EQ(world->objectCount(), objectsBefore) << "a broken file left objects behind";
        EXPECT_EQ(world->findByPath("A"), nullptr);
    }
    // Checked after the loop: the counter is not reset between cases, so a single awakening in any
    // of them shows up here.
    EXPECT_EQ(Probe::awakes, 0) << "a component of a broken file awoke";
}

TEST_F(ContentLoader, AGoodFileBuildsObjectsFieldsPrefabsGeneratorsAndReferences) {
    // These two exist before the file is built, so the file can use them as a parent ("Anchor")
    // and as the target of a path ("Anchor/Pole").
    GameObject* anchor = world.make("Anchor");
    GameObject* pole = world.make("Pole", anchor);
    const std::string text = R"({
      "content": 1,
      "objects": [
        { "name": "Track", "tag": "Course", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [
            { "kind": "Probe", "count": 3, "speed": 2.5, "on": true, "label": "say \"hi\"\nbye", "offset": [1, 2, 3],
              "small": -7, "target": "Track/Ramp/Lip", "partner": "Track/Ramp", "box": "Track/Box",
              "laps": [3, 1, 2], "route": [{"speed": 4, "at": [1, 0, 0]}, {"speed": 8}],
              "home": {"speed": 1.5, "at": [0, 1, 0]}, "pair": [1, 2], "marks": ["Track", "Anchor/Pole", null] }
          ],
          "children": [
            { "name": "Ramp", "components": [{"kind": "Probe", "count": 7}],
              "children": [{"name": "Lip", "shown": false}] },
            { "prefab": "TestCone", "name": "Cone A", "position": [0, 0, 5], "set": {"Probe": {"count": 9}} },
            { "prefab": "TestCone", "position": [0, 0, 6] },
            { "name": "Row", "generate": "TestRow", "params": {"count": 3, "spacing": 2} },
            { "name": "Box", "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [12, 4, 3]}] }
          ] },
        { "name": "Sign", "parent": "Anchor", "position": [0, 5, 0] }
      ]
    })";
    Report report("levels/good.json");
    const std::vector<GameObject*> roots = load(text, report);
    // The message is put together only when the assertion fails, so problems()[0] is not read from
    // an empty list.
    ASSERT_TRUE(report.empty()) << report.problems()[0].text();
    // Roots are the file's top-level objects. Sign counts as one although its "parent" hangs it
    // under Anchor.
    ASSERT_EQ(roots.size(), 2u);
    GameObject* track = roots[0];
    EXPECT_EQ(track->name(), "Track");
    EXPECT_EQ(track->tag(), "Course");
    EXPECT_EQ(track->transform().localPosition(), engine::Vec3(1, 2, 3));
    // The angle goes through the transform's rotation and back, so it is compared with a
    // tolerance, while position and scale must match exactly.
    EXPECT_NEAR(track->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(track->transform().localScale(), engine::Vec3(2, 2, 2));
    EXPECT_EQ(roots[1]->parent(), anchor);
    EXPECT_EQ(roots[1]->transform().localPosition(), engine::Vec3(0, 5, 0));

    auto* probe = track->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->countAtAwake, 3) << "fields are set before the component awakes";
    EXPECT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->on);
    // The raw string passes \" and \n on as they stand, and the JSON parser turns them into a
    // quote and a line break.
    EXPECT_EQ(probe->label, "say \"hi\"\nbye");
    EXPECT_EQ(probe->offset, engine::Vec3(1, 2, 3));
    EXPECT_EQ(probe->small, -7);
    EXPECT_EQ(probe->laps, (std::vector<int>{3, 1, 2}));
    // The second waypoint gives a speed but no "at"; leaving out a record's field is not a
    // problem.
    ASSERT_EQ(probe->route.size(), 2u);
    EXPECT_EQ(probe->route[0].at, engine::Vec3(1, 0, 0));
    EXPECT_EQ(probe->route[1].speed, 8.0f);
    EXPECT_EQ(probe->home.speed, 1.5f);
    EXPECT_EQ(probe->home.at, engine::Vec3(0, 1, 0));
    EXPECT_EQ(probe->pair, (std::array<float, 2>{1, 2}));

    GameObject* ramp = track->findChild("Ramp");
    GameObject* lip = track->findChild("Ramp/Lip");
    ASSERT_NE(lip, nullptr);
    EXPECT_FALSE(lip->activeSelf());
    // Track's probe names objects that come later in the file, such as its own grandchild Lip, so
    // references can be resolved only once the objects exist.
    EXPECT_EQ(probe->target.get(), lip) << "a path to a hidden object of the file";
    // A reference to a component is written as the path of its object; the field's type decides
    // which component is taken from it.
    EXPECT_EQ(probe->partner.get(), ramp->getComponent<Probe>());
    EXPECT_EQ(probe->box.get(), track->findChild("Box")->getComponent<engine::BoxCollider>());
    // The null keeps its place in the list as an empty reference, so there are three entries and
    // not two.
    ASSERT_EQ(probe->marks.size(), 3u);
    EXPECT_EQ(probe->marks[0].get(), track);
    EXPECT_EQ(probe->marks[1].get(), pole) << "a path into the world";
    EXPECT_EQ(probe->marks[2].get(), nullptr);

    GameObject* cone = track->findChild("Cone A");
    ASSERT_NE(cone, nullptr);
    // The prefab's function sets count to 1, so 9 shows that "set" is applied after the prefab is
    // built.
    EXPECT_EQ(cone->getComponent<Probe>()->count, 9) << "\"set\" changes the prefab's component";
    EXPECT_EQ(cone->transform().localPosition(), engine::Vec3(0, 0, 5));
    EXPECT_NE(track->findChild("TestCone"), nullptr) << "an unnamed instance is named after its prefab";
    GameObject* row = track->findChild("Row");
    ASSERT_EQ(row->childCount(), 3u);
    // The third piece has index 2 and stands at 2 x 2 = 4 along z, which shows that both
    // parameters reached the generator.
    EXPECT_EQ(row->child(2)->transform().localPosition(), engine::Vec3(0, 0, 4));
    auto* collider = track->findChild("Box")->getComponent<engine::BoxCollider>();
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_EQ(collider->size(), engine::Vec3(12, 4, 3));
}

TEST_F(ContentLoader, OneBadValueLeavesNothingOfTheFileAndNothingAwakes) {
    GameObject* holder = world.make("Holder");
    // The fault is in the last object on purpose: First with its child, and Second with its four
    // generated pieces, come before it in the file, so this tests that good objects go too.
    const std::string text = R"({"content": 1, "objects": [
        {"name": "First", "components": [{"kind": "Probe", "count": 1}], "children": [{"name": "Inner"}]},
        {"name": "Second", "generate": "TestRow", "params": {"count": 4}},
        {"name": "Third", "components": [{"kind": "Probe", "small": 1000}]}
    ]})";
    // Holder is already counted here, so the number must be exactly the same afterwards.
    const size_t before = world->objectCount();
    Report report("levels/partly.json");
    auto doc = Document::parse(text, report.file(), report);
    ASSERT_NE(doc, nullptr) << "the value is of the right kind; only building finds it out of range";
    // Passing holder puts the file's roots under it, which gives one place to look for leftovers.
    EXPECT_TRUE(build(*doc, world.world(), report, holder).empty());
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report.problems()[0].text().find("Third > components[0]"), std::string::npos);
    // Asked before the step: First must be out of reach under its parent at once, even if its
    // removal is finished later.
    EXPECT_EQ(holder->findChild("First"), nullptr);
    world.step();
    EXPECT_EQ(world->objectCount(), before);
    EXPECT_EQ(holder->childCount(), 0u);
    EXPECT_EQ(Probe::awakes, 0);
}

TEST_F(ContentLoader, APrefabDefinitionBuildsOnItsOwnAndFromObjectsOfTheSameFile) {
    const std::string text = R"({"content": 1,
      "objects": [{"name": "Use", "children": [{"prefab": "Gate", "position": [0, 0, 9]}]}],
      "prefabs": [{"name": "Gate", "components": [{"kind": "Probe", "count": 4, "target": "Gate/Post"}],
                   "children": [{"name": "Post"}]}]})";
    Report report("levels/prefabs.json");
    auto doc = Document::parse(text, report.file(), report);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->findPrefab("Gate"), nullptr);
    // "Post" appears only inside the definition of Gate, so the search of listed objects must not
    // find it.
    EXPECT_EQ(doc->findObject("Post"), nullptr) << "prefab definitions are not listed objects";
    ASSERT_NE(doc->findObject("Gate"), nullptr) << "an unnamed instance goes by its prefab's name";
    // What is found is the entry under "Use" that refers to the prefab, not the definition, which
    // has no prefab of its own.
    EXPECT_EQ(doc->findObject("Gate")->prefab, "Gate");
    // Builds the definition directly, without an object that refers to it. Its path "Gate/Post"
    // starts with the prefab's own name and must lead to the child of this very instance.
    GameObject* gate = buildObject(*doc, *doc->findPrefab("Gate"), world.world(), report);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getComponent<Probe>()->target.get(), gate->findChild("Post"));
    const auto roots = build(*doc, world.world(), report);
    ASSERT_EQ(roots.size(), 1u);
    GameObject* used = roots[0]->findChild("Gate");
    ASSERT_NE(used, nullptr) << "the file's own prefab is found without registering it";
    EXPECT_EQ(used->getComponent<Probe>()->count, 4);
    // The position comes from the entry that uses the prefab, while the count of 4 above comes
    // from the definition.
    EXPECT_EQ(used->transform().localPosition(), engine::Vec3(0, 0, 9));
    EXPECT_TRUE(report.empty());
}

TEST_F(ContentLoader, APrefabThatContainsItselfIsAProblemNotAStackOverflow) {
    const std::string text =
        R"({"content": 1, "prefabs": [{"name": "Loop", "children": [{"prefab": "Loop"}]}]})";
    Report report("levels/loop.json", false);
    auto doc = Document::parse(text, report.file(), report);
    // Parsing accepts the file, since "Loop" is a prefab the file does define; the circle is
    // noticed only when it is built.
    ASSERT_NE(doc, nullptr);
    // Each Loop would hold another Loop without end, so the build must give up by itself and
    // return null with at least one problem. How many are reported is left open, unlike in the
    // table of broken files.
    EXPECT_EQ(buildObject(*doc, doc->prefabs()[0], world.world(), report), nullptr);
    EXPECT_FALSE(report.empty());
    // One step after the abandoned build, so that anything still waiting to be removed or awakened
    // is dealt with inside this test.
    world.step();
}

} // namespace
