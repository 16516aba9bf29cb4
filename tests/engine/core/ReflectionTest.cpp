// Reflection: every field kind a component can show, read and written as text, compared with a
// float tolerance, looked up through base kinds; operations with each argument kind; a property
// whose setter clamps; kinds made by name, references pointed at objects and lists resized, as
// content files do.
#include "engine/core/Reflection.h"

#include "tests/engine/core/CoreTestSupport.h"

#include <array>
#include <climits>

namespace engine {
namespace {

using testing_support::TestWorld;

// Reverse is negative on purpose: an enum field reads and writes as its signed number, so Reverse
// must come out as "-1".
enum class Gear { Reverse = -1, Neutral = 0, First = 1, Second = 2 };

struct Lap {
    ENGINE_RECORD(Lap)
    int number = 0;
    float seconds = 0.0f;
    std::string driver;
};

// The order of these calls is the order in the record's text, {number, seconds, driver}, and the
// index order of `fields()`. BadTextIsRefusedAndLeavesTheValue fetches the driver as element 2, so
// a field added before it would break that test.
ENGINE_REFLECT_RECORD(Lap) {
    r.field("number", &Lap::number);
    r.field("seconds", &Lap::seconds);
    r.field("driver", &Lap::driver);
}

/// A component with one field of every kind and one operation per argument kind.
class Dashboard : public Component {
    ENGINE_COMPONENT(Dashboard, Component)

    int laps = 0;
    float speed = 0.0f;
    bool lights = false;
    std::string title;
    Vec2 stick{0.0f};
    Vec3 offset{0.0f};
    Vec4 tint{1.0f};
    Ref<GameObject> target;
    Ref<Component> anyPart;
    Ref<Dashboard> twin;
    std::vector<int> scores;
    std::vector<Lap> history;
    std::array<float, 2> mirrors{0.0f, 0.0f};
    Gear gear = Gear::Neutral;

    float fillAmount() const { return m_fill; }
    // Clamping to 0..1 makes a write through the setter visible: writing "1.5" leaves 1.0, whereas
    // a write straight into `m_fill` would leave 1.5.
    void setFillAmount(float v) { m_fill = clamp01(v); }

    // The operations append to this log instead of changing the fields, so a test can tell both
    // that a call ran and what its text argument was converted to. It is not registered as a
    // field.
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset"); }
    void SetLaps(int n) { calls.push_back("SetLaps " + std::to_string(n)); }
    void Boost(float f) { calls.push_back("Boost " + reflect::formatFloat(f)); }
    void Lights(bool on) { calls.push_back(std::string("Lights ") + (on ? "on" : "off")); }
    void Rename(const std::string& s) { calls.push_back("Rename " + s); }
    void Follow(GameObject* o) { calls.push_back("Follow " + reflect::objectPath(o)); }
    int Count() { return static_cast<int>(calls.size()); } // a result is ignored

private:
    float m_fill = 0.0f;
};

// `laps` has to stay the first registration, because KindsAreFoundByNameAndThroughTheirBase
// expects it directly after the fields inherited from Component.
ENGINE_REFLECT(Dashboard) {
    r.field("laps", &Dashboard::laps);
    r.field("speed", &Dashboard::speed);
    r.field("lights", &Dashboard::lights);
    r.field("title", &Dashboard::title);
    r.field("stick", &Dashboard::stick);
    r.field("offset", &Dashboard::offset);
    r.field("tint", &Dashboard::tint);
    r.field("target", &Dashboard::target);
    r.field("anyPart", &Dashboard::anyPart);
    r.field("twin", &Dashboard::twin);
    r.field("scores", &Dashboard::scores);
    r.field("history", &Dashboard::history);
    r.field("mirrors", &Dashboard::mirrors);
    r.field("gear", &Dashboard::gear);
    // This goes in by getter and setter rather than by member pointer, since `m_fill` is private
    // and must be reached through the clamp. It is still looked up by name like a field.
    r.property("fillAmount", &Dashboard::fillAmount, &Dashboard::setFillAmount);
    r.op("Reset", &Dashboard::Reset);
    r.op("SetLaps", &Dashboard::SetLaps);
    r.op("Boost", &Dashboard::Boost);
    r.op("Lights", &Dashboard::Lights);
    r.op("Rename", &Dashboard::Rename);
    r.op("Follow", &Dashboard::Follow);
    r.op("Count", &Dashboard::Count);
}

/// A kind derived from another reflected kind.
class SportDashboard : public Dashboard {
    ENGINE_COMPONENT(SportDashboard, Dashboard)
    float turbo = 0.0f;
    void Launch() { calls.push_back("Launch"); }
};

// Only the members added here are registered. Those of Dashboard are found by following the base
// kind, so listing them again would make `ownFields()` larger than the one entry the tests expect.
ENGINE_REFLECT(SportDashboard) {
    r.field("turbo", &SportDashboard::turbo);
    r.op("Launch", &SportDashboard::Launch);
}

class ReflectionTest : public ::testing::Test {
protected:
    // Builds the paths the tests write as text: "garage", "garage/car" with `dash` on it, and
    // "sport", a separate root object. The garage itself has no component, which makes it the
    // object that a component reference must refuse.
    void SetUp() override {
        // Kinds are found by name once registered, as each module's register call does for its own.
        TypeRegistry::add(Dashboard::staticType());
        TypeRegistry::add(SportDashboard::staticType());
        garage = tw.make("garage");
        car = tw.make("car", garage);
        dash = car->addComponent<Dashboard>();
        sport = tw.make("sport")->addComponent<SportDashboard>();
    }

