/*
 * Builds the endless drive in three steps that share one Parts object: road, then car and camera,
 * then driving screen. The road comes from a content file whose generator checks its parameters,
 * computes a closed loop of points and lays meshes, ground, traffic lanes and the start position
 * along it. The car step uses that start position, and the interface step joins the car's
 * speedometer and the distance counter to the labels on the screen. Each step relies on what the
 * one before it stored.
 */
#include "scenes/LevelListEndless.h"

#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneBuild.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/traffic/TrafficLane.h"
#include "game/levelplay/GameManager.h"
#include "game/state/Keys.h"
#include "game/world/EndlessDrive.h"
#include "game/world/realSpeedOMeter.h"
#include "scenes/GameplayCars.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelListDriving.h"
#include "scenes/SceneKit.h"

#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <numbers>
#include <optional>

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::content::Params;

namespace levellist {
namespace {

struct RoadPlan {
    float straight = 1400.0f;
    float radius = 140.0f;
    float laneWidth = 4.0f;
    float speedLimit = 80.0f;
};

// The range checks are negated comparisons, so a NaN fails them too. Each one is skipped once
// something has failed, so the first bad value is the one reported. An empty result tells the
// generator to lay nothing.
std::optional<RoadPlan> readRoad(const Params& in) {
    RoadPlan plan;
    plan.straight = in.number("straight", plan.straight);
    plan.radius = in.number("radius", plan.radius);
    plan.laneWidth = in.number("laneWidth", plan.laneWidth);
    plan.speedLimit = in.number("speedLimit", plan.speedLimit);
    if (!in.failed() && !(plan.straight >= 200.0f)) {
        in.problem(fmt::format("\"straight\" must be at least 200 (it is {})", plan.straight));
    }
    if (!in.failed() && !(plan.radius >= 60.0f)) {
        in.problem(fmt::format("\"radius\" must be at least 60 (it is {})", plan.radius));
    }
    if (!in.failed() && !(plan.laneWidth >= 3.0f && plan.laneWidth <= 6.0f)) {
        in.problem(fmt::format("\"laneWidth\" is 3 to 6 (it is {})", plan.laneWidth));
    }
    if (!in.failed() && !(plan.speedLimit > 0.0f)) {
        in.problem(fmt::format("\"speedLimit\" must be above 0 (it is {})", plan.speedLimit));
    }
    in.finish();
    if (in.failed()) {
        return std::nullopt;
    }
    return plan;
}

/// The ring's centre line, counter-clockwise seen from above: north up the east straight, round the
/// north bend, south down the west straight and round the south bend. Each point with its outward
/// side (the right of a car driving it in this order).
struct RingPoint {
    Vec3 at;
    Vec3 out;
};

// Each of the four stretches leaves out its end point because the next one starts there; users of
// the list go from the last point back to the first. By default a straight has 1400 / 50 = 28
// points and a bend 24, so the ring has 104.
std::vector<RingPoint> ring(const RoadPlan& plan) {
    std::vector<RingPoint> points;
    const float half = plan.straight * 0.5f;
    const int straightSteps = std::max(2, static_cast<int>(plan.straight / 50.0f));
    const int bendSteps = 24;
    auto straight = [&](float x, float fromZ, float toZ, Vec3 out) {
        for (int k = 0; k < straightSteps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(straightSteps);
            points.push_back({{x, 0.0f, fromZ + (toZ - fromZ) * t}, out});
        }
    };
    // Angles run from +x towards +z, so the first bend goes from east through north to west and
    // the second from west through south to east, in steps of 180 / 24 = 7.5 degrees.
    auto bend = [&](float centreZ, float fromDegrees) {
        for (int k = 0; k < bendSteps; ++k) {
            const float a =
                glm::radians(fromDegrees + 180.0f * static_cast<float>(k) / static_cast<float>(bendSteps));
            const Vec3 out{std::cos(a), 0.0f, std::sin(a)};
            points.push_back({Vec3(0.0f, 0.0f, centreZ) + out * plan.radius, out});
        }
    };
    straight(plan.radius, -half, half, {1.0f, 0.0f, 0.0f});
    bend(half, 0.0f);
    straight(-plan.radius, half, -half, {-1.0f, 0.0f, 0.0f});
    bend(-half, 180.0f);
    return points;
}

void layRoad(engine::World& w, GameObject* root, const RoadPlan& plan) {
    const std::vector<RingPoint> line = ring(plan);
    // Four lanes and a metre of shoulder on each side: 4 * 4 + 2 = 18 m by default. The edge lines
    // then lie 8.5 m from the centre, just outside the outer lanes, which end at 8 m.
    const float roadWidth = plan.laneWidth * 4.0f + 2.0f;
    MeshBatch road;
    MeshBatch marks;
    for (size_t k = 0; k < line.size(); ++k) {
        const RingPoint& a = line[k];
        const RingPoint& b = line[(k + 1) % line.size()];
        const Vec3 d = b.at - a.at;
        const float length = glm::length(d);
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const Vec3 mid = (a.at + b.at) * 0.5f;
        // A little longer than the step, so the bends close without seams.
        road.addBox(mid + Vec3(0.0f, 0.02f, 0.0f), {roadWidth, 0.04f, length + 1.5f}, yaw);
        // The average of both outward sides is the outward side at the segment's middle, where the
        // boxes are placed.
        const Vec3 out = glm::normalize(a.out + b.out);
        for (float side : {-1.0f, 1.0f}) {
            marks.addBox(mid + out * (side * (roadWidth * 0.5f - 0.5f)) + Vec3(0.0f, 0.05f, 0.0f),
                         {0.25f, 0.02f, length + 1.0f}, yaw);
        }
        marks.addBox(mid + Vec3(0.0f, 0.05f, 0.0f), {0.35f, 0.02f, length + 1.0f}, yaw);
    }
    road.build(w, root, "Road", sharedMaterial("Endless road", {.colour = {0.2f, 0.21f, 0.24f, 1.0f}}));
    marks.build(w, root, "Markings", sharedMaterial("Endless lines", {.colour = {0.95f, 0.92f, 0.8f, 1.0f}}));
    // Open country to the horizon: the car may leave the road, it only costs it distance.
    const float across = plan.radius * 2.0f + 800.0f;
    // The ground reaches 400 m beyond the centre line on every side: 1080 by 2480 m by default.
    const float along = plan.straight + plan.radius * 2.0f + 800.0f;
    solidBox(w, root, "GroundCollider", {0.0f, -0.5f, 0.0f}, {across, 1.0f, along});
    GameObject* ground = w.createObject("Ground", root);
    ground
        ->addComponent<engine::MeshRenderer>(
            engine::Mesh::plane({across, along}, 8),
            sharedMaterial("Endless grass", {.colour = {0.33f, 0.55f, 0.28f, 1.0f}}))
        ->castShadows = false;

    // Positive lanes lie outside the centre line, negative ones inside. With 4 m lanes their
    // middles are at +2, +6, -2 and -6 m.
    for (int lane : {1, 2, -1, -2}) {
        GameObject* o = w.createObject(fmt::format("Lane {}{}", lane > 0 ? "+" : "", lane), root);
        auto* l = o->addComponent<engine::TrafficLane>();
        // The point list does not repeat its first point, so this flag has to close the lane.
        l->loop = true;
        l->speedLimit = plan.speedLimit;
        const float offset =
            (static_cast<float>(std::abs(lane)) - 0.5f) * plan.laneWidth * (lane > 0 ? 1.0f : -1.0f);
        for (const RingPoint& p : line) {
            l->points.push_back(p.at + p.out * offset + Vec3(0.0f, 0.1f, 0.0f));
        }
        // The ring's points run the way the positive lanes drive; reversing them makes this lane's
        // traffic come towards the player.
        if (lane < 0) {
            std::reverse(l->points.begin(), l->points.end());
        }
    }
    GameObject* start = w.createObject("EndlessPosition", root);
    // Half a lane outside the centre line is the middle of "Lane +1": by default x = 142 and z =
    // -700 + 30 = -670. The object is left unrotated, which faces it north.
    start->transform().setPosition(
        {plan.radius + plan.laneWidth * 0.5f, gameplay::kCarOnRoad, -plan.straight * 0.5f + 30.0f});
}

} // namespace

void registerEndlessRoad() {
    engine::content::Generators::add("EndlessRoad", [](const engine::content::GeneratorCall& call) {
        const std::optional<RoadPlan> plan = readRoad(call.params);
        if (plan) {
            layRoad(call.world, &call.target, *plan);
        }
        return plan.has_value();
    });
}

} // namespace levellist

