/*
 * Builds the driving city in two layers: generators that turn parameters from the city's content
 * into geometry, triggers and components, and stage functions that assemble the scene and record
 * its objects in Parts. registerCityGenerators() has to run before the content is built, so that
 * its generator names can be found. buildCityGround() comes first among the stages, since it sets
 * the environment object and the layout the others use; buildCityBlocks() and buildCityLife() do
 * nothing without a layout. Static shapes are gathered in batches by block, while their colliders
 * stay separate objects.
 */
#include "scenes/CityBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Generators.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"
#include "game/world/LightAdjuster.h"
#include "game/world/Missions_Trigger.h"
#include "game/world/Rotate.h"
#include "game/world/Rotator.h"
#include "game/world/SpeedCapture.h"
#include "game/world/WaypointController.h"
#include "game/world/rotateit.h"
#include "scenes/BillboardAdverts.h"
#include "scenes/CityContent.h"
#include "scenes/FacadeAtlas.h"
#include "scenes/GridBatch.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

namespace scenes::gameplay {

using engine::GameObject;
using engine::Material;
using engine::Vec3;
using engine::Vec4;
using engine::content::GeneratorCall;
using engine::content::Params;

namespace {

/// A repeatable number in [0, 1) for grid cell (a, b): the city looks the same on every run.
float hash(int a, int b, int salt) {
    // Each input has its own large multiplier, so swapping a and b gives another number, and the
    // salt gives one cell several unrelated values. The arithmetic is unsigned, so overflow and
    // negative inputs wrap in a defined way.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The largest result is 0.9999, so scaling by n and cutting to an integer stays below n.
    return static_cast<float>(h % 10000u) / 10000.0f;
}

/// True when `v` lies within an intersection of the grid along one axis.
bool atCrossing(const CityLayout& city, float v) {
    // One list of lines serves both axes. The extra metre matches the gap buildRoads() leaves
    // between a crossing and the edge lines.
    for (float line : city.roads) {
        if (std::fabs(v - line) < city.roadHalfWidth + 1.0f) {
            return true;
        }
    }
    return false;
}

/// True when the generator call has `key`; otherwise reports it missing.
bool need(const Params& params, const char* key) {
    if (params.has(key)) {
        return true;
    }
    // Reporting goes through the params; the caller only has to give up.
    params.problem(std::string("missing \"") + key + "\"");
    return false;
}

/// The size under `key`, which the call must give and which must be above `above`; nothing (with
/// the problem reported) otherwise.
std::optional<float> sizeAbove(const Params& params, const char* key, float above) {
    if (!need(params, key)) {
        return std::nullopt;
    }
    const float size = params.number(key, 0.0f);
    // Written as a negated comparison so that a NaN is refused as well; testing size <= above
    // would let it through.
    if (!(size > above)) {
        params.problem(fmt::format("{} must be above {}", key, above));
        return std::nullopt;
    }
    return size;
}

/// The grid the city's static shapes are gathered in: one cell per block, bounded by the roads'
/// centre lines, so the renderer can leave out whole blocks out of view.
GridBatch byBlock(const CityLayout& city) {
    // The cell size is the gap between the first two roads, so the roads are taken to be evenly
    // spaced. With fewer than two, the whole span is one cell.
    const float spacing = city.roads.size() > 1 ? city.roads[1] - city.roads[0] : city.span();
    return GridBatch(city.gridMin(), spacing);
}

/// The ground, the asphalt with its markings and the wall round the city, under env_game.
void buildRoads(engine::World& w, GameObject* env, const CityLayout& city) {
    // The ground reaches 20 m beyond groundHalf on each side.
    const float groundSide = 2.0f * city.groundHalf + 40.0f;
    GameObject* ground = w.createObject("Ground", env);
    ground
        ->addComponent<engine::MeshRenderer>(
            engine::Mesh::plane({groundSide, groundSide}, 8),
            newMaterial("Grass", {.colour = {0.26f, 0.46f, 0.22f, 1.0f}, .smoothness = 0.1f}))
        ->castShadows = false;
    // The box is 2 m thick and centred 1 m down, so its top lies at height 0, level with the drawn
    // plane.
    solidBox(w, ground, "Surface", {0.0f, -1.0f, 0.0f}, {groundSide, 2.0f, groundSide});

    const float half = city.roadHalfWidth;
    GameObject* roads = w.createObject("Roads", env);
    GridBatch asphalt = byBlock(city);
    // Each road from end to end, in lengths from crossing to crossing so each lies in one block's
    // cell; the lengths meet under the crossing road.
    std::vector<float> cuts{city.gridMin() - half};
    // Only the inner road lines are cuts; the two outer ones are replaced by ends half a road
    // width further out, so the corner crossings are paved in full. For roads at -100, 0 and 100
    // with a half width of 6, the cuts are -106, 0 and 106.
    cuts.insert(cuts.end(), city.roads.begin() + 1, city.roads.end() - 1);
    cuts.push_back(city.gridMax() + half);
    for (float line : city.roads) {
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const float mid = 0.5f * (cuts[k] + cuts[k + 1]);
            const float length = cuts[k + 1] - cuts[k];
            // This length runs along z and the next along x. Their tops lie at 0.022 and 0.024, so
            // they do not flicker where they cross, and both stay under the paint, whose lowest
            // underside is at 0.025.
            asphalt.addBox({line, 0.012f, mid}, {2.0f * half, 0.02f, length});
            asphalt.addBox({mid, 0.014f, line}, {length, 0.02f, 2.0f * half});
        }
    }
    asphalt.build(w, roads, "Asphalt",
                  newMaterial("Asphalt", {.colour = {0.17f, 0.17f, 0.19f, 1.0f}, .smoothness = 0.25f}),
                  false);

