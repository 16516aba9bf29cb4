#include "scenes/StuntLevels.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/DownForce.h"
#include "game/world/Rotate.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <optional>

namespace scenes::gameplay {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::content::Params;

namespace {

/// The fastest a car leaves a course, m/s (a stunt car's top speed with some boost to spare).
constexpr float kTopSpeed = 55.0f;
/// The car starts this far into the first platform, on its centre line.
constexpr float kStartIn = 10.0f;
/// The narrowest track a car fits on with room to steer.
constexpr float kNarrowest = 4.0f;
/// How far a template course's slab reaches back under the foot of the slope before it.
constexpr float kUnderSlope = 2.0f;

/// A course surface; every piece has the same gloss.
Paint coursePaint(Vec4 colour) {
    return {.colour = colour, .smoothness = 0.5f};
}

/// A course light: unlit, glowing its own colour.
Paint courseGlow(Vec4 colour) {
    return {.colour = colour, .smoothness = 0.5f, .shading = engine::Shading::Unlit, .emission = colour};
}

/// Lays a course piece by piece: a cursor on the track's top surface and the heading it faces.
class Course {
public:
    Course(engine::World& w, GameObject* root, Vec3 start, float width)
        : m_w(w), m_root(root), m_pos(start), m_width(width) {}

    Vec3 forward() const { return engine::eulerToQuat({0.0f, m_yaw, 0.0f}) * engine::kForward; }
    Vec3 right() const { return engine::eulerToQuat({0.0f, m_yaw, 0.0f}) * engine::kRight; }
    Vec3 position() const { return m_pos; }
    float yaw() const { return m_yaw; }
    void setWidth(float w) { m_width = w; }

    /// A flat slab `length` long ahead of the cursor; the cursor moves to its far end. With `under`,
    /// the slab reaches that far back under the piece before it (the foot of a slope), so a wheel
    /// pressed down at the bottom of the slope meets the slab's top, never its front edge.
    void platform(float length, bool rails, float under = 0.0f) {
        m_railed = rails;
        const Vec3 centre = m_pos + forward() * (length * 0.5f) - Vec3(0.0f, 0.5f, 0.0f);
        const Vec3 slab = centre - forward() * (under * 0.5f);
        m_track.addBox(slab, {m_width, 1.0f, length + under}, m_yaw);
        solid("Platform", slab, {m_width, 1.0f, length + under});
        // White edge lines, so speed and the track's width read at a glance.
        for (float side : {-1.0f, 1.0f}) {
            m_lines.addBox(centre + right() * (side * (m_width * 0.5f - 0.5f)) + Vec3(0.0f, 0.51f, 0.0f),
                           {0.25f, 0.02f, length}, m_yaw);
        }
        if (rails) {
            for (float side : {-1.0f, 1.0f}) {
                const Vec3 c = centre + right() * (side * (m_width * 0.5f - 0.2f)) + Vec3(0.0f, 0.8f, 0.0f);
                m_rails.addBox(c, {0.4f, 0.6f, length}, m_yaw);
                solid("Rail", c, {0.4f, 0.6f, length});
            }
        }
        // A pillar down to the sea under long slabs.
        if (length > 30.0f) {
            const Vec3 foot = centre - Vec3(0.0f, 20.0f, 0.0f);
            m_pillars.addBox(foot, {3.0f, 39.0f, 3.0f}, m_yaw);
        }
        extend(m_pos);
        m_pos += forward() * length;
        extend(m_pos);
    }

    /// A ramp rising `height` over `length`; the cursor ends on its lip.
    void ramp(float length, float height) {
        auto mesh = engine::Mesh::wedge({m_width, height, length});
        GameObject* o = m_w.createObject("Ramp", m_root);
        o->transform().setPosition(m_pos + forward() * (length * 0.5f));
        o->transform().setEulerAngles({0.0f, m_yaw, 0.0f});
        o->addComponent<engine::MeshRenderer>(
            mesh, sharedMaterial("Stunt ramp", coursePaint({1.0f, 0.55f, 0.1f, 1.0f})));
        addMeshCollider(*o, *mesh);
        m_pos += forward() * length + Vec3(0.0f, height, 0.0f);
        extend(m_pos);
        if (!m_mainRamp || m_pos.y > m_mainRamp->lip.y) {
            m_mainRamp = RampLip{m_pos, m_yaw};
        }
    }

    /// A slope falling `drop` over `length`, with a down-force zone that keeps the car on it.
    void descent(float length, float drop, float pull) {
        auto mesh = engine::Mesh::wedge({m_width, drop, length});
        GameObject* o = m_w.createObject("Descent", m_root);
        // A wedge rises towards +z; turned round it falls away ahead of the cursor.
        o->transform().setPosition(m_pos + forward() * (length * 0.5f) - Vec3(0.0f, drop, 0.0f));
        o->transform().setEulerAngles({0.0f, m_yaw + 180.0f, 0.0f});
        o->addComponent<engine::MeshRenderer>(
            mesh, sharedMaterial("Stunt slope", coursePaint({0.2f, 0.6f, 0.95f, 1.0f})));
        addMeshCollider(*o, *mesh);
        GameObject* zone = trigger("DownForceZone", "downforce",
                                   m_pos + forward() * (length * 0.5f) - Vec3(0.0f, drop * 0.5f - 1.5f, 0.0f),
                                   {m_width, drop + 4.0f, length});
        zone->addComponent<game::DownForce>()->gravityValue = pull;
        m_pos += forward() * length - Vec3(0.0f, drop, 0.0f);
        extend(m_pos);
    }

