/*
 * Turns a content file of garage cars into a list for the shop and into car objects in a world.
 * One parser, readCar, serves both: templateCars runs it over the document to fill the list, and
 * the registered generator runs it again on a car's parameters before buildCar assembles the
 * object. Problems are reported through the parameters, and a car with a problem gives no plan, so
 * it is neither listed nor built. The list is cached with the document it came from and read again
 * when the library hands out another one. The generator has to be registered before a car's prefab
 * is generated, and spawning goes through the list first, because reading it is also what
 * registers the prefabs.
 */
#include "scenes/TemplateCars.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/CarModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarPrefab.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/TyreManager.h"
#include "game/garage/TyreSet.h"
#include "scenes/CarEffects.h"
#include "scenes/SceneKit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>

namespace scenes::vt {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::content::Params;

namespace {

/// The garage keeps its caption and special frame for list index 10, so the list needs eleven.
constexpr size_t kFewestCars = 11;

// Source of the parts that are the same on every car (wheel mesh, tyre, trim and lights) and of
// the body that the spoiler positions are measured on.
const engine::CarModel& model() {
    return engine::CarModel::standard();
}

/// Everything a car's parameters say.
struct CarPlan {
    // The only part that readCars keeps for the list; the setup, paint, shape and body style
    // matter only while a car is being built.
    TemplateCar shown;
    engine::CarSetup setup;
    Vec4 paint{1.0f};
    Vec3 shape{1.0f}; ///< the body's scale
    engine::CarBodyStyle body = engine::CarBodyStyle::Saloon;
};

/// The body shapes a car's entry can name under "body".
constexpr std::pair<std::string_view, engine::CarBodyStyle> kBodies[] = {
    {"saloon", engine::CarBodyStyle::Saloon}, {"hatchback", engine::CarBodyStyle::Hatchback},
    {"coupe", engine::CarBodyStyle::Coupe},   {"suv", engine::CarBodyStyle::Suv},
    {"racer", engine::CarBodyStyle::Racer},
};

// A missing bar counts as 50. A value out of range is reported and then clamped, 130 becoming 100,
// so that reading goes on and the file's other problems are reported in the same pass; the car is
// still refused at the end of readCar.
int percent(const Params& bars, std::string_view key) {
    const int value = bars.integer(key, 50);
    if (value < 0 || value > 100) {
        bars.problem(std::string(key) + " is a bar in percent: 0 to 100");
        return std::clamp(value, 0, 100);
    }
    return value;
}

// Most problems are only noted, with a usable value put in place, so one read reports as many as
// possible. The plan is returned only if nothing was noted by the end.
std::optional<CarPlan> readCar(const std::string& name, const Params& p) {
    CarPlan plan;
    plan.shown.prefab = name;
    // The default of -1 makes a missing id fail the same test as a negative one.
    plan.shown.playerID = p.integer("id", -1);
    if (plan.shown.playerID < 0) {
        p.problem("\"id\", the car's identifier, is required and not negative");
    }
    plan.paint = p.colour("paint", plan.paint);
    plan.shape = p.vec3("shape", plan.shape);
    if (plan.shape.x <= 0.0f || plan.shape.y <= 0.0f || plan.shape.z <= 0.0f) {
        p.problem("\"shape\" scales the body: every part above 0");
        plan.shape = Vec3(1.0f);
    }
    const std::string body = p.text("body", "saloon");
    const auto named = std::find_if(std::begin(kBodies), std::end(kBodies),
                                    [&](const auto& known) { return known.first == body; });
    if (named != std::end(kBodies)) {
        plan.body = named->second;
    } else {
        p.problem("\"body\" is \"saloon\", \"hatchback\", \"coupe\", \"suv\" or \"racer\"");
    }

    engine::CarSetup& s = plan.setup;
    s.name = name;
    s.tag = "Player";
    s.maxspeed = p.number("top_speed", s.maxspeed);
    s.engineForce = p.number("engine_force", s.engineForce);
    s.enginePower = p.number("power", s.enginePower);
    s.mass = p.number("mass", s.mass);
    // Reading stops here, so problems in the drive, bars or price of such a car show up only once
    // these four numbers are right.
    if (s.maxspeed <= 0.0f || s.engineForce <= 0.0f || s.enginePower <= 0.0f || s.mass <= 0.0f) {
        p.problem("top_speed, engine_force, power and mass are above 0");
        return std::nullopt;
    }
    const std::string drive = p.text("drive", "rear");
    // "rear" and a missing key both leave driveType as CarSetup has it; only the other two names
    // set it.
    if (drive == "front") {
        s.driveType = engine::DriveType::Front;
    } else if (drive == "all") {
        s.driveType = engine::DriveType::All;
    } else if (drive != "rear") {
        p.problem("\"drive\" is \"front\", \"rear\" or \"all\"");
    }

    std::unique_ptr<Params> bars;
    if (p.child("bars", bars)) {
        plan.shown.speed = percent(*bars, "speed");
        plan.shown.handling = percent(*bars, "handling");
        plan.shown.acceleration = percent(*bars, "acceleration");
        plan.shown.grip = percent(*bars, "grip");
    } else {
        p.problem("\"bars\" (speed, handling, acceleration, grip) is required");
    }

    std::unique_ptr<Params> price;
    // The price is optional. Without it pay keeps its initial value, and for an owned car
    // showroom_coins is not read at all.
    if (p.child("price", price)) {
        // The price object's single key says how the car is paid for, and the amount is then read
        // from under that key: {"gems": 20} gives pay Gems and price 20.
        const std::string how = price->onlyKey();
        const Params value = price->inner();
        if (how == "coins" || how == "gems") {
            plan.shown.pay = how == "coins" ? CarPrice::Coins : CarPrice::Gems;
            plan.shown.price = value.integer("value", 0);
            if (plan.shown.price <= 0) {
                price->problem("a price is above 0");
            }
        } else if (how == "ad") {
            plan.shown.pay = CarPrice::Ad;
            value.flag("value", true);
        } else {
            price->problem("\"price\" is {\"coins\": n}, {\"gems\": n} or {\"ad\": true}");
        }
    }
    // The coin price doubles as the showroom price, so {"coins": 500} sets both to 500. A car at
    // 20 gems with "showroom_coins": 9000 keeps price 20 for the garage and 9000 for the showroom.
    if (plan.shown.pay == CarPrice::Coins) {
        plan.shown.showroomCoins = plan.shown.price;
    } else if (plan.shown.pay != CarPrice::Owned) {
        // Without it the coins-only showroom would sell a gem car for its gem count in coins.
        plan.shown.showroomCoins = p.integer("showroom_coins", 0);
        if (plan.shown.showroomCoins <= 0) {
            p.problem("a car sold for gems or by an ad has \"showroom_coins\" above 0: the stunt showroom "
                      "takes coins only");
        }
    }
    if (p.failed()) {
        return std::nullopt;
    }
    return plan;
}

// The set number indexes the tables directly, so it must lie from 0 to kTyreSets - 1. The
// material's name depends on the set alone, so cars wearing the same set share one rim material.
std::shared_ptr<engine::Material> rimMaterial(int set) {
    constexpr std::array<Vec4, kTyreSets> kRims{{
        {0.75f, 0.77f, 0.80f, 1.0f}, // stock alloy
        {0.90f, 0.12f, 0.10f, 1.0f}, // sport: red
        {0.95f, 0.75f, 0.10f, 1.0f}, // rally: gold
        {0.96f, 0.97f, 1.00f, 1.0f}, // chrome
    }};
    if (set == 0) {
        return model().rim;
    }
    return sharedMaterial("Rim " + std::string(kTyreSetNames[set]),
                          {.colour = kRims[static_cast<size_t>(set)], .smoothness = set == 3 ? 0.95f : 0.6f});
}

/// The four wheels of tyre set `set`, following the car's wheel objects.
GameObject* tyreSet(engine::World& w, GameObject* car, int set, const std::array<GameObject*, 4>& wheels) {
    // Rally tyres are taller and wider, sport ones low and wide.
    constexpr std::array<Vec3, kTyreSets> kScale{
        {{1.0f, 1.0f, 1.0f}, {1.18f, 0.97f, 0.97f}, {1.22f, 1.08f, 1.08f}, {1.05f, 1.0f, 1.0f}}};
    GameObject* group = w.createObject("Tyres " + std::to_string(set), car);
    auto* follow = group->addComponent<game::TyreSet>();
    static const char* const kNames[4] = {"FL", "FR", "RL", "RR"};
    for (size_t k = 0; k < 4; ++k) {
        GameObject* tyre = w.createObject(kNames[k], group);
        // The group is a child of the car, so the wheel's local position puts the tyre on the
        // wheel as long as both are measured from the car's root.
        tyre->transform().setLocalPosition(wheels[k]->transform().localPosition());
        GameObject* drawn = w.createObject("Wheel", tyre);
        // The scale sits on a child of its own, which leaves the object placed at the wheel
        // unscaled.
        drawn->transform().setLocalScale(kScale[static_cast<size_t>(set)]);
        auto* r = drawn->addComponent<engine::MeshRenderer>();
        r->mesh = model().wheel;
        r->materials = {model().tyre, rimMaterial(set)};
        // Added in the order of kNames, so entry k here belongs to the group's k-th tyre.
        follow->wheels.emplace_back(wheels[k]);
    }
    return group;
}

/// Where the top of `body`'s tail is: the highest point within 0.45 m of its back.
Vec3 tailTop(const engine::Mesh& body) {
    // The car's back is towards negative z. With a back at -2.1, vertices with z below -1.65 count
    // as the tail.
    const float back = body.boundsMin().z;
    float top = 0.0f;
    for (const Vec3& v : body.vertices) {
        if (v.z < back + 0.45f) {
            top = std::max(top, v.y);
        }
    }
    return {0.0f, top, back};
}

/// Spoiler `index` on the boot of the body (index 0, no spoiler, is an empty object), moved from
/// the standard body's boot to the top of this body's tail.
GameObject* spoiler(engine::World& w, GameObject* body, int index, const engine::Mesh& shape) {
    GameObject* s = w.createObject("Spoiler " + std::to_string(index), body);
    // The boxes below are written in the standard body's coordinates, and this offset carries them
    // over. On a tail 0.2 higher and 0.1 further back, the lip at (0, 1.02, -1.95) ends up at (0,
    // 1.22, -2.05). Both tails are measured on unscaled meshes; the body's scale then applies to
    // the spoiler too, as its child.
    s->transform().setLocalPosition(tailTop(shape) - tailTop(*model().body));
    const auto& trim = model().trim;
    auto box = [&](const char* name, Vec3 size, Vec3 at) {
        GameObject* part = w.createObject(name, s);
        part->transform().setLocalPosition(at);
        part->addComponent<engine::MeshRenderer>(engine::Mesh::box(size), trim);
    };
    switch (index) {
    case 1:
        box("Lip", {1.5f, 0.06f, 0.22f}, {0.0f, 1.02f, -1.95f});
        break;
    case 2:
        box("Post L", {0.06f, 0.22f, 0.1f}, {-0.5f, 1.1f, -1.9f});
        box("Post R", {0.06f, 0.22f, 0.1f}, {0.5f, 1.1f, -1.9f});
        box("Blade", {1.6f, 0.05f, 0.34f}, {0.0f, 1.22f, -1.92f});
        break;
    case 3:
        box("Post L", {0.06f, 0.45f, 0.1f}, {-0.55f, 1.22f, -1.95f});
        box("Post R", {0.06f, 0.45f, 0.1f}, {0.55f, 1.22f, -1.95f});
        box("Blade", {1.8f, 0.06f, 0.42f}, {0.0f, 1.46f, -2.0f});
        box("Plate L", {0.04f, 0.26f, 0.5f}, {-0.9f, 1.4f, -2.0f});
        box("Plate R", {0.04f, 0.26f, 0.5f}, {0.9f, 1.4f, -2.0f});
        break;
    // Index 0 still gets its object, so a spoiler's number is also its place in the
    // customization's list.
    default:
        break;
    }
    return s;
}

void buildCar(engine::World& w, GameObject& root, const CarPlan& plan) {
    engine::World::ConstructionScope scope(w);
    // Has to come first: the lookups of "Body" and the four wheels below rely on those objects
    // being under the root.
    engine::fitCar(w, root, plan.setup);
    GameObject* body = root.findChild("Body");
    // Raises the body by as much as the setup's wheel height exceeds the model's wheel radius;
    // when the two are equal it stays at the root's height.
    body->transform().setLocalPosition({0.0f, plan.setup.wheelHeight - model().wheelRadius, 0.0f});
    body->transform().setLocalScale(plan.shape);
    auto* r = body->addComponent<engine::MeshRenderer>();
    r->mesh = engine::carBody(plan.body);
    // One paint per car model, shared by every copy: a colour bought in the garage is on the car in
    // the showroom and on the road alike.
    r->materials = {sharedMaterial("Paint " + plan.shown.prefab, {.colour = plan.paint, .smoothness = 0.85f}),
                    model().trim, model().headLights, model().tailLights};

    // Same order as kNames in tyreSet (front left, front right, rear left, rear right), since the
    // two arrays are matched by index.
    std::array<GameObject*, 4> wheels{};
    static const char* const kWheels[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (size_t k = 0; k < 4; ++k) {
        wheels[k] = root.findChild(kWheels[k]);
    }
    auto* own = root.addComponent<game::TyreManager>();
    auto* look = root.addComponent<game::PlayerCustomization>();
    look->playerID = plan.shown.playerID;
    look->defaultColor = plan.paint;
    look->_defaultModel = own;
    // All sets are built up front and only set 0 starts active. tyresModels holds them all by set
    // number, while the TyreManager keeps set 0 apart from the others.
    for (int set = 0; set < kTyreSets; ++set) {
        GameObject* tyres = tyreSet(w, &root, set, wheels);
        look->tyresModels.emplace_back(tyres);
        (set == 0 ? own->thisModelTyres : own->OtherTyres).emplace_back(tyres);
        tyres->setActive(set == 0);
    }
    for (int index = 0; index < kSpoilers; ++index) {
        // Takes the mesh just given to the body, so the spoiler fits this car's tail and not the
        // standard one.
        GameObject* s = spoiler(w, body, index, *r->mesh);
        look->allSpoiler.emplace_back(s);
        s->setActive(index == 0);
    }
    // The drift free ride is all slides: the garage's cars smoke and mark the road like the city's.
    addSlideEffects(w, root);
}

/// The cars of the file's document, kept while that document is the cached one.
struct KnownCars {
    // Weak, so the cache does not keep a replaced document alive. Once that document is gone
    // lock() gives null, which differs from any current one and causes a new read.
    std::weak_ptr<const engine::content::Document> doc;
    std::vector<TemplateCar> cars;
};

// A refused car is skipped and the rest are kept, so an index in the result counts accepted cars,
// not entries in the file.
std::vector<TemplateCar> readCars(const std::shared_ptr<const engine::content::Document>& doc) {
    engine::content::Report report(doc->file());
    std::vector<TemplateCar> cars;
    std::set<int> ids;
    for (const engine::content::ObjectItem& item : doc->prefabs()) {
        if (item.generator != kTemplateCarGenerator) {
            report.add(item.where, "a garage car is built by the \"TemplateCar\" generator");
            continue;
        }
        const Params params(item.params, report, item.name + " > " + kTemplateCarGenerator);
        std::optional<CarPlan> plan = readCar(item.name, params);
        params.finish();
        // Asked after finish(), so a problem raised there drops the car even when readCar gave a
        // plan.
        if (!plan || params.failed()) {
            continue;
        }
        // Only cars that passed the checks claim an id. Of two good cars with id 4 the first in
        // the file stays; a refused car leaves its id free for a later one.
        if (!ids.insert(plan->shown.playerID).second) {
            report.add(item.where, "another car already has id " + std::to_string(plan->shown.playerID) +
                                       ": the garage would sell them as one");
            continue;
        }
        cars.push_back(plan->shown);
    }
    // The car is kept and made owned instead of being dropped, so the cars after it keep their
    // indices.
    if (!cars.empty() && cars.front().pay != CarPrice::Owned) {
        report.add("prefabs[0]", "the first car is the starter car: it has no price");
        cars.front().pay = CarPrice::Owned;
    }
    // A short list is reported but still returned.
    if (cars.size() < kFewestCars) {
        report.add("prefabs", "the garage needs at least " + std::to_string(kFewestCars) +
                                  " cars, the file has " + std::to_string(cars.size()));
    }
    // Puts the document's prefabs where spawnTemplateCar looks them up by name.
    engine::content::ContentLibrary::registerPrefabs(doc);
    return cars;
}

} // namespace

// The reference is to a list kept between calls. A call that finds a new document replaces its
// contents, so entries and indices should not be held across calls. When the library returns no
// document the last list stays, empty if none was ever read.
const std::vector<TemplateCar>& templateCars() {
    static KnownCars known;
    const auto doc = engine::content::ContentLibrary::get(kTemplateCarsFile);
    if (doc && known.doc.lock() != doc) {
        known = {doc, readCars(doc)};
    }
    return known.cars;
}

// The index is a place in templateCars(), not a car's id. The result is null for an index out of
// range or a prefab that is not registered, both logged, and also when instantiate gives nothing.
GameObject* spawnTemplateCar(engine::World& world, int index, GameObject* parent) {
    const std::vector<TemplateCar>& cars = templateCars();
    if (index < 0 || static_cast<size_t>(index) >= cars.size()) {
        engine::log().warn("garage: no car {} (the garage has {})", index, cars.size());
        return nullptr;
    }
    const engine::Prefab prefab = engine::PrefabRegistry::find(cars[static_cast<size_t>(index)].prefab);
    if (!prefab.valid()) {
        engine::log().warn("garage: car \"{}\" has no prefab", cars[static_cast<size_t>(index)].prefab);
        return nullptr;
    }
    GameObject* car = world.instantiate(prefab, parent);
    if (car != nullptr) {
        // Known by its name, as the garage's captions and the scene's paths know it.
        car->setName(prefab.name);
    }
    return car;
}

void registerTemplateCar() {
    engine::content::Generators::add(kTemplateCarGenerator, [](const engine::content::GeneratorCall& call) {
        // Reads the parameters afresh and not from the cached list, so building a car does not
        // depend on templateCars() having run.
        const std::optional<CarPlan> plan = readCar(call.target.name(), call.params);
        if (plan) {
            buildCar(call.world, call.target, *plan);
        }
        // False tells the caller that the parameters had a problem; nothing has been added to the
        // target in that case.
        return plan.has_value();
    });
}

} // namespace scenes::vt