    GridBatch white = byBlock(city);
    GridBatch yellow = byBlock(city);
    for (float line : city.roads) {
        for (float t = city.gridMin(); t < city.gridMax(); t += 6.0f) {
            const float mid = t + 1.5f;
            // The test uses the dash's middle, so a dash is kept or dropped whole.
            if (atCrossing(city, mid)) {
                continue;
            }
            // Centre dashes, 3 m on and 3 m off, each way.
            yellow.addBox({line, 0.03f, mid}, {0.18f, 0.01f, 3.0f});
            yellow.addBox({mid, 0.031f, line}, {3.0f, 0.01f, 0.18f});
        }
        for (float side : {-1.0f, 1.0f}) {
            // The edge line's middle lies 0.35 m inside the edge of the asphalt.
            const float edge = line + side * (half - 0.35f);
            for (size_t k = 0; k + 1 < city.roads.size(); ++k) {
                // Between two neighbouring roads the line stops 1 m short of each, leaving the
                // crossings free of edge paint.
                const float from = city.roads[k] + half + 1.0f;
                const float to = city.roads[k + 1] - half - 1.0f;
                white.addBox({edge, 0.03f, 0.5f * (from + to)}, {0.15f, 0.01f, to - from});
                white.addBox({0.5f * (from + to), 0.031f, edge}, {to - from, 0.01f, 0.15f});
            }
        }
    }
    // Zebra crossings on every approach to every crossing.
    for (float x : city.roads) {
        for (float z : city.roads) {
            for (float side : {-1.0f, 1.0f}) {
                for (int s = 0; s < 6; ++s) {
                    // Six stripes 2 m apart, the first 1 m in from the edge: with a half width of
                    // 6 they stand at -5, -3, -1, 1, 3 and 5. The count is fixed, so it has to
                    // change together with the road width.
                    const float across = -half + 1.0f + 2.0f * static_cast<float>(s);
                    // The stripes are 3 m long and centred 3 m beyond the crossing, so they cover
                    // 1.5 to 4.5 m from its edge. The millimetre steps in height between the paint
                    // layers keep overlapping marks from sharing a plane.
                    white.addBox({x + across, 0.032f, z + side * (half + 3.0f)}, {0.9f, 0.01f, 3.0f});
                    white.addBox({x + side * (half + 3.0f), 0.033f, z + across}, {3.0f, 0.01f, 0.9f});
                }
            }
        }
    }
    white.build(w, roads, "Markings",
                newMaterial("Road paint", {.colour = {0.93f, 0.93f, 0.90f, 1.0f}, .smoothness = 0.4f}),
                false);
    yellow.build(w, roads, "Centre lines",
                 newMaterial("Centre paint", {.colour = {0.98f, 0.78f, 0.12f, 1.0f}, .smoothness = 0.4f}),
                 false);