namespace {

// Passed from step to step: buildRoad sets start, buildCar sets game and car, and buildScreen
// fills the object pointers in screen. The car stays null when the shop's list is empty.
struct Parts {
    engine::World* world = nullptr;
    GameObject* start = nullptr;
    game::GameManager* game = nullptr;
    GameObject* car = nullptr;
    levellist::Screen screen{.caption = "ENDLESS DRIVE", .results = false, .distance = true};
};

void buildRoad(Parts& p) {
    engine::World& w = *p.world;
    levellist::buildSky(w);
    gameplay::registerCarPrefabs();
    const auto doc = engine::content::ContentLibrary::get(kEndlessFile);
    if (doc) {
        engine::content::Report report(doc->file());
        for (GameObject* root : engine::content::build(*doc, w, report)) {
            if (GameObject* start = root->findChild("EndlessPosition")) {
                p.start = start;
            }
        }
    }
    // Reached when the content file is absent or none of its roots holds a start position. From
    // here on start is set, and buildCar uses it without a check.
    if (p.start == nullptr) {
        engine::log().warn("EndlessMode: {} gave no road; the car starts on open ground", kEndlessFile);
        p.start = w.createObject("EndlessPosition");
        p.start->transform().setPosition({0.0f, gameplay::kCarOnRoad, 0.0f});
    }
}

void buildCar(Parts& p) {
    engine::World& w = *p.world;
    GameObject* controller = w.createObject("GameManager");
    controller->transform().setEulerAngles({0.0f, 180.0f, 0.0f}); // the boost pushes north, up the straight
    p.game = controller->addComponent<game::GameManager>();
    p.game->carsStatsValue = levellist::carModels();
    p.game->EndlessPosition = p.start;
    // The controller places nothing in the endless setting: the drive puts the chosen car at the start.
    const int index = engine::Preferences::getInt(game::keys::Car, 0);
    const auto& models = p.game->carsStatsValue;
    // The sign is tested first, because a negative int cast to size_t would become a huge number
    // instead of a small one. An unknown index falls back to car 0.
    const bool known = index >= 0 && static_cast<size_t>(index) < models.size();
    if (!known) {
        engine::log().warn("EndlessMode: car {} is not among the shop's {} cars; driving car 0", index,
                           models.size());
    }
    if (!models.empty()) {
        const engine::Prefab model = engine::PrefabRegistry::find(models[known ? size_t(index) : 0].CarModel);
        p.car = w.instantiate(model, p.start->transform().position(), p.start->transform().rotation());
    }
    levellist::buildCamera(w, p.start->transform().position());
}

void buildInterface(Parts& p) {
    // Has to run first: the lines below read the drivingUi and distanceLabel it sets.
    levellist::buildScreen(*p.world, *p.game, p.screen);
    // The car came before the driving screen it shows its speed on.
    auto* meter = p.car ? p.car->getComponent<game::realSpeedOMeter>() : nullptr;
    if (GameObject* speed = p.screen.drivingUi->findChild("Speedometer/Speed");
        meter != nullptr && speed != nullptr) {
        meter->SpeedText = speed->getComponent<engine::Text>();
    }
    auto* drive = p.game->gameObject().addComponent<game::EndlessDrive>();
    if (p.screen.distanceLabel != nullptr) {
        drive->distanceText = p.screen.distanceLabel->getComponent<engine::Text>();
    }
}

} // namespace

void buildLevelListEndless(engine::SceneBuild& build) {
    // Each step copies this shared pointer, so Parts stays alive for them even if they run after
    // this function has returned.
    auto p = std::make_shared<Parts>();
    p->world = &build.world();
    build.step([p] { buildRoad(*p); });
    build.step([p] { buildCar(*p); });
    build.step([p] { buildInterface(*p); });
}

} // namespace scenes