    /// A jump: nothing for `gap` metres, landing `drop` lower.
    void gap(float gap, float drop) {
        m_pos += forward() * gap - Vec3(0.0f, drop, 0.0f);
        extend(m_pos);
    }

    /// A square pad on which the course turns by `degrees`.
    void turn(float degrees) {
        const float half = m_width * 0.5f;
        const Vec3 centre = m_pos + forward() * half;
        m_track.addBox(centre - Vec3(0.0f, 0.5f, 0.0f), {m_width, 1.0f, m_width}, m_yaw);
        solid("Turn", centre - Vec3(0.0f, 0.5f, 0.0f), {m_width, 1.0f, m_width});
        m_yaw += degrees;
        m_track.addBox(centre - Vec3(0.0f, 0.5f, 0.0f), {m_width, 1.0f, m_width}, m_yaw);
        solid("Turn", centre - Vec3(0.0f, 0.5f, 0.0f), {m_width, 1.0f, m_width});
        m_pos = centre + forward() * half;
        extend(m_pos);
    }

    /// A save point arch over the track at the cursor; taking it removes it.
    void savePoint() {
        // Its origin on the track: a car put back there (3 m up) drops gently onto the track.
        GameObject* save = trigger("SavePoint", "SavePoint", m_pos, {m_width, 3.0f, 2.0f});
        save->getComponent<engine::BoxCollider>()->setCenter({0.0f, 1.5f, 0.0f});
        MeshBatch arch;
        const float half = m_width * 0.5f;
        arch.addBox({-half, 3.0f, 0.0f}, {0.4f, 6.0f, 0.4f});
        arch.addBox({half, 3.0f, 0.0f}, {0.4f, 6.0f, 0.4f});
        arch.addBox({0.0f, 6.1f, 0.0f}, {m_width + 0.4f, 0.6f, 0.4f});
        arch.build(m_w, save, "Arch", sharedMaterial("Save arch", courseGlow({0.2f, 0.7f, 1.0f, 1.0f})));
    }

    /// A little pyramid of loose bottles on the platform just laid, `back` metres before its end,
    /// towards its left (`side` -1) or right (+1) edge.
    void bottles(float back, int rows, float side) {
        auto glass = sharedMaterial("Bottle glass", coursePaint({0.2f, 0.75f, 0.35f, 1.0f}));
        auto mesh = engine::Mesh::cylinder(0.18f, 0.7f, 10);
        // Off the line a car holds from its start, in plain view ahead, with a lane beside them:
        // a car that ploughs through them at speed may be spun, so a straight run must not meet them.
        const float spread = 0.25f * static_cast<float>(rows - 1) + 0.18f;
        const float edge = m_width * 0.5f - (m_railed ? 0.4f : 0.0f) - 0.3f;
        const Vec3 middle = m_pos - forward() * back + right() * (side * (edge - spread));
        for (int row = 0; row < rows; ++row) {
            for (int k = 0; k <= row; ++k) {
                const float across = (static_cast<float>(k) - static_cast<float>(row) * 0.5f) * 0.5f;
                const Vec3 at = middle + forward() * (0.45f * static_cast<float>(row)) + right() * across +
                                Vec3(0.0f, 0.35f, 0.0f);
                GameObject* b =
                    trigger("Bottle " + std::to_string(m_bottles++), "Bottle", at, {0.36f, 0.7f, 0.36f});
                b->addComponent<engine::MeshRenderer>(mesh, glass);
            }
        }
    }

    /// The finish pad, `length` long with rails, its chequered arch and the finish volume.
    void finish(float length) {
        platform(length, true);
        const Vec3 at = m_pos - forward() * 12.0f;
        GameObject* line = trigger("Finish", "Finish", at + Vec3(0.0f, 2.0f, 0.0f), {m_width, 4.0f, 3.0f});
        MeshBatch arch;
        const float half = m_width * 0.5f;
        arch.addBox({-half, 3.0f, 0.0f}, {0.6f, 8.0f, 0.6f});
        arch.addBox({half, 3.0f, 0.0f}, {0.6f, 8.0f, 0.6f});
        arch.build(m_w, line, "Posts", sharedMaterial("Finish posts", coursePaint({0.9f, 0.9f, 0.9f, 1.0f})));
        MeshBatch dark;
        MeshBatch light;
        for (int k = 0; k < 10; ++k) {
            for (int row = 0; row < 2; ++row) {
                const Vec3 c{-half + (static_cast<float>(k) + 0.5f) * (m_width / 10.0f),
                             6.4f + 0.6f * static_cast<float>(row), 0.0f};
                ((k + row) % 2 == 0 ? dark : light).addBox(c, {m_width / 10.0f, 0.6f, 0.3f});
            }
        }
        dark.build(m_w, line, "Chequer dark",
                   sharedMaterial("Chequer dark", coursePaint({0.05f, 0.05f, 0.05f, 1.0f})));
        light.build(m_w, line, "Chequer light",
                    sharedMaterial("Chequer light", coursePaint({0.97f, 0.97f, 0.97f, 1.0f})));
    }