    // A missing field fails the test here but still returns a reference, to an empty FieldInfo
    // whose `type` is null. The helpers below check `type` before using it, so a wrong name gives
    // a failed expectation instead of a crash.
    static const FieldInfo& field(const Component& c, std::string_view name) {
        const FieldInfo* f = c.typeInfo().findField(name);
        EXPECT_NE(f, nullptr) << name;
        static const FieldInfo none{};
        return f ? *f : none;
    }
    // `locate` turns the address of an owner into the address of one of its values. The owner is a
    // component here; for the fields of a Lap it is the list element that holds the record.
    static void* at(Component& c, const FieldInfo& f) { return f.locate(static_cast<void*>(&c)); }
    static std::string text(Component& c, std::string_view name) {
        const FieldInfo& f = field(c, name);
        return f.type ? f.type->toText(at(c, f)) : "?";
    }
    /// Writes `value` and returns the error (empty on success).
    static std::string write(Component& c, std::string_view name, std::string_view value) {
        const FieldInfo& f = field(c, name);
        std::string error;
        if (f.type && !f.type->fromText(at(c, f), value, error)) {
            // A refusal without a message is a failure in itself. Returning "?" then keeps the
            // result non-empty, so the caller still sees that the write was refused.
            EXPECT_FALSE(error.empty()) << "a refusal says why";
            return error.empty() ? "?" : error;
        }
        return "";
    }
    // Text that cannot be parsed for the field's kind counts as not equal, so false can mean a
    // different value or unreadable text.
    static bool equals(Component& c, std::string_view name, std::string_view value) {
        const FieldInfo& f = field(c, name);
        return f.type && f.type->equalsText(at(c, f), value);
    }
    static std::string call(Component& c, std::string_view op, std::string_view arg) {
        const OperationInfo* o = c.typeInfo().findOperation(op);
        // This text comes from the helper and not from the operation, which lets a test tell an
        // unknown name from a refused argument.
        if (o == nullptr) {
            return "no such operation";
        }
        std::string error;
        return o->call(c, arg, error) ? "" : error;
    }

