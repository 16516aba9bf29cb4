#include "scenes/StuntLevels.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/DownForce.h"
#include "game/world/Rotate.h"
#include "game/world/rotateit.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace scenes::gameplay {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

namespace {

/// The fastest a car leaves a course, m/s (a stunt car's top speed with some boost to spare).
constexpr float kTopSpeed = 55.0f;

/// The course of a level starts here and runs north; later levels climb higher.
float baseHeight(int index) {
    return 30.0f + static_cast<float>(index);
}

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

    /// A flat slab `length` long ahead of the cursor; the cursor moves to its far end.
    void platform(float length, bool rails) {
        m_railed = rails;
        const Vec3 centre = m_pos + forward() * (length * 0.5f) - Vec3(0.0f, 0.5f, 0.0f);
        m_track.addBox(centre, {m_width, 1.0f, length}, m_yaw);
        solid("Platform", centre, {m_width, 1.0f, length});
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

    /// The finish pad with its chequered arch and the finish volume.
    void finish() {
        platform(30.0f, true);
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

    /// Draws the pieces, and puts the hazard volume and the sea under the whole course.
    void close() {
        m_track.build(m_w, m_root, "Track",
                      sharedMaterial("Stunt track", coursePaint({0.25f, 0.26f, 0.30f, 1.0f})));
        m_rails.build(m_w, m_root, "Rails",
                      sharedMaterial("Stunt rails", coursePaint({0.95f, 0.2f, 0.2f, 1.0f})));
        m_lines.build(m_w, m_root, "Lines",
                      sharedMaterial("Stunt lines", coursePaint({0.95f, 0.95f, 0.95f, 1.0f})));
        m_pillars.build(m_w, m_root, "Pillars",
                        sharedMaterial("Stunt pillars", coursePaint({0.55f, 0.55f, 0.58f, 1.0f})));
        const Vec3 centre = (m_min + m_max) * 0.5f;
        const float below = m_min.y - 18.0f;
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
    MeshBatch m_track, m_rails, m_pillars, m_lines;
};

} // namespace

Vec3 stuntStart(int index) {
    return {0.0f, baseHeight(index) + kCarOnRoad, -100.0f};
}

GameObject* buildStuntLevel(engine::World& w, int index) {
    engine::World::ConstructionScope scope(w);
    GameObject* root = w.createObject("Stunt level " + std::to_string(index));

    const float i = static_cast<float>(index);
    const float width = std::max(6.5f, 12.0f - 0.25f * i);
    Course c(w, root, {0.0f, baseHeight(index), -110.0f}, width);
    // A long run-up: the car starts 120 m before the first ramp.
    c.platform(130.0f, index < 6);
    // The first bottles stand 80 m up the run-up, beside the line the car starts on.
    c.bottles(40.0f, 3, 1.0f);
    const int jumps = std::min(8, 1 + index / 3);
    for (int j = 0; j < jumps; ++j) {
        const float rampHeight = 1.6f + 0.12f * i + 0.2f * static_cast<float>(j % 2);
        c.ramp(10.0f, rampHeight);
        const float drop = rampHeight + 1.0f + static_cast<float>(index % 3);
        c.gap(8.0f + 1.1f * i * (0.8f + 0.1f * static_cast<float>(j % 3)), drop);
        // Long landings: a car flying fast off the lip still comes down on the track.
        const float landing = std::max(60.0f, 105.0f - 2.0f * i);
        c.platform(landing, index < 6);
        if (j % 2 == 0) {
            // Past where a car comes down, with room after them to settle before what comes next.
            c.bottles(landing * 0.4f, 2, j % 4 == 0 ? -1.0f : 1.0f);
        }
        if (j == jumps / 2) {
            c.savePoint();
        }
        if (index >= 4 && j % 2 == 1) {
            c.turn((j % 4 == 1 ? 1.0f : -1.0f) * (25.0f + 2.0f * i));
            c.platform(30.0f, index < 10);
        }
        if (index >= 6 && j % 3 == 2) {
            c.descent(24.0f, 6.0f + 0.2f * i, 15.0f + i);
            c.platform(30.0f, false);
        }
        if (index >= 8 && j == jumps - 1) {
            c.setWidth(std::max(4.5f, width - 2.5f)); // a narrow bridge before the end
            c.platform(40.0f, false);
            c.setWidth(width);
        }
    }
    c.finish();
    c.close();

    // A spinning beacon high over the start, so the course reads from afar.
    GameObject* beacon = w.createObject("Beacon", root);
    beacon->transform().setPosition(stuntStart(index) + Vec3(0.0f, 14.0f, 30.0f));
    beacon->addComponent<engine::MeshRenderer>(
        engine::Mesh::box({6.0f, 0.6f, 0.6f}),
        sharedMaterial("Beacon", courseGlow({1.0f, 0.85f, 0.2f, 1.0f})));
    beacon->addComponent<game::Rotate>();
    return root;
}

void registerStuntLevels() {
    for (int k = 0; k < kStuntLevelTemplates; ++k) {
        engine::PrefabRegistry::add(
            {stuntLevelName(k), [k](engine::World& w) { return buildStuntLevel(w, k); }});
    }
}

} // namespace scenes::gameplay