    /// Lays the template layout: the start point first, the finish and end gate as a finish
    /// object over its line, the sea's water volume, the mission ramp and the intro cameras.
    void useTemplateLayout() { m_template = true; }

    /// The object the car starts on: where it stands, turned to the track's first heading.
    void startPoint(Vec3 carAt) {
        GameObject* start = m_w.createObject("Start Point", m_root);
        start->transform().setPosition(carAt);
        start->transform().setEulerAngles({0.0f, m_yaw, 0.0f});
        m_start = carAt;
    }

    /// A row of `count` coins `spacing` apart on the centre line of the platform just laid, the
    /// last one `back` metres before its end: the line a driver takes picks every one up.
    void coins(int count, float spacing, float back) {
        auto gold = sharedMaterial("Coin gold", {.colour = {1.0f, 0.78f, 0.15f, 1.0f},
                                                 .smoothness = 0.8f,
                                                 .emission = {0.35f, 0.25f, 0.02f, 0.0f}});
        auto mesh = engine::Mesh::cylinder(0.55f, 0.12f, 20);
        for (int k = count - 1; k >= 0; --k) {
            const Vec3 at =
                m_pos - forward() * (back + spacing * static_cast<float>(k)) + Vec3(0.0f, 1.0f, 0.0f);
            GameObject* coin = trigger("Coin " + std::to_string(m_coins++), "coin", at, {1.8f, 2.0f, 1.8f});
            // Standing on edge and spinning, so it catches the light from every side.
            GameObject* face = m_w.createObject("Face", coin);
            face->transform().setLocalPosition({0.0f, 0.3f, 0.0f});
            face->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            face->addComponent<engine::MeshRenderer>(mesh, gold)->castShadows = false;
            face->addComponent<game::Rotate>();
        }
    }

    /// A striped pad beside the centre line of the platform just laid, `back` metres before its end,
    /// on the `side` (-1 left, +1 right): a car that drives onto it is held fast.
    void stopPad(float back, float length, float side) {
        const float edge = stopEdge(m_width, m_railed);
        const float wide = stopWidth(m_width, m_railed);
        const Vec3 middle = m_pos - forward() * back + right() * (side * (edge - wide * 0.5f));
        trigger("Stop Zone " + std::to_string(m_stops++), "stop", middle + Vec3(0.0f, 1.0f, 0.0f),
                {wide, 2.0f, length});
        const int stripes = std::max(2, static_cast<int>(length));
        for (int k = 0; k < stripes; ++k) {
            const float along =
                (static_cast<float>(k) + 0.5f) * length / static_cast<float>(stripes) - length * 0.5f;
            (k % 2 == 0 ? m_rails : m_lines)
                .addBox(middle + forward() * along + Vec3(0.0f, 0.015f, 0.0f),
                        {wide, 0.03f, length / static_cast<float>(stripes)}, m_yaw);
        }
    }

    /// The template's end of the track, `length` long with rails: an object over its line (its first
    /// child) holding the volume tagged `tag` ("Finish", or "Infinite_Mode" at the end of the endless
    /// run), its celebration effects as children 1 and 2 (hidden until the run is won), and a
    /// run-out near the pad's end that holds a car rolling on after the line.
    void templateEnd(float length, const std::string& tag) {
        const bool finish = tag == "Finish";
        platform(length, true);
        const Vec3 at = m_pos - forward() * 12.0f;
        GameObject* end = m_w.createObject(finish ? "Finish" : "Endless Gate", m_root);
        end->transform().setPosition(at);
        end->transform().setEulerAngles({0.0f, m_yaw, 0.0f});
        GameObject* line = m_w.createObject(finish ? "Finish Line" : "Gate Line", end);
        triggerBox(m_w, line, finish ? "Finish Volume" : "Endless Volume", tag, {0.0f, 2.0f, 0.0f},
                   {m_width, 4.0f, 3.0f});
        const float half = m_width * 0.5f;
        for (int k = 1; k <= 2; ++k) {
            const float side = k == 1 ? -1.0f : 1.0f;
            GameObject* party = m_w.createObject("Celebration " + std::to_string(k), end);
            party->transform().setLocalPosition({side * half, 9.5f, 0.0f});
            // Thrown up and in over the track, falling back as confetti.
            party->transform().setLocalRotation(
                engine::lookRotation({-side * 0.5f, 1.0f, 0.2f}, engine::kForward));
            auto* confetti = party->addComponent<engine::ParticleSystem>();
            confetti->rateOverTime = 90.0f;
            confetti->startLifetime = 2.4f;
            confetti->startSpeed = 11.0f;
            confetti->startSize = 0.45f;
            confetti->endSizeFactor = 1.0f;
            confetti->gravityModifier = 0.35f;
            confetti->coneAngle = 30.0f;
            confetti->maxParticles = 240;
            confetti->startColor = k == 1 ? Vec4(1.0f, 0.85f, 0.2f, 1.0f) : Vec4(0.95f, 0.3f, 0.75f, 1.0f);
            confetti->endColor = k == 1 ? Vec4(0.3f, 0.8f, 1.0f, 0.0f) : Vec4(0.4f, 1.0f, 0.4f, 0.0f);
            party->setActive(false);
        }
        MeshBatch posts;
        posts.addBox({-half, 5.0f, 0.0f}, {0.6f, 8.0f, 0.6f});
        posts.addBox({half, 5.0f, 0.0f}, {0.6f, 8.0f, 0.6f});
        MeshBatch dark;
        MeshBatch light;
        for (int k = 0; k < 10; ++k) {
            for (int row = 0; row < 2; ++row) {
                const Vec3 c{-half + (static_cast<float>(k) + 0.5f) * (m_width / 10.0f),
                             8.4f + 0.6f * static_cast<float>(row), 0.0f};
                ((k + row) % 2 == 0 ? dark : light).addBox(c, {m_width / 10.0f, 0.6f, 0.3f});
            }
        }
        if (finish) {
            posts.build(m_w, line, "Posts",
                        sharedMaterial("Finish posts", coursePaint({0.9f, 0.9f, 0.9f, 1.0f})));
            dark.build(m_w, line, "Chequer dark",
                       sharedMaterial("Chequer dark", coursePaint({0.05f, 0.05f, 0.05f, 1.0f})));
            light.build(m_w, line, "Chequer light",
                        sharedMaterial("Chequer light", coursePaint({0.97f, 0.97f, 0.97f, 1.0f})));
        } else {
            // The endless run's gate glows, so it reads as a way on rather than an end.
            posts.build(m_w, line, "Posts",
                        sharedMaterial("Endless gate", courseGlow({0.7f, 0.35f, 1.0f, 1.0f})));
            dark.build(m_w, line, "Band",
                       sharedMaterial("Endless gate", courseGlow({0.7f, 0.35f, 1.0f, 1.0f})));
        }
        trigger("Run-out", "stop", m_pos - forward() * 3.0f + Vec3(0.0f, 1.0f, 0.0f), {m_width, 2.0f, 4.0f});
    }