    // The objects and components below live in this world and the fixture holds only plain
    // pointers to them. Once a test has destroyed one and stepped, its pointer must not be used
    // again.
    TestWorld tw;
    GameObject* garage = nullptr;
    GameObject* car = nullptr;
    Dashboard* dash = nullptr;
    SportDashboard* sport = nullptr;
};

TEST_F(ReflectionTest, EveryFieldKindReadsAsText) {
    dash->laps = -3;
    dash->speed = 0.1f;
    dash->lights = true;
    // Holds a double quote, a backslash and a line break, the characters that must be escaped for
    // the text to stay on one line and be read back.
    dash->title = "say \"hi\" \\ twice\nnow";
    dash->stick = {0.5f, -1.0f};
    dash->offset = {1.0f, 2.5f, -3.0f};
    dash->tint = {1.0f, 0.0f, 0.25f, 1.0f};
    dash->target = car;
    dash->anyPart = sport;
    // The reference is declared for Dashboard and receives a SportDashboard, so the text must come
    // from the object the component sits on and not depend on the exact kind.
    dash->twin = sport;
    dash->scores = {1, 2, 3};
    dash->history = {{1, 62.5f, "Ana"}, {2, 61.0f, "Bo"}};
    dash->mirrors = {0.5f, 0.25f};
    dash->gear = Gear::Reverse;
    dash->setFillAmount(0.75f);

    struct Case {
        const char* name;
        ValueKind kind;
        const char* text;
    };
    // The kinds group several C++ types: the enum reports Int, Vec2, Vec3 and Vec4 report Vector,
    // and both `std::vector` and `std::array` report List. Whole floats lose their decimals, so
    // 61.0f reads "61".
    for (auto [name, kind, expected] : {
             Case{"laps", ValueKind::Int, "-3"},
             {"speed", ValueKind::Float, "0.1"},
             {"lights", ValueKind::Bool, "true"},
             {"title", ValueKind::String, R"("say \"hi\" \\ twice\nnow")"},
             {"stick", ValueKind::Vector, "(0.5, -1)"},
             {"offset", ValueKind::Vector, "(1, 2.5, -3)"},
             {"tint", ValueKind::Vector, "(1, 0, 0.25, 1)"},
             {"target", ValueKind::Object, "garage/car"},
             {"anyPart", ValueKind::Component, "sport"},
             {"twin", ValueKind::Component, "sport"},
             {"scores", ValueKind::List, "[1, 2, 3]"},
             {"history", ValueKind::List,
              R"([{number: 1, seconds: 62.5, driver: "Ana"}, {number: 2, seconds: 61, driver: "Bo"}])"},
             {"mirrors", ValueKind::List, "[0.5, 0.25]"},
             {"gear", ValueKind::Int, "-1"},
             {"fillAmount", ValueKind::Float, "0.75"},
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(field(*dash, name).type->kind(), kind);
        EXPECT_EQ(text(*dash, name), expected);
        EXPECT_TRUE(equals(*dash, name, expected));
    }

    // References read "null" when unset or when their target is gone.
    EXPECT_EQ(text(*sport, "target"), "null");
    // `destroy` takes effect during the next step, so the step must come before the checks.
    // `sport` is dangling afterwards, which is why its own unset `target` is read first.
    tw->destroy(&sport->gameObject());
    tw.step();
    EXPECT_EQ(text(*dash, "twin"), "null");
    EXPECT_EQ(text(*dash, "anyPart"), "null");
}

// The third column differs from the second where several spellings are accepted: "+7" reads back
// as 7, "0" as false, bare words gain quotes, and "1 2 3" becomes "(1, 2, 3)".
TEST_F(ReflectionTest, WrittenTextReadsBackTheSame) {
    struct Case {
        const char* name;
        const char* written;
        const char* readBack;
    };
    // The rows run in order on the same component, so the last row for a name decides what the
    // checks after the loop see. For `target` that is "null", for `gear` it is "2".
    for (auto [name, written, readBack] : {
             Case{"laps", "42", "42"},
             {"laps", "+7", "7"},
             {"laps", "-2147483648", "-2147483648"},
             {"speed", "12.75", "12.75"},
             {"speed", "-0.001", "-0.001"},
             {"speed", "3", "3"},
             {"lights", "true", "true"},
             {"lights", "0", "false"},
             {"title", R"("quoted \"text\"")", R"("quoted \"text\"")"},
             {"title", "bare words", R"("bare words")"},
             {"title", R"("")", R"("")"},
             {"stick", "(3, 4)", "(3, 4)"},
             {"offset", "(0.5, -2, 10)", "(0.5, -2, 10)"},
             {"offset", "1 2 3", "(1, 2, 3)"},
             {"tint", "(0.1, 0.2, 0.3, 0.4)", "(0.1, 0.2, 0.3, 0.4)"},
             {"target", "garage", "garage"},
             {"target", R"("garage/car")", "garage/car"},
             {"target", "null", "null"},
             {"anyPart", "sport", "sport"},
             {"twin", "sport", "sport"},
             {"twin", "garage/car", "garage/car"},
             {"gear", "2", "2"},
             {"fillAmount", "0.25", "0.25"},
         }) {
        SCOPED_TRACE(testing::Message() << name << " = " << written);
        EXPECT_EQ(write(*dash, name, written), "");
        EXPECT_EQ(text(*dash, name), readBack);
        // What toText wrote, fromText reads to the same value (on a second component).
        EXPECT_EQ(write(*sport, name, text(*dash, name)), "");
        EXPECT_EQ(text(*sport, name), readBack);
        // Compares with the text as first written, not with the tidied form, so `equalsText` has
        // to accept the same spellings as `fromText`, "+7" for 7 among them.
        EXPECT_TRUE(equals(*sport, name, written));
    }
    EXPECT_EQ(dash->gear, Gear::Second);
    // The path names an object, and the component reference resolves to the Dashboard found on it.
    // "garage/car" is the object carrying `dash`, so `dash` ends up pointing at itself.
    EXPECT_EQ(dash->twin.get(), dash);
    EXPECT_EQ(dash->target.get(), nullptr);
}

// The starting values are set to something other than the defaults where a failed write could
// otherwise go unnoticed: a parser that reset `laps` to 0 before failing would show up against 5.
TEST_F(ReflectionTest, BadTextIsRefusedAndLeavesTheValue) {
    dash->laps = 5;
    dash->speed = 2.0f;
    dash->lights = true;
    dash->offset = {1, 2, 3};
    dash->target = car;
    dash->twin = dash;
    dash->scores = {4};
    dash->history = {{1, 60.0f, "Ana"}};
    struct Case {
        const char* name;
        const char* written;
    };
    // Beyond plain nonsense, the rows cover input that is nearly right: a fraction for an int, one
    // past the smallest int, a unit after a float, and too few or too many vector parts. A list
    // refuses even well-formed list text.
    for (auto [name, written] : {
             Case{"laps", "many"},
             {"laps", "1.5"},
             {"laps", ""},
             {"laps", "99999999999"}, // does not fit
             {"laps", "-2147483649"},
             {"speed", "fast"},
             {"speed", "1.5 m/s"},
             {"speed", ""},
             {"lights", "yes"},
             {"offset", "(1, 2)"},
             {"offset", "(1, 2, 3, 4)"},
             {"offset", "(a, b, c)"},
             {"target", "garage/bike"},
             {"twin", "garage"}, // an object without a Dashboard
             {"scores", "[1, 2]"},
             {"history", "[]"},
         }) {
        SCOPED_TRACE(testing::Message() << name << " = '" << written << "'");
        const std::string before = text(*dash, name);
        EXPECT_NE(write(*dash, name, written), "");
        EXPECT_EQ(text(*dash, name), before);
    }

    // Lists and records are written element by element.
    const FieldInfo& scores = field(*dash, "scores");
    void* list = at(*dash, scores);
    // With one element the only valid index is 0. Index 1 gives null and not an address past the
    // end, so a caller must check the result before writing through it.
    EXPECT_EQ(scores.type->size(list), 1u);
    EXPECT_EQ(scores.type->element(list, 1), nullptr);
    std::string error;
    // `element` gives the address inside the real vector, so parsing "8" into it changes
    // `dash->scores` from {4} to {8} with no copying back.
    ASSERT_TRUE(scores.type->elementType()->fromText(scores.type->element(list, 0), "8", error));
    EXPECT_EQ(dash->scores, std::vector<int>{8});

    const FieldInfo& history = field(*dash, "history");
    // The way down to a nested value is list, element, record field, value: `element` finds the
    // Lap, `fields()` describes its members, and `locate` starts from the Lap's address, not the
    // component's. `lap` points at an element of `dash->history`, so the list must not be resized
    // while it is in use.
    void* lap = history.type->element(at(*dash, history), 0);
    const FieldType* lapType = history.type->elementType();
    ASSERT_EQ(lapType->kind(), ValueKind::Record);
    const FieldInfo& driver = lapType->fields()->at(2);
    EXPECT_EQ(driver.name, "driver");
    ASSERT_TRUE(driver.type->fromText(driver.locate(lap), "\"Cy\"", error));
    EXPECT_EQ(dash->history[0].driver, "Cy");
    EXPECT_EQ(lapType->toText(lap), R"({number: 1, seconds: 60, driver: "Cy"})");
}

// The tolerance is absolute and applies to each part of a vector. 1.00004 against 1 differs by
// 0.00004 and passes, while against 1.0002 it differs by 0.00016 and fails.
TEST_F(ReflectionTest, FloatsCompareWithinATenThousandth) {
    dash->speed = 1.00004f;
    dash->offset = {1.00004f, -2.0f, 0.0f};
    EXPECT_TRUE(equals(*dash, "speed", "1"));
    EXPECT_FALSE(equals(*dash, "speed", "1.0002"));
    EXPECT_FALSE(equals(*dash, "speed", "one"));
    EXPECT_TRUE(equals(*dash, "offset", "(1, -2, 0)"));
    EXPECT_TRUE(equals(*dash, "offset", "(1, -2.00009, 0.00009)"));
    EXPECT_FALSE(equals(*dash, "offset", "(1, -2, 0.001)"));
    // The number of parts must match first: the two parts given are within tolerance, yet a Vec3
    // never equals two numbers.
    EXPECT_FALSE(equals(*dash, "offset", "(1, -2)"));
    dash->setFillAmount(0.5f);
    EXPECT_TRUE(equals(*dash, "fillAmount", "0.50005"));
    EXPECT_FALSE(equals(*dash, "fillAmount", "0.6"));
    // Exact kinds stay exact.
    dash->laps = 3;
    EXPECT_TRUE(equals(*dash, "laps", "3"));
    // As a float this would be within tolerance of 3, but an int field does not accept a fraction,
    // so the comparison is false.
    EXPECT_FALSE(equals(*dash, "laps", "3.00001"));
    dash->title = "Ana";
    EXPECT_TRUE(equals(*dash, "title", "Ana"));
    EXPECT_TRUE(equals(*dash, "title", "\"Ana\""));
    EXPECT_FALSE(equals(*dash, "title", "ana"));
}

TEST_F(ReflectionTest, APropertyWritesThroughItsSetter) {
    struct Case {
        const char* written;
        float kept;
    };
    // A value outside 0..1 is not an error: the write succeeds and the setter decides what is
    // kept, so "1.5" returns no error and reads 1.0. A caller that needs to know what was stored
    // has to read it back.
    for (auto [written, kept] : {Case{"0.4", 0.4f}, {"1.5", 1.0f}, {"-2", 0.0f}, {"1", 1.0f}}) {
        SCOPED_TRACE(written);
        EXPECT_EQ(write(*dash, "fillAmount", written), "");
        EXPECT_FLOAT_EQ(dash->fillAmount(), kept);
        EXPECT_TRUE(equals(*dash, "fillAmount", reflect::formatFloat(kept)));
    }
    dash->setFillAmount(0.3f);
    // Text that is no number fails before the setter can change anything, so the earlier 0.3
    // stays.
    EXPECT_NE(write(*dash, "fillAmount", "full"), "");
    EXPECT_FLOAT_EQ(dash->fillAmount(), 0.3f);
    EXPECT_EQ(field(*dash, "fillAmount").address, nullptr) << "a property has no address of its own";
}

TEST_F(ReflectionTest, KindsAreFoundByNameAndThroughTheirBase) {
    const TypeInfo& d = Dashboard::staticType();
    const TypeInfo& s = SportDashboard::staticType();
    // Addresses are compared, not contents: there is one TypeInfo for each kind, and `isA` and
    // `base` are checked on the same footing. A copy of a TypeInfo would not pass for the kind.
    EXPECT_EQ(TypeRegistry::find("Dashboard"), &d);
    EXPECT_EQ(TypeRegistry::find("SportDashboard"), &s);
    EXPECT_EQ(TypeRegistry::find("Component"), &Component::staticType());
    EXPECT_NE(TypeRegistry::find("Collider"), nullptr);
    // The name must match in full; the start of "Dashboard" finds nothing.
    EXPECT_EQ(TypeRegistry::find("Dash"), nullptr);
    // The fixture adds its kinds again before each test, so adding a kind that is already
    // registered has to be harmless.
    EXPECT_EQ(TypeRegistry::all().count("Dashboard"), 1u);

    EXPECT_EQ(sport->typeInfo().name(), "SportDashboard");
    // The static type here is Component, so the answer has to come from the object itself. The
    // field and operation helpers depend on this, as they take a Component reference.
    EXPECT_EQ(static_cast<Component*>(dash)->typeInfo().name(), "Dashboard");
    EXPECT_EQ(s.base(), &d);
    EXPECT_TRUE(s.isA(d));
    EXPECT_TRUE(s.isA(Component::staticType()));
    EXPECT_FALSE(d.isA(s));

    // Own members only in ownFields; lookups and allFields reach the base, base first.
    ASSERT_EQ(s.ownFields().size(), 1u);
    EXPECT_EQ(s.ownFields()[0].name, "turbo");
    EXPECT_NE(s.findField("laps"), nullptr);
    // The derived kind hands out the base's own FieldInfo and not a copy, so both lookups give the
    // same address.
    EXPECT_EQ(s.findField("laps"), d.findField("laps"));
    EXPECT_NE(s.findField("turbo"), nullptr);
    EXPECT_EQ(d.findField("turbo"), nullptr);
    EXPECT_EQ(s.findField("nothing"), nullptr);
    const auto all = s.allFields();
    // Component's field count is asked for instead of written as a number, so a field added there
    // after "enabled" does not break this test. The total is Component's fields, then Dashboard's,
    // then the single `turbo`, and `all[inherited]` is the first of Dashboard's.
    const size_t inherited = Component::staticType().ownFields().size();
    ASSERT_EQ(all.size(), inherited + d.ownFields().size() + 1);
    EXPECT_EQ(all.front()->name, "enabled") << "the base of every kind shows its enabled flag";
    EXPECT_EQ(all[inherited]->name, "laps");
    EXPECT_EQ(all.back()->name, "turbo");
    EXPECT_EQ(write(*sport, "enabled", "false"), "");
    EXPECT_FALSE(sport->enabled());
    EXPECT_TRUE(equals(*sport, "enabled", "false"));
    EXPECT_NE(s.findOperation("Reset"), nullptr);
    EXPECT_NE(s.findOperation("Launch"), nullptr);
    EXPECT_EQ(d.findOperation("Launch"), nullptr);

    // A base-kind field of a derived component is reached the same way.
    EXPECT_EQ(write(*sport, "laps", "9"), "");
    EXPECT_EQ(sport->laps, 9);
    EXPECT_EQ(write(*sport, "turbo", "1.25"), "");
    EXPECT_FLOAT_EQ(sport->turbo, 1.25f);
    // The operation only logs, so `laps` keeps the 9 written above; the log shows that "4" arrived
    // as an int.
    EXPECT_EQ(call(*sport, "SetLaps", "4"), "");
    EXPECT_EQ(call(*sport, "Launch", ""), "");
    EXPECT_EQ(sport->calls, (std::vector<std::string>{"SetLaps 4", "Launch"}));
}

TEST_F(ReflectionTest, OperationsTakeEachArgumentKind) {
    struct Case {
        const char* op;
        ArgKind kind;
        const char* arg;
        const char* effect; ///< what the call records, or null when the argument is refused
    };
    // "ignored" shows that an operation without an argument accepts surplus text. 4294967296 is 2
    // to the power 32, which would turn into 0 if it were cut down to a 32-bit int, so the range
    // check has to come before the conversion.
    for (auto [op, kind, arg, effect] : {
             Case{"Reset", ArgKind::None, "", "Reset"},
             {"Reset", ArgKind::None, "ignored", "Reset"},
             {"SetLaps", ArgKind::Int, "12", "SetLaps 12"},
             {"SetLaps", ArgKind::Int, "-1", "SetLaps -1"},
             {"SetLaps", ArgKind::Int, "twelve", nullptr},
             {"SetLaps", ArgKind::Int, "4294967296", nullptr}, // does not fit an int
             {"Boost", ArgKind::Float, "1.5", "Boost 1.5"},
             {"Boost", ArgKind::Float, "2", "Boost 2"},
             {"Boost", ArgKind::Float, "lots", nullptr},
             {"Lights", ArgKind::Bool, "true", "Lights on"},
             {"Lights", ArgKind::Bool, "False", "Lights off"},
             {"Lights", ArgKind::Bool, "maybe", nullptr},
             {"Rename", ArgKind::String, "\"Night Run\"", "Rename Night Run"},
             {"Rename", ArgKind::String, "plain", "Rename plain"},
             {"Follow", ArgKind::Object, "garage/car", "Follow garage/car"},
             {"Follow", ArgKind::Object, "\"sport\"", "Follow sport"},
             {"Follow", ArgKind::Object, "null", "Follow null"},
             {"Follow", ArgKind::Object, "garage/bike", nullptr},
         }) {
        SCOPED_TRACE(testing::Message() << op << "(" << arg << ")");
        EXPECT_EQ(Dashboard::staticType().findOperation(op)->arg, kind);
        // Emptied for each row, so the log holds exactly one entry after an accepted call and none
        // after a refused one.
        dash->calls.clear();
        const std::string error = call(*dash, op, arg);
        if (effect) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(dash->calls, std::vector<std::string>{effect});
        } else {
            EXPECT_NE(error, "");
            EXPECT_TRUE(dash->calls.empty()) << "a refused argument calls nothing";
        }
    }
    dash->calls = {"one"};
    EXPECT_EQ(call(*dash, "Count", ""), "") << "an operation's result is dropped";
    EXPECT_EQ(call(*dash, "Explode", ""), "no such operation");
}

/// A kind that can only be made by code that knows its argument.
class Sign : public Component {
    ENGINE_COMPONENT(Sign, Component)
    explicit Sign(std::string text) : words(std::move(text)) {}
    std::string words;
};

ENGINE_REFLECT(Sign) {
    r.field("words", &Sign::words);
}

TEST_F(ReflectionTest, KindsWithADefaultConstructorAreMadeByName) {
    EXPECT_TRUE(Dashboard::staticType().creatable());
    EXPECT_TRUE(SportDashboard::staticType().creatable());
    EXPECT_FALSE(Sign::staticType().creatable()) << "it needs its text";
    EXPECT_FALSE(Component::staticType().creatable());
    GameObject* pit = tw.make("pit");
    // This overload takes the kind at run time and returns a plain Component pointer, so the real
    // kind is checked through `typeInfo()`.
    Component* made = pit->addComponent(SportDashboard::staticType());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->typeInfo(), &SportDashboard::staticType());
    EXPECT_EQ(&made->gameObject(), pit);
    EXPECT_EQ(pit->getComponent<SportDashboard>(), made);
    // Clears earlier lines so that the message found below can only come from the refused add.
    clearLogLines();
    EXPECT_EQ(pit->addComponent(Sign::staticType()), nullptr);
    EXPECT_TRUE(logContains("'pit': component kind 'Sign' cannot be made by name"));
    // The one component is the SportDashboard made above; the refused kind leaves nothing
    // half-added on the object.
    EXPECT_EQ(pit->components().size(), 1u);
}

// `setReference` takes an object for both sorts of reference. A Ref to a GameObject stores it as
// given, while a Ref to a component kind searches the object for a component that fits and fails
// when there is none.
TEST_F(ReflectionTest, ReferencesPointAtAnObjectOrTheFirstComponentOfTheirKindOnIt) {
    std::string error;
    const FieldInfo& target = field(*dash, "target");
    ASSERT_TRUE(target.type->setReference(at(*dash, target), garage, error)) << error;
    EXPECT_EQ(dash->target.get(), garage);
    const FieldInfo& twin = field(*dash, "twin");
    ASSERT_TRUE(twin.type->setReference(at(*dash, twin), &sport->gameObject(), error)) << error;
    EXPECT_EQ(dash->twin.get(), sport) << "a derived kind fits";
    EXPECT_FALSE(twin.type->setReference(at(*dash, twin), garage, error));
    EXPECT_NE(error.find("'garage' has no component"), std::string::npos) << error;
    EXPECT_EQ(dash->twin.get(), sport) << "a refused reference leaves the value";
    // Null is a valid target that clears the reference, unlike an object without a fitting
    // component, which is refused.
    ASSERT_TRUE(twin.type->setReference(at(*dash, twin), nullptr, error));
    EXPECT_EQ(dash->twin.get(), nullptr);
    // The refusal above left its message in `error`, so without this the last check could pass on
    // old text.
    error.clear();
    EXPECT_FALSE(field(*dash, "laps").type->setReference(at(*dash, field(*dash, "laps")), garage, error));
    EXPECT_FALSE(error.empty());
}

// `resize` grows and shrinks a vector. A `std::array` accepts only the size it already has, so 2
// succeeds without changing anything and 3 is refused; a string is not a list and refuses too.
TEST_F(ReflectionTest, VectorsResizeAndFixedListsKeepTheirSize) {
    std::string error;
    const FieldInfo& history = field(*dash, "history");
    ASSERT_TRUE(history.type->resize(at(*dash, history), 3, error)) << error;
    EXPECT_EQ(dash->history.size(), 3u);
    ASSERT_TRUE(history.type->resize(at(*dash, history), 1, error)) << error;
    EXPECT_EQ(dash->history.size(), 1u);
    const FieldInfo& mirrors = field(*dash, "mirrors");
    EXPECT_TRUE(mirrors.type->resize(at(*dash, mirrors), 2, error)) << error;
    EXPECT_FALSE(mirrors.type->resize(at(*dash, mirrors), 3, error));
    EXPECT_NE(error.find("exactly 2"), std::string::npos) << error;
    EXPECT_FALSE(field(*dash, "title").type->resize(at(*dash, field(*dash, "title")), 2, error));
    // `vectorSize` is the number of parts of a Vec field, and 0 marks a kind that is not a vector.
    // It is unrelated to `size`, which counts list elements.
    EXPECT_EQ(field(*dash, "offset").type->vectorSize(), 3);
    EXPECT_EQ(field(*dash, "stick").type->vectorSize(), 2);
    EXPECT_EQ(field(*dash, "laps").type->vectorSize(), 0);
}

} // namespace
} // namespace engine