    // A low wall round the city so nobody drives off the edge of the world.
    GameObject* walls = w.createObject("CityWalls", env);
    GridBatch wall = byBlock(city);
    // The walls stand 22 m beyond the outermost road line. The same distance is used on all four
    // sides, so the grid has to be centred on the origin.
    const float r = city.gridMax() + 22.0f;
    // Drawn in lengths of about a block, end to end, so a wall out of view is not drawn.
    const float spacing = city.roads.size() > 1 ? city.roads[1] - city.roads[0] : city.span();
    // Rounds to the nearest whole number of pieces, and to at least one. With r = 322 and blocks
    // 100 m apart, 6.44 becomes 6 pieces of 107.3 m, which fill the side exactly.
    const int pieces = std::max(1, static_cast<int>(std::lround(2.0f * r / spacing)));
    const float piece = 2.0f * r / static_cast<float>(pieces);
    for (int k = 0; k < 4; ++k) {
        // Walls 0 and 1 run along x, at -r and +r on z; walls 2 and 3 run along z, at -r and +r on
        // x.
        const bool alongX = k < 2;
        const float at = (k % 2 == 0 ? -r : r);
        const Vec3 c = alongX ? Vec3(0.0f, 0.6f, at) : Vec3(at, 0.6f, 0.0f);
        const Vec3 size = alongX ? Vec3(2.0f * r, 1.2f, 1.0f) : Vec3(1.0f, 1.2f, 2.0f * r);
        for (int n = 0; n < pieces; ++n) {
            const float along = -r + piece * (static_cast<float>(n) + 0.5f);
            wall.addBox(alongX ? Vec3(along, 0.6f, at) : Vec3(at, 0.6f, along),
                        alongX ? Vec3(piece, 1.2f, 1.0f) : Vec3(1.0f, 1.2f, piece));
        }
        // The collider is one unbroken box per side although the drawing is in pieces, so a car
        // sliding along the wall meets no seams.
        solidBox(w, walls, "Wall " + std::to_string(k), c, size);
    }
    wall.build(w, walls, "Barrier", newMaterial("Barrier", {.colour = {0.75f, 0.75f, 0.72f, 1.0f}}));
}

/// "RoadGrid" on env_game: the roads of the layout its parameters give.
bool roadGrid(const GeneratorCall& call) {
    const std::optional<CityLayout> city = CityLayout::read(call.params);
    // Unusable parameters end the call before anything has been created.
    if (!city) {
        return false;
    }
    buildRoads(call.world, &call.target, *city);
    return true;
}

/// "SpeedCamera" on a camera's site: a head on a pole by the road ("pole": its foot, in the site's
/// axes), seeing cars within "reach" metres and asking them for "required" km/h.
bool speedCamera(const GeneratorCall& call) {
    const Params& params = call.params;
    // The test stops at the first absent key, so one call reports one of them at a time.
    if (!need(params, "pole") || !need(params, "reach") || !need(params, "required")) {
        return false;
    }
    engine::World& w = call.world;
    const Vec3 base = params.vec3("pole", Vec3(0.0f));
    const float reach = params.number("reach", 0.0f);
    if (!(reach > 0.0f)) {
        params.problem("reach must be above 0");
        return false;
    }
    // The 5 m pole is centred 2.5 m above its foot. The cylinder is drawn on the same object that
    // carries the box collider.
    GameObject* pole = solidBox(w, &call.target, "Pole", base + Vec3(0.0f, 2.5f, 0.0f), {0.3f, 5.0f, 0.3f});
    pole->addComponent<engine::MeshRenderer>(
        engine::Mesh::cylinder(0.15f, 5.0f, 10),
        sharedMaterial("Camera pole", {.colour = {0.30f, 0.32f, 0.35f, 1.0f}, .smoothness = 0.5f}));
    GameObject* head = w.createObject("Head", &call.target);
    head->setTag("speedcheck");
    head->transform().setLocalPosition(base + Vec3(0.0f, 5.3f, 0.0f));
    head->addComponent<engine::MeshRenderer>(
        engine::Mesh::box({0.8f, 0.7f, 1.4f}),
        sharedMaterial("Camera box", {.colour = {0.95f, 0.80f, 0.15f, 1.0f}, .smoothness = 0.6f}));
    GameObject* lens = w.createObject("Lens", head);
    // The head's face is at -0.7, so the lens is sunk slightly into it and stands 0.045 m proud,
    // which keeps the two surfaces from flickering.
    lens->transform().setLocalPosition({0.0f, 0.0f, -0.72f});
    const Vec4 red{0.9f, 0.15f, 0.1f, 1.0f};
    lens->addComponent<engine::MeshRenderer>(
        engine::Mesh::box({0.4f, 0.4f, 0.05f}),
        sharedMaterial("Camera lens", {.colour = red, .shading = engine::Shading::Unlit, .emission = red}));
    // The sphere is centred on the head, 5.3 m up, so it covers less on the ground: a reach of 20
    // gives about 19.3 m at the height of the pole's foot, and a reach under 5.3 does not get down
    // to it.
    addSphereTrigger(*head, reach);
    head->addComponent<game::SpeedCapture>()->RequiredSpeed = params.number("required", 0.0f);
    return true;
}

/// "MissionCircle": a glowing ring of "radius" metres with a beam, and the trigger that offers the
/// mission to a car inside it.
bool missionCircle(const GeneratorCall& call) {
    // The limit is 0.4 because the beam below is drawn with a radius 0.4 m smaller than the
    // ring's, which must stay above zero.
    const std::optional<float> radiusGiven = sizeAbove(call.params, "radius", 0.4f);
    if (!radiusGiven) {
        return false;
    }
    const float radius = *radiusGiven;
    engine::World& w = call.world;
    GameObject* ring = w.createObject("Ring", &call.target);
    ring->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(radius, 0.08f, 40),
                                             glowMaterial("Mission ring", {1.0f, 0.8f, 0.1f, 1.0f}))
        ->castShadows = false;
    GameObject* beam = w.createObject("Beam", &call.target);
    // Half of the beam's 24 m height, so that it stands on the ring.
    beam->transform().setLocalPosition({0.0f, 12.0f, 0.0f});
    auto beamMat = newMaterial(
        "Mission beam", {.colour = {1.0f, 0.85f, 0.2f, 0.28f}, .shading = engine::Shading::Transparent});
    beam->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(radius - 0.4f, 24.0f, 32), beamMat)
        ->castShadows = false;
    beam->addComponent<game::rotateit>();
    // The trigger and its component go on the target itself and not on the ring, because
    // buildCityPlay() looks for Missions_Trigger on the mission circle object.
    addSphereTrigger(call.target, radius);
    call.target.addComponent<game::Missions_Trigger>();
    return true;
}

/// "MissionArrows": arrows painted on the road pointing north, one at each of "arrows" ({"at"}).
bool missionArrows(const GeneratorCall& call) {
    MeshBatch arrows;
    for (const Params& arrow : call.params.list("arrows")) {
        // An arrow without a position ends the call before the batch is built, so none of the
        // arrows is drawn.
        if (!need(arrow, "at")) {
            return false;
        }
        const Vec3 at = arrow.vec3("at", Vec3(0.0f));
        // A 5 m shaft along z, then two shorter strokes turned 40 degrees either way to form the
        // head at its +z end. The strokes lie a millimetre higher, so they do not flicker where
        // they cross the shaft.
        arrows.addBox({at.x, at.y + 0.04f, at.z}, {0.6f, 0.01f, 5.0f});
        arrows.addBox({at.x - 0.9f, at.y + 0.041f, at.z + 1.8f}, {0.5f, 0.01f, 2.2f}, 40.0f);
        arrows.addBox({at.x + 0.9f, at.y + 0.041f, at.z + 1.8f}, {0.5f, 0.01f, 2.2f}, -40.0f);
    }
    arrows.build(call.world, &call.target, "Arrows", glowMaterial("Mission arrow", {1.0f, 0.8f, 0.1f, 1.0f}),
                 false);
    return true;
}

/// "EscapeArch": the pursuit's finish, an arch "width" metres across over a finish-line trigger.
bool escapeArch(const GeneratorCall& call) {
    const std::optional<float> widthGiven = sizeAbove(call.params, "width", 0.0f);
    if (!widthGiven) {
        return false;
    }
    const float width = *widthGiven;
    engine::World& w = call.world;
    auto archMat = glowMaterial("Escape arch", {0.2f, 1.0f, 0.35f, 1.0f});
    MeshBatch arch;
    arch.addBox({-0.5f * width, 4.0f, 0.0f}, {0.8f, 8.0f, 0.8f});
    arch.addBox({0.5f * width, 4.0f, 0.0f}, {0.8f, 8.0f, 0.8f});
    // The posts are 0.8 m thick and centred on the ends of the width, so the top bar needs width +
    // 0.8 to reach their outer faces. It starts at 7.8 m and overlaps the 8 m posts, leaving no
    // gap.
    arch.addBox({0.0f, 8.2f, 0.0f}, {width + 0.8f, 0.8f, 0.8f});
    arch.build(w, &call.target, "Arch", archMat);
    GameObject* flag = w.createObject("Flag", &call.target);
    flag->transform().setLocalPosition({0.0f, 11.0f, 0.0f});
    flag->addComponent<engine::MeshRenderer>(engine::Mesh::box({3.0f, 2.0f, 0.1f}), archMat);
    flag->addComponent<game::rotateit>();
    // The trigger is as deep as it is wide, which makes it hard for a fast car to jump across it
    // between two physics steps.
    triggerBox(w, &call.target, "FinishLine", "Finish", {0.0f, 1.5f, 0.0f}, {width, 3.0f, width});
    return true;
}