    /// The template's objects laid once the course is closed: "Mission " + `mission` over the lip of
    /// the highest ramp with its child "ramp", and the three hidden intro cameras.
    void templateExtras(int mission) {
        const RampLip lip = m_mainRamp.value_or(RampLip{m_start, 0.0f});
        GameObject* task = m_w.createObject("Mission " + std::to_string(mission), m_root);
        task->transform().setPosition(lip.lip);
        task->transform().setEulerAngles({0.0f, lip.yaw, 0.0f});
        m_w.createObject("ramp", task);
        const engine::Quat rampTurn = engine::eulerToQuat({0.0f, lip.yaw, 0.0f});
        // From the side where the rest of the course keeps farther from the camera, so none of it
        // stands in the way.
        auto room = [&](Vec3 at) {
            float nearest = 1e9f;
            for (size_t k = 1; k < m_path.size(); ++k) {
                nearest = std::min(nearest, flatDistance(at, m_path[k - 1], m_path[k]));
            }
            return nearest;
        };
        const Vec3 right = rampTurn * engine::kRight;
        const Vec3 rampSide = room(lip.lip + right * 26.0f) >= room(lip.lip - right * 26.0f) ? right : -right;
        const Vec3 rampAhead = rampTurn * engine::kForward;
        const Vec3 ahead = engine::kForward; // the track's heading at the start
        struct Shot {
            Vec3 from;
            Vec3 at;
        };
        const Shot shots[] = {
            // High behind the start, over the course as far as the fog lets it show.
            {m_start + Vec3(-7.0f, 15.0f, -28.0f), m_start + ahead * 50.0f},
            // Beside the highest ramp and above its lip, looking across the gap it clears.
            {lip.lip + rampSide * 26.0f + rampAhead * 4.0f + Vec3(0.0f, 12.0f, 0.0f),
             lip.lip + rampAhead * 10.0f - Vec3(0.0f, 3.0f, 0.0f)},
            // Low in front of the car, looking back at it on its start line.
            {m_start + ahead * 11.0f + Vec3(2.5f, 1.6f, 0.0f), m_start + Vec3(0.0f, 0.7f, 0.0f)},
        };
        for (int k = 0; k < 3; ++k) {
            GameObject* cam = m_w.createObject("IntroCamera " + std::to_string(k + 1), m_root);
            cam->transform().setPosition(shots[k].from);
            cam->transform().setRotation(engine::lookRotation(shots[k].at - shots[k].from));
            auto* camera = cam->addComponent<engine::Camera>();
            camera->fieldOfView = 55.0f;
            camera->farClipPlane = 900.0f;
            // Over the chase camera while one is shown.
            camera->depth = 1.0f;
            cam->setActive(false);
        }
    }

    /// Where a stop pad's outer edge lies from the centre line, on a track `width` wide.
    static float stopEdge(float width, bool railed) { return width * 0.5f - (railed ? 0.4f : 0.0f); }
    /// How wide a stop pad is: to its edge from the lane a car keeps (1.9 m from the centre line).
    static float stopWidth(float width, bool railed) {
        return std::min(3.0f, stopEdge(width, railed) - 1.9f);
    }

