// Fuzz target: the content loader, fed any text as a content file.
//
// Whatever the text, parsing and building must return (no crash, no sanitizer report, no exception
// out of the loader), and a build is all or nothing: when it reports no problem it made its objects,
// when it reports one nothing of it is left in the world once the frame ends. The fuzz kind below
// has a field of every value kind a file can set, and the generator reads parameters of every kind,
// so mutated files reach the builder's paths, not only the parser's.
#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/CoreKinds.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_content {

struct Step {
    float length = 0.0f;
    engine::Vec3 at{0.0f};
    ENGINE_RECORD(Step)
};

ENGINE_REFLECT_RECORD(Step) {
    r.field("length", &Step::length);
    r.field("at", &Step::at);
}

class FuzzProbe : public engine::Component {
    ENGINE_COMPONENT(FuzzProbe, engine::Component)

    int count = 0;
    std::int8_t small = 0;
    float speed = 0.0f;
    bool on = false;
    std::string label;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Vec4 tint{0.0f};
    engine::Ref<engine::GameObject> target;
    engine::Ref<FuzzProbe> partner;
    engine::Ref<engine::Collider> collider;
    std::vector<int> laps;
    std::vector<Step> steps;
    std::vector<engine::Ref<engine::GameObject>> marks;
    std::array<float, 2> pair{};
    Step home;
};

ENGINE_REFLECT(FuzzProbe) {
    r.field("count", &FuzzProbe::count);
    r.field("small", &FuzzProbe::small);
    r.field("speed", &FuzzProbe::speed);
    r.field("on", &FuzzProbe::on);
    r.field("label", &FuzzProbe::label);
    r.field("size", &FuzzProbe::size);
    r.field("offset", &FuzzProbe::offset);
    r.field("tint", &FuzzProbe::tint);
    r.field("target", &FuzzProbe::target);
    r.field("partner", &FuzzProbe::partner);
    r.field("collider", &FuzzProbe::collider);
    r.field("laps", &FuzzProbe::laps);
    r.field("steps", &FuzzProbe::steps);
    r.field("marks", &FuzzProbe::marks);
    r.field("pair", &FuzzProbe::pair);
    r.field("home", &FuzzProbe::home);
}

} // namespace fuzz_content

namespace {

using namespace engine::content;

void fail(const char* what) {
    std::fprintf(stderr, "content fuzz: %s\n", what);
    std::abort();
}

/// A row of pieces along z, as a course generator lays them: reads a number, an integer, a flag, a
/// text, vectors, a list of one-key pieces with their short forms, and a child object.
bool fuzzRow(const GeneratorCall& call) {
    const Params& p = call.params;
    const int count = std::clamp(p.integer("count", 1), 0, 16);
    const float spacing = p.number("spacing", 2.0f);
    const std::string name = p.text("name", "Piece");
    const engine::Vec3 start = p.vec3("start", engine::Vec3(0.0f));
    (void)p.colour("tint", engine::Vec4(1.0f));
    if (p.flag("broken", false)) {
        p.problem("asked to fail");
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = call.world.createObject(name, &call.target);
        o->transform().setLocalPosition(start + engine::Vec3(0.0f, 0.0f, spacing * static_cast<float>(i)));
    }
    for (const Params& piece : p.list("pieces")) {
        const std::string kind = piece.onlyKey();
        if (kind.empty()) {
            piece.problem("a piece is an object of one key");
            continue;
        }
        const Params inner = piece.inner();
        const float length = inner.has("value") ? inner.number("value", 1.0f) : inner.number("length", 1.0f);
        engine::GameObject* o = call.world.createObject(kind, &call.target);
        o->transform().setLocalScale(engine::Vec3(1.0f, 1.0f, std::clamp(length, 0.01f, 1000.0f)));
    }
    std::unique_ptr<Params> end;
    if (p.child("end", end)) {
        (void)end->number("height", 0.0f);
    }
    return p.integer("result", 1) != 0;
}

bool setUp() {
    engine::setLogToConsole(false);
    engine::registerCoreKinds();
    engine::TypeRegistry::add(fuzz_content::FuzzProbe::staticType());
    Generators::add("FuzzRow", fuzzRow);
    engine::PrefabRegistry::add({"FuzzCone", [](engine::World& w) {
                                     engine::GameObject* cone = w.createObject("Cone");
                                     cone->addComponent<fuzz_content::FuzzProbe>()->count = 1;
                                     return cone;
                                 }});
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Report report("fuzz.json", false);
    std::shared_ptr<const Document> doc;
    try {
        doc = Document::parse(text, report.file(), report);
    } catch (...) {
        fail("an exception left Document::parse");
    }
    if (doc == nullptr) {
        if (report.empty()) {
            fail("a file was refused without a problem");
        }
        return 0;
    }
    if (!report.empty()) {
        fail("a document came back with problems");
    }
    engine::World world;
    engine::World* previous = engine::World::current();
    engine::World::setCurrent(&world);
    // What a file may point into: objects of the world it is built in.
    engine::GameObject* anchor = world.createObject("Anchor");
    world.createObject("Pole", anchor)->addComponent<fuzz_content::FuzzProbe>();
    const std::size_t before = world.objectCount();
    try {
        const std::vector<engine::GameObject*> roots = build(*doc, world, report, anchor);
        if (roots.empty() != !report.empty() && !doc->objects().empty()) {
            fail("a build's result and its problems disagree");
        }
        for (const ObjectItem& prefab : doc->prefabs()) {
            Report prefabReport("fuzz.json", false);
            if ((buildObject(*doc, prefab, world, prefabReport) == nullptr) != !prefabReport.empty()) {
                fail("a prefab build's result and its problems disagree");
            }
        }
        if (roots.empty()) {
            world.frame(16'666'667);
            if (doc->prefabs().empty() && world.objectCount() != before) {
                fail("a failed build left objects in the world");
            }
        }
        world.frame(16'666'667);
    } catch (...) {
        fail("an exception left the builder");
    }
    world.clear();
    engine::World::setCurrent(previous);
    return 0;
}