/// "SpikeStrip": spikes across a road "width" metres wide (along the object's x axis), ending the
/// run of a car that drives over them.
bool spikeStrip(const GeneratorCall& call) {
    const std::optional<float> widthGiven = sizeAbove(call.params, "width", 0.0f);
    if (!widthGiven) {
        return false;
    }
    const float width = *widthGiven;
    engine::World& w = call.world;
    const Vec4 amber{1.0f, 0.75f, 0.1f, 1.0f};
    GameObject* teeth = w.createObject("Teeth", &call.target);
    // The teeth are only drawn and have no collider, so a car rolls over them and only the trigger
    // below responds.
    teeth->addComponent<engine::MeshRenderer>(
        engine::Mesh::box({width, 0.12f, 0.8f}),
        sharedMaterial("Spike strip", {.colour = {0.1f, 0.1f, 0.1f, 1.0f}, .smoothness = 0.5f}));
    teeth->transform().setLocalPosition({0.0f, 0.06f, 0.0f});
    GameObject* warn = w.createObject("Warning", &call.target);
    // The warning stripe covers 0.45 to 0.75 m on the +z side, just clear of the teeth, which end
    // at 0.4 m.
    warn->transform().setLocalPosition({0.0f, 0.07f, 0.6f});
    warn->addComponent<engine::MeshRenderer>(
        engine::Mesh::box({width, 0.02f, 0.3f}),
        sharedMaterial("Spike warning",
                       {.colour = amber, .shading = engine::Shading::Unlit, .emission = amber}));
    // The trigger stands on the road and is 1.2 m high, so it meets the body of a car and not just
    // its tyres.
    triggerBox(w, &call.target, "Hazard", "GameOver", {0.0f, 0.6f, 0.0f}, {width, 1.2f, 1.0f});
    return true;
}

/// "NeonSigns": signs that pulse and shift colour (light animators), one at each of "signs"
/// ({"at", "yaw"}), in four colour pairs taken in turn.
bool neonSigns(const GeneratorCall& call) {
    engine::World& w = call.world;
    const Vec4 colours[4][2] = {{{1.0f, 0.2f, 0.6f, 1.0f}, {0.2f, 0.9f, 1.0f, 1.0f}},
                                {{1.0f, 0.6f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.1f, 1.0f}},
                                {{0.4f, 1.0f, 0.3f, 1.0f}, {0.1f, 0.4f, 1.0f, 1.0f}},
                                {{1.0f, 1.0f, 0.3f, 1.0f}, {0.9f, 0.3f, 1.0f, 1.0f}}};
    int k = 0;
    for (const Params& spot : call.params.list("signs")) {
        if (!need(spot, "at")) {
            return false;
        }
        GameObject* sign = w.createObject("Sign " + std::to_string(k), &call.target);
        // A world position: the listed places are city coordinates and are not offset by where the
        // target stands.
        sign->transform().setPosition(spot.vec3("at", Vec3(0.0f)));
        sign->transform().setEulerAngles({0.0f, spot.number("yaw", 0.0f), 0.0f});
        sign->addComponent<engine::MeshRenderer>(
            engine::Mesh::box({4.0f, 1.6f, 0.3f}),
            glowMaterial("Neon " + std::to_string(k), colours[k % 4][0]));
        auto* l = sign->addComponent<engine::Light>();
        l->type = engine::LightType::Point;
        l->range = 14.0f;
        auto* adjust = sign->addComponent<game::LightAdjuster>();
        adjust->changeColors = true;
        adjust->repeatColor = true;
        // The speed grows with the index, so signs sharing a colour pair drift out of step: signs
        // 0 and 4 have the same colours but run at 1.2 and 2.0.
        adjust->colorSpeed = 1.2f + 0.2f * static_cast<float>(k);
        adjust->startColor = colours[k % 4][0];
        adjust->endColor = colours[k % 4][1];
        adjust->changeIntensity = true;
        adjust->repeatIntensity = true;
        adjust->intensitySpeed = 1.5f;
        adjust->maxIntensity = 2.0f;
        adjust->changeRange = true;
        adjust->repeatRange = true;
        adjust->rangeSpeed = 6.0f;
        adjust->maxRange = 18.0f;
        ++k;
    }
    return true;
}