    /// Draws the pieces, and puts the hazard volume and the sea `depth` metres under the course's
    /// lowest point.
    void close(float depth) {
        m_track.build(m_w, m_root, "Track",
                      sharedMaterial("Stunt track", coursePaint({0.25f, 0.26f, 0.30f, 1.0f})));
        m_rails.build(m_w, m_root, "Rails",
                      sharedMaterial("Stunt rails", coursePaint({0.95f, 0.2f, 0.2f, 1.0f})));
        m_lines.build(m_w, m_root, "Lines",
                      sharedMaterial("Stunt lines", coursePaint({0.95f, 0.95f, 0.95f, 1.0f})));
        m_pillars.build(m_w, m_root, "Pillars",
                        sharedMaterial("Stunt pillars", coursePaint({0.55f, 0.55f, 0.58f, 1.0f})));
        const Vec3 centre = (m_min + m_max) * 0.5f;
        const float below = m_min.y - depth;
        // The bounds are the world's axes whatever way the course ends up facing, so the volume is
        // laid square to them too. It reaches as far round as a car at top speed flies before it
        // comes down from the course's highest point.
        const float fall = std::sqrt(2.0f * (m_max.y - below) / 9.81f);
        const float reach = std::max(100.0f, kTopSpeed * fall);
        const Vec3 size = m_max - m_min + Vec3(2.0f * reach, 0.0f, 2.0f * reach);
        trigger("GameOverVolume", "GameOver", {centre.x, below, centre.z}, {size.x, 8.0f, size.z}, 0.0f);
        GameObject* sea = m_w.createObject("Sea", m_root);
        sea->transform().setPosition({centre.x, below - 6.0f, centre.z});
        auto seaPaint = sharedMaterial("Sea", coursePaint({0.10f, 0.35f, 0.55f, 1.0f}));
        sea->addComponent<engine::MeshRenderer>(engine::Mesh::plane({size.x + 600.0f, size.z + 600.0f}, 4),
                                                seaPaint)
            ->castShadows = false;
        if (m_template) {
            // The sea itself, for what reacts to water rather than to the hazard above it.
            trigger("Water", "Water", {centre.x, below - 8.0f, centre.z}, {size.x, 4.0f, size.z}, 0.0f);
        }
    }

private:
    /// A box turned to the course's heading, or to `yaw` when one is given.
    GameObject* solid(const std::string& name, Vec3 centre, Vec3 size, std::optional<float> yaw = {}) {
        return solidBox(m_w, m_root, name, centre, size, yaw.value_or(m_yaw), Frame::World);
    }
    /// The same as a trigger tagged `tag`.
    GameObject* trigger(const std::string& name, const std::string& tag, Vec3 centre, Vec3 size,
                        std::optional<float> yaw = {}) {
        return triggerBox(m_w, m_root, name, tag, centre, size, yaw.value_or(m_yaw), Frame::World);
    }
    void extend(const Vec3& p) {
        m_min = glm::min(m_min, p);
        m_max = glm::max(m_max, p);
        if (m_template) {
            m_path.push_back(p);
        }
    }
    /// How far `p` lies from the segment `a`-`b`, seen from above.
    static float flatDistance(Vec3 p, Vec3 a, Vec3 b) {
        const engine::Vec2 q{p.x - a.x, p.z - a.z};
        const engine::Vec2 d{b.x - a.x, b.z - a.z};
        const float length2 = glm::dot(d, d);
        const float t = length2 < 1e-4f ? 0.0f : std::clamp(glm::dot(q, d) / length2, 0.0f, 1.0f);
        return glm::length(q - d * t);
    }

