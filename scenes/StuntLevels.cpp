#include "scenes/StuntLevels.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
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

/// One piece of a track, read and checked; what each number means depends on the kind.
struct Piece {
    enum class Kind { Platform, Ramp, Gap, Turn, Descent, SavePoint, Bottles, Width, Finish };
    Kind kind;
    float length = 0.0f; ///< platform, ramp, gap, descent, finish
    float amount = 0.0f; ///< ramp rise, gap and descent drop, turn degrees, new width
    float pull = 0.0f;   ///< descent down-force
    bool rails = false;
    int rows = 0;
    float side = 1.0f; ///< bottles: +1 right, -1 left
};

/// A whole course, read and checked before anything is laid.
struct CoursePlan {
    Vec3 start{0.0f};
    float width = 0.0f;
    float hazardDepth = 0.0f;
    bool beacon = true;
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
bool readPiece(const Params& entry, CoursePlan& plan, float lastPlatform) {
    using Kind = Piece::Kind;
    const std::string key = entry.onlyKey();
    if (key.empty()) {
        entry.problem("a piece is an object with one key, its kind ({\"ramp\": {...}})");
        return false;
    }
    static constexpr std::string_view kKinds[] = {"platform",  "ramp",    "gap",   "turn",  "descent",
                                                  "savePoint", "bottles", "width", "finish"};
    if (std::find(std::begin(kKinds), std::end(kKinds), key) == std::end(kKinds)) {
        entry.problem("unknown piece \"" + key +
                      "\" (platform, ramp, gap, turn, descent, savePoint, bottles, width, finish)");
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
    const std::vector<Params> track = params.list("track");
    bool finished = false;
    float lastPlatform = -1.0f;
    for (const Params& entry : track) {
        if (finished) {
            entry.onlyKey(); // what the piece is does not matter: it is not laid
            entry.problem("a piece after the finish: the finish ends the track");
            break;
        }
        if (!readPiece(entry, plan, lastPlatform)) {
            continue;
        }
        const Piece& p = plan.pieces.back();
        finished = p.kind == Piece::Kind::Finish;
        if (p.kind == Piece::Kind::Platform) {
            lastPlatform = p.length;
        } else if (p.kind != Piece::Kind::Bottles && p.kind != Piece::Kind::SavePoint) {
            lastPlatform = -1.0f;
        }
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
    for (const Piece& p : plan.pieces) {
        switch (p.kind) {
        case Kind::Platform:
            c.platform(p.length, p.rails);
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
            c.finish(p.length);
            break;
        }
    }
    c.close(plan.hazardDepth);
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
    return StuntLevel{.prefab = item.name, .start = stuntStartOn(plan->start), .file = doc->file()};
}

} // namespace

Vec3 stuntStartOn(Vec3 courseStart) {
    return courseStart + Vec3(0.0f, kCarOnRoad, kStartIn);
}

std::vector<StuntLevel> stuntLevels() {
    static std::map<std::string, KnownLevel> known; // by file
    std::vector<StuntLevel> out;
    for (const auto& doc : engine::content::ContentLibrary::folder(kStuntLevelFolder)) {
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