/// "Blimps": blimps drifting round the skyline on waypoint loops, one for each of "blimps"
/// ({"radius", "height", "speed", "reverse"}: a circle round the centre, rising and falling 6 m).
bool blimps(const GeneratorCall& call) {
    engine::World& w = call.world;
    auto blimpSkin = newMaterial("Blimp", {.colour = {0.92f, 0.92f, 0.95f, 1.0f}, .smoothness = 0.6f});
    auto blimpBand = glowMaterial("Blimp band", {1.0f, 0.55f, 0.10f, 1.0f});
    int b = 0;
    for (const Params& loop : call.params.list("blimps")) {
        if (!need(loop, "radius") || !need(loop, "height") || !need(loop, "speed")) {
            return false;
        }
        const float r = loop.number("radius", 0.0f);
        const float y = loop.number("height", 0.0f);
        GameObject* path = w.createObject("BlimpPath " + std::to_string(b), &call.target);
        GameObject* blimp = w.createObject("Blimp " + std::to_string(b), &call.target);
        // This is also the first waypoint, where the angle is 0, so the blimp starts on its loop.
        blimp->transform().setPosition({r, y, 0.0f});
        MeshBatch hull;
        // Two crossed boxes of different proportions round off the hull's outline, and a tall thin
        // fin at -z marks the tail.
        hull.addBox({0.0f, 0.0f, 0.0f}, {7.0f, 7.0f, 26.0f});
        hull.addBox({0.0f, 0.0f, 0.0f}, {9.0f, 5.0f, 22.0f});
        hull.addBox({0.0f, 0.0f, -12.0f}, {0.5f, 6.0f, 4.0f});
        hull.build(w, blimp, "Hull", blimpSkin);
        GameObject* band = w.createObject("Band", blimp);
        // The band is 0.2 m wider than the hull's widest box, so it shows 0.1 m proud on each
        // side.
        band->addComponent<engine::MeshRenderer>(engine::Mesh::box({9.2f, 1.4f, 14.0f}), blimpBand);
        auto* mover = blimp->addComponent<game::WaypointController>();
        mover->movementSpeed = loop.number("speed", 0.0f);
        mover->rotationSpeed = 0.6f;
        mover->minDistance = 2.0f;
        // Negating the angle keeps the same circle but lists its points the other way round.
        const float turn = loop.flag("reverse", false) ? -1.0f : 1.0f;
        for (int k = 0; k < 8; ++k) {
            // Eight steps of an eighth of a turn (pi / 4 radians) close the circle.
            const float a = turn * static_cast<float>(k) * 0.785398f;
            GameObject* wp = w.createObject("Waypoint " + std::to_string(k), path);
            // The height uses twice the angle, so it rises and falls twice a lap: forwards, the
            // offsets run 0, 6, 0, -6 and then repeat. In reverse the dip comes first.
            wp->transform().setPosition({r * std::cos(a), y + 6.0f * std::sin(2.0f * a), r * std::sin(a)});
            mover->waypoints.push_back(wp);
        }
        ++b;
    }
    return true;
}

/// "RooftopProps": spinning fans on the roofs ("fans": {"at"}) and a turning billboard
/// ("billboard": where it stands) with an advert on each side.
bool rooftopProps(const GeneratorCall& call) {
    // Checked before the fans are made, so a call without a billboard creates nothing.
    if (!need(call.params, "billboard")) {
        return false;
    }
    engine::World& w = call.world;
    auto fanPaint = newMaterial("Fan", {.colour = {0.6f, 0.62f, 0.66f, 1.0f}, .smoothness = 0.6f});
    int k = 0;
    for (const Params& spot : call.params.list("fans")) {
        if (!need(spot, "at")) {
            return false;
        }
        GameObject* fan = w.createObject("Fan " + std::to_string(k++), &call.target);
        fan->transform().setPosition(spot.vec3("at", Vec3(0.0f)));
        MeshBatch blades;
        // Two long thin boxes crossed at right angles make four blades.
        blades.addBox({0.0f, 0.0f, 0.0f}, {6.0f, 0.2f, 0.8f});
        blades.addBox({0.0f, 0.0f, 0.0f}, {0.8f, 0.2f, 6.0f});
        blades.build(w, fan, "Blades", fanPaint);
        fan->addComponent<game::Rotate>();
    }
    GameObject* billboard = w.createObject("Billboard", &call.target);
    billboard->transform().setPosition(call.params.vec3("billboard", Vec3(0.0f)));
    // Lit from within as before: the adverts keep their colours in the shade too.
    auto adverts =
        newMaterial("Billboard", {.colour = {1.0f, 1.0f, 1.0f, 1.0f}, .shading = engine::Shading::Unlit});
    // The material's white colour leaves the picture's own colours unchanged.
    adverts->texture = BillboardAdverts::picture();
    // 12 by 5 m has the proportions of a 480 by 200 pixel advert, 40 pixels to the metre both
    // ways, so the lettering is not stretched. A new board size should keep that ratio.
    w.createObject("Board", billboard)
        ->addComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(BillboardAdverts::board({12.0f, 5.0f, 0.5f})), adverts);
    auto* swing = billboard->addComponent<game::Rotator>();
    // The curve climbs smoothly from 0 at time 0 to 1.5 at time 30.
    swing->curve = engine::AnimationCurve::easeInOut(0.0f, 0.0f, 30.0f, 1.5f);
    swing->speed = 1.0f;
    return true;
}

} // namespace

// These names are the link between the city's content and the functions above, so renaming one
// here means renaming it in the content as well.
void registerCityGenerators() {
    engine::content::Generators::add("RoadGrid", roadGrid);
    engine::content::Generators::add("SpeedCamera", speedCamera);
    engine::content::Generators::add("MissionCircle", missionCircle);
    engine::content::Generators::add("MissionArrows", missionArrows);
    engine::content::Generators::add("EscapeArch", escapeArch);
    engine::content::Generators::add("SpikeStrip", spikeStrip);
    engine::content::Generators::add("NeonSigns", neonSigns);
    engine::content::Generators::add("Blimps", blimps);
    engine::content::Generators::add("RooftopProps", rooftopProps);
}