    engine::World& m_w;
    GameObject* m_root;
    Vec3 m_pos;
    float m_yaw = 0.0f;
    float m_width;
    Vec3 m_min{1e9f};
    Vec3 m_max{-1e9f};
    bool m_railed = false; ///< the platform laid last has rails
    int m_bottles = 0;
    int m_coins = 0;
    int m_stops = 0;
    bool m_template = false;
    /// The lip of a ramp and the heading it faces.
    struct RampLip {
        Vec3 lip;
        float yaw;
    };
    std::optional<RampLip> m_mainRamp; ///< the highest lip so far
    Vec3 m_start{0.0f};                ///< where the car starts (template layout)
    std::vector<Vec3> m_path;          ///< the cursor's way along the track (template layout)
    MeshBatch m_track, m_rails, m_pillars, m_lines;
};

/// One piece of a track, read and checked; what each number means depends on the kind.
struct Piece {
    enum class Kind {
        Platform,
        Ramp,
        Gap,
        Turn,
        Descent,
        SavePoint,
        Bottles,
        Width,
        Finish,
        Coins,
        Stop,
        Endless
    };
    Kind kind;
    float length = 0.0f; ///< platform, ramp, gap, descent, finish, bottles' back, stop pad, endless
    float amount = 0.0f; ///< ramp rise, gap and descent drop, turn degrees, new width, coin spacing
    float pull = 0.0f;   ///< descent down-force
    bool rails = false;
    int rows = 0;      ///< bottles' rows, coins
    float side = 1.0f; ///< bottles, stop pad: +1 right, -1 left
    float back = 0.0f; ///< coins, stop pad: how far before the platform's end
};

/// What a piece stands on: the platform just laid (if the last piece laid was one) and the track.
struct Underfoot {
    float platform = -1.0f; ///< its length, or -1 when the last piece was no platform
    bool railed = false;
    float width = 0.0f;
};

/// A whole course, read and checked before anything is laid.
struct CoursePlan {
    Vec3 start{0.0f};
    float width = 0.0f;
    float hazardDepth = 0.0f;
    bool beacon = true;
    bool templ = false; ///< the template layout
    int mission = 0;    ///< template layout: the number of its "Mission" object
    std::vector<Piece> pieces;
};

/// The main value of a piece: its short form ({"gap": 12}) or the named key; a problem when it is
/// required and missing.
float lead(const Params& in, std::string_view key, float fallback, bool required) {
    if (in.has("value")) {
        return in.number("value", fallback);
    }
    if (required && !in.has(key)) {
        in.problem("needs \"" + std::string(key) + "\"");
        return fallback;
    }
    return in.number(key, fallback);
}

/// Reads one track entry into `plan`; false (with a problem reported) when it is unusable.
bool readPiece(const Params& entry, CoursePlan& plan, const Underfoot& under) {
    const float lastPlatform = under.platform;
    using Kind = Piece::Kind;
    const std::string key = entry.onlyKey();
    if (key.empty()) {
        entry.problem("a piece is an object with one key, its kind ({\"ramp\": {...}})");
        return false;
    }
    static constexpr std::string_view kKinds[] = {"platform", "ramp",      "gap",     "turn",
                                                  "descent",  "savePoint", "bottles", "width",
                                                  "finish",   "coins",     "stop",    "endless"};
    if (std::find(std::begin(kKinds), std::end(kKinds), key) == std::end(kKinds)) {
        entry.problem(
            "unknown piece \"" + key +
            "\" (platform, ramp, gap, turn, descent, savePoint, bottles, width, finish, coins, stop, "
            "endless)");
        return false;
    }
    const Params in = entry.inner();
    Piece p{.kind = Kind::Platform};
    // A value already reported (missing, or of the wrong kind) is not checked again.
    auto atLeast = [&](float value, float least, const char* what) {
        if (!in.failed() && !(value >= least)) {
            in.problem(fmt::format("{} must be at least {} (it is {})", what, least, value));
        }
    };
    if (key == "platform") {
        p.length = lead(in, "length", 0.0f, true);
        p.rails = in.flag("rails", false);
        atLeast(p.length, 1.0f, "the length");
    } else if (key == "ramp") {
        p.kind = Kind::Ramp;
        p.amount = lead(in, "rise", 0.0f, true);
        p.length = in.number("length", 10.0f);
        atLeast(p.amount, 0.1f, "the rise");
        atLeast(p.length, 2.0f, "the length");
    } else if (key == "gap") {
        p.kind = Kind::Gap;
        p.length = lead(in, "length", 0.0f, true);
        p.amount = in.number("drop", 0.0f);
        atLeast(p.length, 0.5f, "the length");
        atLeast(p.amount, 0.0f, "the drop");
    } else if (key == "turn") {
        p.kind = Kind::Turn;
        p.amount = lead(in, "degrees", 0.0f, true);
        if (!in.failed() && (p.amount == 0.0f || std::abs(p.amount) > 120.0f)) {
            in.problem(fmt::format("a turn is between -120 and 120 degrees and not 0 (it is {})", p.amount));
        }
    } else if (key == "descent") {
        p.kind = Kind::Descent;
        p.length = lead(in, "length", 0.0f, true);
        p.amount = in.number("drop", 0.0f);
        p.pull = in.number("pull", 15.0f);
        atLeast(p.length, 2.0f, "the length");
        atLeast(p.amount, 0.1f, "the drop");
        atLeast(p.pull, 0.0f, "the pull");
        if (!in.failed() && p.amount > 0.4f * p.length) {
            in.problem(fmt::format("a slope falls at most 0.4 m a metre, or a car leaves it ({} over {})",
                                   p.amount, p.length));
        }
    } else if (key == "savePoint") {
        p.kind = Kind::SavePoint;
    } else if (key == "bottles") {
        p.kind = Kind::Bottles;
        p.length = lead(in, "back", 0.0f, true);
        p.rows = in.integer("rows", 3);
        const std::string side = in.text("side", "right");
        p.side = side == "left" ? -1.0f : 1.0f;
        if (side != "left" && side != "right") {
            in.problem("\"side\" is \"left\" or \"right\" (it is \"" + side + "\")");
        }
        if (p.rows < 1 || p.rows > 5) {
            in.problem(fmt::format("bottles stand in 1 to 5 rows (it is {})", p.rows));
        }
        if (lastPlatform < 0.0f) {
            in.problem("bottles stand on the platform just laid: put them right after a platform");
        } else if (p.length < 0.0f || p.length > lastPlatform) {
            in.problem(
                fmt::format("\"back\" is 0 to the platform's length, {} (it is {})", lastPlatform, p.length));
        }
    } else if (key == "width") {
        p.kind = Kind::Width;
        p.amount = lead(in, "width", 0.0f, true);
        atLeast(p.amount, kNarrowest, "the width");
    } else if (key == "coins") {
        p.kind = Kind::Coins;
        p.rows = static_cast<int>(lead(in, "count", 0.0f, true));
        p.amount = in.number("spacing", 8.0f);
        atLeast(p.amount, 2.0f, "the spacing");
        const float row = p.amount * static_cast<float>(p.rows - 1);
        p.back = in.number("back", (lastPlatform - row) * 0.5f);
        if (!in.failed() && (p.rows < 1 || p.rows > 20)) {
            in.problem(fmt::format("a row has 1 to 20 coins (it has {})", p.rows));
        } else if (lastPlatform < 0.0f) {
            in.problem("coins lie on the platform just laid: put them right after a platform");
        } else if (!in.failed() && (p.back < 0.0f || p.back + row > lastPlatform)) {
            in.problem(
                fmt::format("the coins ({} m from the first to the last, the last {} m before the end) "
                            "do not fit on the platform's {} m",
                            row, p.back, lastPlatform));
        }
    } else if (key == "stop") {
        p.kind = Kind::Stop;
        p.back = lead(in, "back", 0.0f, true);
        p.length = in.number("length", 6.0f);
        const std::string side = in.text("side", "right");
        p.side = side == "left" ? -1.0f : 1.0f;
        atLeast(p.length, 2.0f, "the length");
        if (side != "left" && side != "right") {
            in.problem("\"side\" is \"left\" or \"right\" (it is \"" + side + "\")");
        }
        if (lastPlatform < 0.0f) {
            in.problem("a stop pad lies on the platform just laid: put it right after a platform");
        } else if (!in.failed() && (p.back < p.length * 0.5f || p.back + p.length * 0.5f > lastPlatform)) {
            in.problem(fmt::format("the stop pad ({} m long, its middle {} m before the end) does not fit on "
                                   "the platform's {} m",
                                   p.length, p.back, lastPlatform));
        } else if (Course::stopWidth(under.width, under.railed) < 1.0f) {
            in.problem(fmt::format("a track {} m wide has no room for a stop pad beside the lane a car keeps",
                                   under.width));
        }
    } else if (key == "endless") {
        p.kind = Kind::Endless;
        p.length = in.number("length", 30.0f);
        atLeast(p.length, 15.0f, "the endless gate's pad length");
    } else {
        p.kind = Kind::Finish;
        p.length = in.number("length", 30.0f);
        atLeast(p.length, 15.0f, "the finish's length");
    }
    in.finish();
    plan.pieces.push_back(p);
    return !in.failed();
}

/// Reads and checks a course's parameters; nothing when they have a problem (each reported).
std::optional<CoursePlan> readCourse(const Params& params) {
    CoursePlan plan;
    if (!params.has("start")) {
        params.problem("needs \"start\": [x, y, z], the track's first point");
    }
    plan.start = params.vec3("start", Vec3(0.0f));
    if (!params.has("width")) {
        params.problem("needs \"width\", the track's width in metres");
    }
    plan.width = params.number("width", 10.0f);
    if (!(plan.width >= kNarrowest)) {
        params.problem(fmt::format("the width must be at least {} (it is {})", kNarrowest, plan.width));
    }
    plan.hazardDepth = params.number("hazardDepth", 18.0f);
    if (!(plan.hazardDepth >= 16.0f)) {
        params.problem(fmt::format("\"hazardDepth\" must be at least 16 (it is {})", plan.hazardDepth));
    }
    plan.beacon = params.flag("beacon", true);
    plan.templ = params.flag("template", false);
    if (plan.templ) {
        if (!params.has("mission")) {
            params.problem("a template course needs \"mission\", the number of its \"Mission\" object");
        }
        plan.mission = params.integer("mission", 0);
        if (plan.mission < 0) {
            params.problem(fmt::format("\"mission\" is 0 or more (it is {})", plan.mission));
        }
    }
    const std::vector<Params> track = params.list("track");
    bool finished = false;
    Underfoot under{.width = plan.width};
    for (const Params& entry : track) {
        if (finished) {
            entry.onlyKey(); // what the piece is does not matter: it is not laid
            entry.problem("a piece after the finish: the finish ends the track");
            break;
        }
        if (!readPiece(entry, plan, under)) {
            continue;
        }
        using Kind = Piece::Kind;
        const Piece& p = plan.pieces.back();
        finished = p.kind == Kind::Finish || p.kind == Kind::Endless;
        if (p.kind == Kind::Platform) {
            under.platform = p.length;
            under.railed = p.rails;
        } else if (p.kind == Kind::Width) {
            under.width = p.amount;
        } else if (p.kind != Kind::Bottles && p.kind != Kind::SavePoint && p.kind != Kind::Coins &&
                   p.kind != Kind::Stop) {
            under.platform = -1.0f;
        }
    }
    if (plan.templ && std::none_of(plan.pieces.begin(), plan.pieces.end(),
                                   [](const Piece& p) { return p.kind == Piece::Kind::Ramp; })) {
        params.problem("a template course has a ramp: its mission ramp is the highest one");
    }
    if (track.empty()) {
        params.problem("the track has no pieces");
    } else if (plan.pieces.empty() || plan.pieces.front().kind != Piece::Kind::Platform ||
               plan.pieces.front().length < 2.0f * kStartIn) {
        params.problem(fmt::format(
            "the track starts with a platform at least {} m long: the car starts on it", 2.0f * kStartIn));
    }
    if (!track.empty() && !finished) {
        params.problem("the track has no finish");
    }
    params.finish();
    if (params.failed()) {
        return std::nullopt;
    }
    return plan;
}

/// Lays a checked course under `root`.
void layCourse(engine::World& w, GameObject* root, const CoursePlan& plan) {
    using Kind = Piece::Kind;
    Course c(w, root, plan.start, plan.width);
    if (plan.templ) {
        c.useTemplateLayout();
        c.startPoint(stuntStartOn(plan.start));
    }
    Kind previous = Kind::Platform; // the last piece laid that moved the cursor
    for (const Piece& p : plan.pieces) {
        switch (p.kind) {
        case Kind::Platform:
            // Template courses reach under the foot of a slope (older courses keep their slabs).
            c.platform(p.length, p.rails, plan.templ && previous == Kind::Descent ? kUnderSlope : 0.0f);
            break;
        case Kind::Ramp:
            c.ramp(p.length, p.amount);
            break;
        case Kind::Gap:
            c.gap(p.length, p.amount);
            break;
        case Kind::Turn:
            c.turn(p.amount);
            break;
        case Kind::Descent:
            c.descent(p.length, p.amount, p.pull);
            break;
        case Kind::SavePoint:
            c.savePoint();
            break;
        case Kind::Bottles:
            c.bottles(p.length, p.rows, p.side);
            break;
        case Kind::Width:
            c.setWidth(p.amount);
            break;
        case Kind::Finish:
            if (plan.templ) {
                c.templateEnd(p.length, "Finish");
            } else {
                c.finish(p.length);
            }
            break;
        case Kind::Coins:
            c.coins(p.rows, p.amount, p.back);
            break;
        case Kind::Stop:
            c.stopPad(p.back, p.length, p.side);
            break;
        case Kind::Endless:
            c.templateEnd(p.length, "Infinite_Mode");
            break;
        }
        if (p.kind != Kind::Coins && p.kind != Kind::Stop && p.kind != Kind::Bottles &&
            p.kind != Kind::SavePoint && p.kind != Kind::Width) {
            previous = p.kind;
        }
    }
    c.close(plan.hazardDepth);
    if (plan.templ) {
        c.templateExtras(plan.mission);
    }
    if (plan.beacon) {
        // A spinning beacon high over the start, so the course reads from afar.
        GameObject* beacon = w.createObject("Beacon", root);
        beacon->transform().setPosition(stuntStartOn(plan.start) + Vec3(0.0f, 14.0f, 30.0f));
        beacon->addComponent<engine::MeshRenderer>(
            engine::Mesh::box({6.0f, 0.6f, 0.6f}),
            sharedMaterial("Beacon", courseGlow({1.0f, 0.85f, 0.2f, 1.0f})));
        beacon->addComponent<game::Rotate>();
    }
}

/// What the list knows of one level file, kept while the file's document is the cached one.
struct KnownLevel {
    std::weak_ptr<const engine::content::Document> doc;
    std::optional<StuntLevel> level;
};

/// Checks a level file and registers its prefab; nothing (logged) when it is not a usable level.
std::optional<StuntLevel> readLevel(const std::shared_ptr<const engine::content::Document>& doc) {
    engine::content::Report report(doc->file());
    if (doc->prefabs().size() != 1 || doc->prefabs().front().generator != kStuntCourseGenerator) {
        report.add("prefabs",
                   "a stunt level file defines one prefab, built by the \"StuntCourse\" generator");
        return std::nullopt;
    }
    const engine::content::ObjectItem& item = doc->prefabs().front();
    const Params params(item.params, report, item.name + " > " + kStuntCourseGenerator);
    const std::optional<CoursePlan> plan = readCourse(params);
    if (!plan) {
        return std::nullopt;
    }
    engine::content::ContentLibrary::registerPrefabs(doc);
    return StuntLevel{.prefab = item.name,
                      .start = stuntStartOn(plan->start),
                      .file = doc->file(),
                      .templateLayout = plan->templ};
}

} // namespace

Vec3 stuntStartOn(Vec3 courseStart) {
    return courseStart + Vec3(0.0f, kCarOnRoad, kStartIn);
}

std::vector<StuntLevel> stuntLevels() {
    return courseLevels(kStuntLevelFolder);
}

std::vector<StuntLevel> courseLevels(const std::string& folder) {
    static std::map<std::string, KnownLevel> known; // by file
    std::vector<StuntLevel> out;
    for (const auto& doc : engine::content::ContentLibrary::folder(folder)) {
        KnownLevel& k = known[doc->file()];
        if (k.doc.lock() != doc) {
            k = {doc, readLevel(doc)};
        }
        if (k.level) {
            out.push_back(*k.level);
        }
    }
    return out;
}

void registerStuntCourse() {
    engine::content::Generators::add(kStuntCourseGenerator, [](const engine::content::GeneratorCall& call) {
        const std::optional<CoursePlan> plan = readCourse(call.params);
        if (plan) {
            layCourse(call.world, &call.target, *plan);
        }
        return plan.has_value();
    });
}

} // namespace scenes::gameplay