// Sets the environment object in every case, so later stages have a parent to build under. The
// layout is set only if the city's own object could be built, and the block and street stages test
// that to decide whether to run.
void buildCityGround(Parts& p) {
    engine::World& w = *p.world;
    engine::RenderSettings::setSkybox(Material::createSky("Gameplay sky", {0.22f, 0.42f, 0.78f, 1.0f},
                                                          {0.78f, 0.86f, 0.95f, 1.0f},
                                                          {0.36f, 0.38f, 0.35f, 1.0f}));
    // The boost returns the ambient light to this grey when it ends; the city starts in it too.
    engine::RenderSettings::setAmbientLight({197.0f / 255.0f, 197.0f / 255.0f, 197.0f / 255.0f, 0.0f});
    engine::RenderSettings::setFog(true);
    engine::RenderSettings::setFogColor({0.78f, 0.85f, 0.93f, 1.0f});
    engine::RenderSettings::setFogDensity(0.0022f);

    GameObject* sun = w.createObject("Sun");
    // The light comes down at an angle to the street grid, so the sides of a building that face
    // different streets are shaded differently.
    sun->transform().setEulerAngles({52.0f, -38.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 0.95f;
    light->color = {1.0f, 0.95f, 0.86f, 1.0f};

    // The grid and everything laid out by it come from the city's file; without it the city is bare.
    p.env = buildCityObject(w, "env_game");
    if (p.env == nullptr) {
        p.env = w.createObject("env_game");
        return;
    }
    // The ground is made by buildRoads() while env_game is being built, so it can be looked up
    // only now.
    p.ground = p.env->findChild("Ground");
    p.layout = cityLayout();
}

void buildCityBlocks(Parts& p) {
    if (!p.layout) {
        return;
    }
    engine::World& w = *p.world;
    const std::vector<float> centres = p.layout->blockCentres();
    const float blockSize = p.layout->blockSize();
    const float kerb = p.layout->kerb;
    const float pavement = p.layout->pavement;
    // The block north-east of the centre is a park with trees and a fountain.
    const size_t park = centres.size() / 2;
    GameObject* blocks = w.createObject("Blocks", p.env);
    // Colliders are objects of their own because the drawn shapes are merged by cell and no longer
    // match single buildings.
    GameObject* colliders = w.createObject("BuildingColliders", blocks);
    // Every wall samples one picture of window grids and shop fronts; the glass towers shine more.
    auto masonry = newMaterial("Facades", {.colour = {1.0f, 1.0f, 1.0f, 1.0f}, .smoothness = 0.15f});
    auto curtainWall = newMaterial("Glass facades", {.colour = {1.0f, 1.0f, 1.0f, 1.0f}, .smoothness = 0.7f});
    masonry->texture = FacadeAtlas::picture();
    curtainWall->texture = FacadeAtlas::picture();
    // An empty grid used as a pattern: each batch starts as a copy, so they all share the same
    // cell borders.
    const GridBatch cells = byBlock(*p.layout);
    GridBatch walls = cells;
    GridBatch glassWalls = cells;
    GridBatch roofs = cells;
    GridBatch pavements = cells;
    GridBatch grass = cells;
    GridBatch trunks = cells;
    GridBatch leaves = cells;

    const int blocksAlong = static_cast<int>(centres.size());
    for (int bx = 0; bx < blocksAlong; ++bx) {
        for (int bz = 0; bz < blocksAlong; ++bz) {
            const float cx = centres[size_t(bx)];
            const float cz = centres[size_t(bz)];
            pavements.addBox({cx, kerb * 0.5f, cz}, {blockSize, kerb, blockSize});
            // The pavement is solid up to kerb height, matching the slab drawn above the road.
            solidBox(w, colliders, "Block " + std::to_string(bx) + "," + std::to_string(bz),
                     {cx, kerb * 0.5f, cz}, {blockSize, kerb, blockSize});
            // The halved index rounds down: with 6 blocks a side it is 3, the first block past the
            // middle on both axes.
            if (size_t(bx) == park && size_t(bz) == park) {
                grass.addBox({cx, kerb + 0.01f, cz},
                             {blockSize - 2.0f * pavement, 0.02f, blockSize - 2.0f * pavement});
                for (int t = 0; t < 24; ++t) {
                    // Salt 7 is kept for the park, and the second argument selects the property: 1
                    // and 2 for the place, 3 for the height, 4 for the turn of the crown. A hash
                    // of 0.25 puts the tree at cx - 42 + 21, which is 21 m west of the middle.
                    const float tx = cx - 42.0f + 84.0f * hash(t, 1, 7);
                    const float tz = cz - 42.0f + 84.0f * hash(t, 2, 7);
                    // Trees that would land in the 20 m square round the fountain are dropped and
                    // not moved, so the park may hold fewer than 24 and their numbers may have
                    // gaps.
                    if (std::fabs(tx - cx) < 10.0f && std::fabs(tz - cz) < 10.0f) {
                        continue;
                    }
                    const float h = 4.0f + 3.0f * hash(t, 3, 7);
                    trunks.addCylinder({tx, kerb, tz}, 0.3f, h);
                    // The crown is 3.2 m high and centred 1.2 m above the trunk's top, so it hangs
                    // 0.4 m over the trunk and leaves no gap. Its turn stays under 45 degrees,
                    // which already covers every distinct look of a square box up to mirroring.
                    leaves.addBox({tx, kerb + h + 1.2f, tz}, {3.6f, 3.2f, 3.6f}, 45.0f * hash(t, 4, 7));
                    // Only the trunk is solid, in a box as wide as its 0.6 m diameter; the crown
                    // has no collider.
                    solidBox(w, colliders, "Tree " + std::to_string(t), {tx, kerb + h * 0.5f, tz},
                             {0.6f, h, 0.6f});
                }
                // The park block gets no buildings.
                continue;
            }
            for (int lot = 0; lot < 4; ++lot) {
                // The lot number's low bit picks the side on x and its high bit the side on z: lot
                // 0 is at (-26, -26) and lot 3 at (26, 26) from the block's middle.
                const float lx = cx + (lot % 2 == 0 ? -26.0f : 26.0f);
                const float lz = cz + (lot / 2 == 0 ? -26.0f : 26.0f);
                // 1 at the city's centre, falling evenly to 0 at 340 m; the min() keeps it from
                // going negative further out. At 170 m it is 0.5.
                const float centreWeight = 1.0f - std::min(1.0f, std::hypot(lx, lz) / 340.0f);
                // bx * 4 + lot numbers the lots along a row without repeats, and the last argument
                // gives each property its own value. Sides run from 26 to just under 40 m, so with
                // centres 26 m out, neighbours keep at least 12 m between them and a block needs
                // 46 m on each side of its middle.
                const float width = 26.0f + 14.0f * hash(bx * 4 + lot, bz, 1);
                const float depth = 26.0f + 14.0f * hash(bx * 4 + lot, bz, 2);
                // On the outskirts this gives 10 to 28 m; near the centre the range widens towards
                // 88 m. At a weight of 0.5 and a hash of 0.5, the height is 10 + 48 * 0.5 = 34 m.
                const float height = 10.0f + (18.0f + 60.0f * centreWeight) * hash(bx * 4 + lot, bz, 3);
                // Picks one of the styles 0 to 3. Glass buildings go to a batch of their own,
                // because a batch is built with a single material and theirs is shinier.
                const int facade = static_cast<int>(hash(bx * 4 + lot, bz, 4) * 4.0f) % 4;
                const Vec3 centre{lx, kerb + height * 0.5f, lz};
                // The base is the middle of the building's foot, whereas centre, used for the cell
                // and the collider, lies half the height up. The seed differs for each lot as long
                // as there are no more than 131 blocks a side.
                const FacadeAtlas::Lot building{
                    .base = {lx, kerb, lz},
                    .size = {width, height, depth},
                    .style = facade,
                    .litShare = hash(bx * 4 + lot, bz, 5),
                    .seed = static_cast<uint32_t>((bx * 4 + lot) * 131 + bz),
                };
                (facade == FacadeAtlas::Glass ? glassWalls : walls)
                    .at(centre)
                    .add(FacadeAtlas::building(building), engine::Mat4(1.0f));
                // Roof kit: a plant room and a water tank.
                roofs.addBox({lx - width * 0.2f, kerb + height + 1.2f, lz + depth * 0.15f},
                             {width * 0.3f, 2.4f, depth * 0.25f});
                // addCylinder takes the foot of the shape and addBox its middle, so the tank is
                // placed at roof height while the 2.4 m plant room is raised by 1.2 m.
                roofs.addCylinder({lx + width * 0.25f, kerb + height, lz - depth * 0.2f}, 1.6f, 3.0f);
                // The collider has the building's full size, without the roof kit.
                solidBox(w, colliders,
                         "Building " + std::to_string(bx) + "," + std::to_string(bz) + "," +
                             std::to_string(lot),
                         centre, {width, height, depth});
            }
        }
    }
    // Until now the batches have only gathered shapes; build() turns each into drawn objects, so
    // nothing may be added to a batch after its call.
    pavements.build(w, blocks, "Pavements",
                    newMaterial("Pavement", {.colour = {0.40f, 0.40f, 0.40f, 1.0f}, .smoothness = 0.15f}),
                    false);
    grass.build(w, blocks, "Park lawn",
                newMaterial("Lawn", {.colour = {0.30f, 0.55f, 0.25f, 1.0f}, .smoothness = 0.1f}), false);
    walls.build(w, blocks, "Buildings", masonry);
    glassWalls.build(w, blocks, "Glass towers", curtainWall);
    roofs.build(w, blocks, "Roof kit",
                newMaterial("Roof kit", {.colour = {0.45f, 0.46f, 0.48f, 1.0f}, .smoothness = 0.3f}));
    trunks.build(w, blocks, "Tree trunks",
                 newMaterial("Bark", {.colour = {0.36f, 0.25f, 0.16f, 1.0f}, .smoothness = 0.1f}));
    leaves.build(w, blocks, "Tree tops",
                 newMaterial("Leaves", {.colour = {0.20f, 0.48f, 0.20f, 1.0f}, .smoothness = 0.1f}));

    // The park's fountain turns slowly: its jets are a spinning cross.
    GameObject* fountain = w.createObject("Fountain", blocks);
    fountain->transform().setPosition({centres[park], kerb, centres[park]});
    fountain->addComponent<engine::MeshRenderer>(
        engine::Mesh::cylinder(5.0f, 0.8f, 32),
        newMaterial("Fountain stone", {.colour = {0.8f, 0.78f, 0.72f, 1.0f}}));
    // The collider is a square 9 m across standing in for a round basin of 10 m: its sides lie
    // slightly inside the stone, and its corners reach about 6.4 m from the middle.
    solidBox(w, fountain, "Basin", {0.0f, 0.4f, 0.0f}, {9.0f, 0.8f, 9.0f});
    GameObject* jets = w.createObject("Jets", fountain);
    jets->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    MeshBatch jet;
    jet.addBox({0.0f, 0.0f, 0.0f}, {7.0f, 0.4f, 0.4f});
    jet.addBox({0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 7.0f});
    jet.build(w, jets, "Water",
              newMaterial("Water", {.colour = {0.45f, 0.70f, 0.95f, 1.0f}, .smoothness = 0.9f}));
    jets->addComponent<game::rotateit>();
    jets->addComponent<game::Rotate>();
}

void buildCityLife(Parts& p) {
    if (!p.layout) {
        return;
    }
    engine::World& w = *p.world;
    const CityLayout& city = *p.layout;
    GameObject* lamps = w.createObject("StreetLights", p.env);
    GridBatch poles = byBlock(city);
    GridBatch heads = byBlock(city);
    // Counts through all the loops, so every lamp gets its own number.
    int n = 0;
    // Lamps on both pavements of every road, between the crossings, every 40 m.
    for (float line : city.roads) {
        for (size_t k = 0; k + 1 < city.roads.size(); ++k) {
            // The first lamp stands 20 m after a road line, and none comes within 10 m of the next
            // one. Between roads at 0 and 116, they stand at 20, 60 and 100.
            for (float t = city.roads[k] + 20.0f; t < city.roads[k + 1] - 10.0f; t += 40.0f) {
                for (float side : {-1.0f, 1.0f}) {
                    // Axis 0 lights the road running along z and axis 1 the one along x; the same
                    // numbers are used with x and z exchanged.
                    for (int axis = 0; axis < 2; ++axis) {
                        const float off = line + side * (city.roadHalfWidth + 1.2f);
                        const Vec3 base = axis == 0 ? Vec3(off, city.kerb, t) : Vec3(t, city.kerb, off);
                        // Points from the pole back across the kerb, so the arm and the head hang
                        // over the road on either side.
                        const Vec3 toRoad = axis == 0 ? Vec3(-side, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -side);
                        poles.addCylinder(base, 0.14f, 7.0f, 8);
                        // The arm is 1.8 m long and centred 0.9 m out, so it starts at the pole.
                        poles.addBox(base + Vec3(0.0f, 7.0f, 0.0f) + toRoad * 0.9f,
                                     axis == 0 ? Vec3(1.8f, 0.12f, 0.12f) : Vec3(0.12f, 0.12f, 1.8f));
                        // The pole stands 1.2 m outside the road and the head 1.7 m in from the
                        // pole, which puts the light 0.5 m inside the road's edge.
                        const Vec3 head = base + Vec3(0.0f, 6.85f, 0.0f) + toRoad * 1.7f;
                        heads.addBox(head, {0.7f, 0.18f, 0.7f});
                        GameObject* lamp = solidBox(w, lamps, "Lamp " + std::to_string(n++),
                                                    base + Vec3(0.0f, 3.5f, 0.0f), {0.3f, 7.0f, 0.3f});
                        GameObject* bulb = w.createObject("Bulb", lamp);
                        // Set in world space because head is a city position, while the bulb's
                        // parent has its origin halfway up the pole. The light sits 0.4 m under
                        // the lamp head, clear of its box.
                        bulb->transform().setPosition(head - Vec3(0.0f, 0.4f, 0.0f));
                        auto* l = bulb->addComponent<engine::Light>();
                        l->type = engine::LightType::Point;
                        l->range = 16.0f;
                        l->intensity = 0.9f;
                        l->color = {1.0f, 0.82f, 0.55f, 1.0f};
                    }
                }
            }
        }
    }
    poles.build(w, lamps, "Poles",
                newMaterial("Lamp post", {.colour = {0.20f, 0.22f, 0.25f, 1.0f}, .smoothness = 0.5f}));
    heads.build(w, lamps, "Lamp heads", glowMaterial("Lamp glow", {1.0f, 0.90f, 0.62f, 1.0f}), false);

    // The signs, the blimps and the rooftop props stand where the file lists them.
    buildCityObject(w, "NeonSigns", p.env);
    buildCityObject(w, "SkyTraffic", p.env);
    buildCityObject(w, "RooftopProps", p.env);
}

// Runs without a layout too: a part that cannot be built leaves its pointer null or its list
// empty, and the siren is made in any case. Code using these Parts has to allow for that.
void buildCityPlay(Parts& p) {
    engine::World& w = *p.world;

    // ---- traffic: the lanes the cars loop round, the spawner and its manager ----
    buildCityObject(w, "TrafficLanes", p.env);
    // Both are shown by the level controller in the modes that have traffic.
    p.trafficManager = buildCityObject(w, "trafic_manager");
    p.trafficSpawner = buildCityObject(w, "traffic_spawner");
    auto* spawner = p.trafficSpawner ? p.trafficSpawner->getComponent<engine::TrafficSpawner>() : nullptr;
    // The two objects are built separately and joined only here, so both must exist before the
    // spawner can be given its manager.
    if (spawner != nullptr && p.trafficManager != nullptr) {
        spawner->manager = p.trafficManager->getComponent<engine::TrafficManager>();
    }

    // ---- speed cameras: the free-roam ones, and the one the pursuit shows ----
    p.speedCameras = buildCityObject(w, "SpeedCameras");
    if (p.speedCameras != nullptr) {
        p.freeRoamCameras = p.speedCameras->findChild("FreeRoam");
        p.pursuitCamera = p.speedCameras->findChild("Pursuit");
        // Searches the whole camera tree, so the list holds the free-roam heads and the pursuit's
        // head together.
        for (game::SpeedCapture* capture :
             p.speedCameras->getComponentsInChildren<game::SpeedCapture>(true)) {
            // speedCamera() puts SpeedCapture on the head, so its owner is the head and not the
            // pole or the site.
            p.cameraHeads.push_back(&capture->gameObject());
        }
    }

    // ---- the mission circle, the arrows on the road that lead to it, where thieves start ----
    p.missionCircle = buildCityObject(w, "MissionCircle");
    p.mission = p.missionCircle ? p.missionCircle->getComponent<game::Missions_Trigger>() : nullptr;
    p.missionSigns = buildCityObject(w, "MissionSigns", p.env);
    if (GameObject* thiefSpots = buildCityObject(w, "ThiefPositions", p.env)) {
        // The children themselves are the starting places, so adding a spot to the content is
        // enough to add one here.
        p.thiefSpots = thiefSpots->children();
    }
    // Where police reinforcements come from.
    if (GameObject* policeSpots = buildCityObject(w, "PolicePositions", p.env)) {
        p.policeSpots = policeSpots->children();
    }

    // ---- the pursuit map: the escape point and the spike strips the police laid ----
    p.pursuitMap = buildCityObject(w, "PursuitMap");
    p.escape = p.pursuitMap ? p.pursuitMap->findChild("Escape") : nullptr;

    // The siren and city ambience the level switches on.
    p.siren = w.createObject("police_sound");
    auto* siren = p.siren->addComponent<engine::AudioSource>();
    siren->clip = engine::ClipSynth::siren();
    siren->loop = true;
    siren->volume = 0.18f;
    // Switched off once it is set up, so the looping siren stays silent until its object is
    // activated.
    p.siren->setActive(false);
}

} // namespace scenes::gameplay
