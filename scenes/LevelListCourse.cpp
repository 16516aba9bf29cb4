/*
 * Turns the track described in a level file into a drivable course. readCourse checks the
 * description and makes a CoursePlan, and layCourse walks that plan with a Course, whose cursor
 * moves from piece to piece. levels() uses the same reader to list the usable level files and to
 * register their prefabs, and registerCourse supplies the generator that lays the course when such
 * a prefab is built. Reader and builder both track the platform just laid, and the two have to
 * agree, because coins, hurdles and fail pads are placed from its end.
 */
#include "scenes/LevelListCourse.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Rotate.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <optional>

namespace scenes::levellist {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::content::Params;

namespace {

/// The car starts this far into the first platform, on its centre line.
constexpr float kStartIn = 10.0f;
/// The narrowest road a car keeps to with room to steer round a pad.
constexpr float kNarrowest = 5.0f;
/// How far round the course the fall volume reaches: a car flies no further off it.
constexpr float kFallReach = 120.0f;
/// The fall volume's top lies this far under the course's lowest point.
constexpr float kFallDepth = 10.0f;

Paint roadPaint(Vec4 colour) {
    return {.colour = colour, .smoothness = 0.45f};
}

// Unlit, with the emission equal to the colour, so coins, gates and pads look equally bright in
// sun and shade.
Paint glowPaint(Vec4 colour) {
    return {.colour = colour, .smoothness = 0.5f, .shading = engine::Shading::Unlit, .emission = colour};
}

/// One piece of a track, read and checked; what each number means depends on the kind.
struct Piece {
    // A new kind needs its word in kKinds, a branch in readPiece and a case in layCourse. If it
    // changes the road's height, the height scan in layCourse needs it too.
    enum class Kind { Platform, Ramp, Gap, Turn, Width, Coins, Checkpoint, Hurdle, FailPad, Finish };
    Kind kind = Kind::Platform;
    float length = 0.0f; ///< platform, ramp, gap, fail pad, finish; coins' spacing
    float amount = 0.0f; ///< ramp rise, gap drop, turn degrees, new width
    float back = 0.0f;   ///< coins, hurdle, fail pad: metres before the platform's end
    float side = 0.0f;   ///< coins, hurdle: metres right of the centre; fail pad: +1 right, -1 left
    int count = 0;       ///< coins
    bool rails = false;
};

// The width is the one the track starts with; Width pieces change it along the way.
struct CoursePlan {
    Vec3 start{0.0f};
    float width = 0.0f;
    std::vector<Piece> pieces;
};

/// Lays a course piece by piece: a cursor on the road's top surface and the heading it faces.
class Course {
public:
    Course(engine::World& w, GameObject* root, Vec3 start, float width)
        : m_w(w), m_root(root), m_pos(start), m_width(width) {}

    // Built from the yaw alone, so the heading stays level: a ramp lifts the cursor but does not
    // tilt what follows.
    Vec3 forward() const { return engine::eulerToQuat({0.0f, m_yaw, 0.0f}) * engine::kForward; }
    Vec3 right() const { return engine::eulerToQuat({0.0f, m_yaw, 0.0f}) * engine::kRight; }
    // Leaves the last platform recorded. The reader refuses coins, hurdles and pads right after a
    // width piece, so a pad never measures its platform with another platform's width.
    void setWidth(float w) { m_width = w; }

    // The cursor is on the road's surface at the near edge, so the 1 m thick slab is centred half
    // a metre below it. From (0, 10, 0) with length 20 the centre is (0, 9.5, 10) and the cursor
    // ends at (0, 10, 20).
    void platform(float length, bool rails) {
        const Vec3 centre = m_pos + forward() * (length * 0.5f) - Vec3(0.0f, 0.5f, 0.0f);
        m_road.addBox(centre, {m_width, 1.0f, length}, m_yaw);
        solid("Platform", centre, {m_width, 1.0f, length});
        for (float side : {-1.0f, 1.0f}) {
            // Offsets are taken from the slab's centre, 0.5 m under the surface: the edge line
            // rises 2 cm above the road, and a rail stands from the surface to 0.6 m with its
            // outer face flush with the road's edge.
            m_lines.addBox(centre + right() * (side * (m_width * 0.5f - 0.4f)) + Vec3(0.0f, 0.51f, 0.0f),
                           {0.3f, 0.02f, length}, m_yaw);
            if (rails) {
                const Vec3 c = centre + right() * (side * (m_width * 0.5f - 0.2f)) + Vec3(0.0f, 0.8f, 0.0f);
                m_rails.addBox(c, {0.4f, 0.6f, length}, m_yaw);
                solid("Rail", c, {0.4f, 0.6f, length});
            }
        }
        // Dashes down the middle, so speed reads at a glance.
        for (float d = 2.0f; d + 3.0f < length; d += 8.0f) {
            // A 3 m dash every 8 m, as long as it fits whole. A 20 m platform gets dashes at 2 to
            // 5 m and 10 to 13 m; one of 5 m gets none.
            m_lines.addBox(m_pos + forward() * (d + 1.5f) + Vec3(0.0f, 0.01f, 0.0f), {0.25f, 0.02f, 3.0f},
                           m_yaw);
        }
        // The pillar's top meets the slab's underside and its foot goes half a metre below the
        // floor. With the centre at 9.5 and the floor at -4 it is 13.5 m tall and spans -4.5 to 9.
        m_pillars.addBox(centre - Vec3(0.0f, 0.5f * (centre.y - m_floor) + 0.5f, 0.0f),
                         {2.5f, centre.y - m_floor, 2.5f}, m_yaw);
        // Stored before the cursor moves on, so that it holds the platform's near edge.
        m_last = {m_pos, forward(), length};
        extend(m_pos);
        m_pos += forward() * length;
        extend(m_pos);
    }

    // The wedge is placed at the cursor's height and the cursor climbs to its high end. The slope
    // needs a mesh collider, since a box could not follow it.
    void ramp(float length, float rise) {
        auto mesh = engine::Mesh::wedge({m_width, rise, length});
        GameObject* o = m_w.createObject("Ramp", m_root);
        o->transform().setPosition(m_pos + forward() * (length * 0.5f));
        o->transform().setEulerAngles({0.0f, m_yaw, 0.0f});
        o->addComponent<engine::MeshRenderer>(
            mesh, sharedMaterial("Level ramp", roadPaint({0.95f, 0.75f, 0.1f, 1.0f})));
        addMeshCollider(*o, *mesh);
        m_pos += forward() * length + Vec3(0.0f, rise, 0.0f);
        // A ramp, a gap and a turn each forget the platform, as nothing may be placed relative to
        // it any more.
        m_last.reset();
        extend(m_pos);
    }

    // Builds nothing: the cursor jumps ahead, and a positive drop puts the next piece lower.
    void gap(float length, float drop) {
        m_pos += forward() * length - Vec3(0.0f, drop, 0.0f);
        m_last.reset();
        extend(m_pos);
    }

    // Lays two square slabs round one centre, one in the old heading and one in the new, so the
    // corner joins both roads. With a width of 10 the centre is 5 m ahead of the cursor, and the
    // cursor leaves 5 m from that centre along the new heading.
    void turn(float degrees) {
        const float half = m_width * 0.5f;
        const Vec3 centre = m_pos + forward() * half - Vec3(0.0f, 0.5f, 0.0f);
        m_road.addBox(centre, {m_width, 1.0f, m_width}, m_yaw);
        solid("Turn", centre, {m_width, 1.0f, m_width});
        m_yaw += degrees;
        m_road.addBox(centre, {m_width, 1.0f, m_width}, m_yaw);
        solid("Turn", centre, {m_width, 1.0f, m_width});
        m_pos = centre + Vec3(0.0f, 0.5f, 0.0f) + forward() * half;
        m_last.reset();
        extend(m_pos);
    }

    /// A point on the platform just laid, `back` m before its end and `side` m right of its centre.
    Vec3 onLast(float back, float side) const {
        // Needs a recorded platform, which the reader's onPlatform check guarantees. The current
        // right() still fits that platform, because a turn clears the record.
        return m_last->from + m_last->ahead * (m_last->length - back) + right() * side;
    }

    void coins(int count, float back, float spacing, float side) {
        auto mesh = engine::Mesh::cylinder(0.7f, 0.18f, 20);
        auto gold = sharedMaterial("Level coin", glowPaint({1.0f, 0.8f, 0.15f, 1.0f}));
        for (int k = 0; k < count; ++k) {
            // Each further coin lies nearer to the platform's end. On a 40 m platform with back 30
            // and spacing 6, three coins stand 10, 16 and 22 m from its start.
            const Vec3 at = onLast(back - spacing * static_cast<float>(k), side) + Vec3(0.0f, 1.2f, 0.0f);
            GameObject* coin = m_w.createObject(fmt::format("Coin {}", m_coins++), m_root);
            coin->setTag("Coin");
            coin->transform().setPosition(at);
            addSphereTrigger(*coin, 1.3f);
            // Stood on edge and spinning, so it reads as a coin from the road.
            GameObject* face = m_w.createObject("Face", coin);
            // The tilt is on a child, which leaves the coin's own rotation to Rotate.
            face->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
            face->addComponent<engine::MeshRenderer>(mesh, gold);
            coin->addComponent<game::Rotate>();
        }
    }

    // Stands at the cursor, so at the end of the piece before it, and does not move the cursor or
    // forget the platform.
    void checkpoint() {
        GameObject* gate =
            trigger("Checkpoint", "checkpoint", m_pos + Vec3(0.0f, 2.0f, 0.0f), {m_width, 4.0f, 2.0f});
        MeshBatch arch;
        const float half = m_width * 0.5f;
        // Measured from the gate's centre, 2 m above the road: a 6 m post centred 1 m higher
        // reaches down exactly to the surface.
        arch.addBox({-half, 1.0f, 0.0f}, {0.4f, 6.0f, 0.4f});
        arch.addBox({half, 1.0f, 0.0f}, {0.4f, 6.0f, 0.4f});
        arch.addBox({0.0f, 4.1f, 0.0f}, {m_width + 0.4f, 0.5f, 0.4f});
        arch.build(m_w, gate, "Arch",
                   sharedMaterial("Level checkpoint", glowPaint({0.2f, 0.9f, 0.5f, 1.0f})));
    }

    void hurdle(float back, float side) {
        GameObject* h = m_w.createObject(fmt::format("Hurdle {}", m_hurdles++), m_root);
        h->setTag("hurdle");
        h->transform().setPosition(onLast(back, side) + Vec3(0.0f, 0.5f, 0.0f));
        h->transform().setEulerAngles({0.0f, m_yaw, 0.0f});
        const Vec3 size{2.4f, 1.0f, 0.35f};
        h->addComponent<engine::MeshRenderer>(
            engine::Mesh::box(size), sharedMaterial("Level hurdle", roadPaint({0.95f, 0.3f, 0.15f, 1.0f})));
        h->addComponent<engine::BoxCollider>()->setSize(size);
        // Light, so a car knocks it away instead of stopping dead.
        h->addComponent<engine::Rigidbody>()->setMass(12.0f);
    }

    // Covers a quarter of the road along one edge: with a width of 10 it is 2.5 m wide and centred
    // 3.75 m from the middle. The back value is where the pad begins, so back 20 and length 10
    // cover 20 to 10 m before the platform's end.
    void failPad(float back, float length, float side) {
        const float across = m_width / 4.0f;
        const Vec3 centre =
            onLast(back - length * 0.5f, side * (m_width * 0.5f - across * 0.5f)) + Vec3(0.0f, 0.03f, 0.0f);
        GameObject* pad =
            trigger("FailPad", "GameFail", centre + Vec3(0.0f, 0.5f, 0.0f), {across, 1.0f, length});
        GameObject* look = m_w.createObject("Surface", pad);
        // Undoes most of the trigger's lift, so the visible slab lies just above the road.
        look->transform().setLocalPosition({0.0f, -0.47f, 0.0f});
        look->addComponent<engine::MeshRenderer>(
            engine::Mesh::box({across, 0.04f, length}),
            sharedMaterial("Level fail pad", glowPaint({0.9f, 0.1f, 0.1f, 1.0f})));
    }

    void finish(float length) {
        platform(length, true);
        // The platform call has already moved the cursor to the far end, so this counts back to 8
        // m past the finish's start. The rotate trigger follows at 16 m and the stop trigger 10 m
        // before the end. The reader's minimum length of 30 keeps that order: the stop is then at
        // 20 m.
        const Vec3 line = m_pos - forward() * (length - 8.0f);
        GameObject* finishLine =
            trigger("LevelComplete", "LevelComplete", line + Vec3(0.0f, 2.0f, 0.0f), {m_width, 4.0f, 2.0f});
        trigger("FinishRotate", "finishRotate", line + forward() * 8.0f + Vec3(0.0f, 2.0f, 0.0f),
                {m_width, 4.0f, 2.0f});
        trigger("CarStop", "carStop", m_pos - forward() * 10.0f + Vec3(0.0f, 2.0f, 0.0f),
                {m_width, 4.0f, 2.0f});
        MeshBatch posts;
        const float half = m_width * 0.5f;
        posts.addBox({-half, 2.0f, 0.0f}, {0.6f, 8.0f, 0.6f});
        posts.addBox({half, 2.0f, 0.0f}, {0.6f, 8.0f, 0.6f});
        posts.addBox({0.0f, 5.8f, 0.0f}, {m_width, 1.2f, 0.3f});
        posts.build(m_w, finishLine, "Arch",
                    sharedMaterial("Level finish", glowPaint({1.0f, 1.0f, 1.0f, 1.0f})));
        // Beside the line, a little ahead and above it, looking back at the car coming through.
        GameObject* view = m_w.createObject("EndCameraPoint", m_root);
        const Vec3 eye = line + forward() * 14.0f + right() * (half + 6.0f) + Vec3(0.0f, 5.0f, 0.0f);
        view->transform().setPosition(eye);
        view->transform().setRotation(engine::lookRotation(glm::normalize(line - eye)));
    }

    // Runs once, after the last piece: the batches hold the shapes of the whole course, and the
    // fall volume needs its final bounds.
    void close() {
        m_road.build(m_w, m_root, "Road",
                     sharedMaterial("Level road", roadPaint({0.22f, 0.23f, 0.27f, 1.0f})));
        m_rails.build(m_w, m_root, "Rails",
                      sharedMaterial("Level rails", roadPaint({0.2f, 0.45f, 0.95f, 1.0f})));
        m_lines.build(m_w, m_root, "Lines",
                      sharedMaterial("Level lines", roadPaint({0.95f, 0.95f, 0.95f, 1.0f})));
        m_pillars.build(m_w, m_root, "Pillars",
                        sharedMaterial("Level pillars", roadPaint({0.6f, 0.6f, 0.62f, 1.0f})));
        const Vec3 centre = (m_min + m_max) * 0.5f;
        // The bounds follow the road's centre line, and the reach added on each side also covers
        // its width.
        const Vec3 size = m_max - m_min + Vec3(2.0f * kFallReach, 0.0f, 2.0f * kFallReach);
        const float below = m_min.y - kFallDepth;
        // The yaw is given as 0 because the bounds lie along the world's axes; the default would
        // turn the volume to the last heading. With the lowest point at 10 the volume is centred
        // at 0 and spans -3 to 3, and the ground lies under it at -4.
        trigger("FallVolume", "GameFail", {centre.x, below, centre.z}, {size.x, 6.0f, size.z}, 0.0f);
        GameObject* ground = m_w.createObject("Ground", m_root);
        ground->transform().setPosition({centre.x, below - 4.0f, centre.z});
        ground
            ->addComponent<engine::MeshRenderer>(
                engine::Mesh::plane({size.x + 800.0f, size.z + 800.0f}, 4),
                sharedMaterial("Level ground", roadPaint({0.35f, 0.55f, 0.3f, 1.0f})))
            ->castShadows = false;
    }

    /// The ground the pillars stand on: well under the road.
    void setFloor(float y) { m_floor = y; }

private:
    // Takes the heading at the moment of the call, which is why turn calls it both before and
    // after changing the yaw.
    GameObject* solid(const std::string& name, Vec3 centre, Vec3 size) {
        return solidBox(m_w, m_root, name, centre, size, m_yaw, Frame::World);
    }
    GameObject* trigger(const std::string& name, const std::string& tag, Vec3 centre, Vec3 size,
                        std::optional<float> yaw = {}) {
        return triggerBox(m_w, m_root, name, tag, centre, size, yaw.value_or(m_yaw), Frame::World);
    }
    void extend(const Vec3& p) {
        m_min = glm::min(m_min, p);
        m_max = glm::max(m_max, p);
    }

    struct LastPlatform {
        Vec3 from;
        Vec3 ahead;
        float length;
    };

    engine::World& m_w;
    GameObject* m_root;
    Vec3 m_pos;
    float m_yaw = 0.0f;
    float m_width;
    float m_floor = 0.0f;
    // The bounds start inside out, so the first extend sets both corners.
    Vec3 m_min{1e9f};
    Vec3 m_max{-1e9f};
    std::optional<LastPlatform> m_last;
    int m_coins = 0;
    int m_hurdles = 0;
    MeshBatch m_road, m_rails, m_lines, m_pillars;
};

// Reads a piece's main number, either under "value" or under its own key; "value" wins when both
// are present. A missing required number is reported and the fallback returned, so reading goes
// on.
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
/// `lastPlatform` is the length of the platform just laid, or negative when another piece came since.
bool readPiece(const Params& entry, CoursePlan& plan, float lastPlatform, float width) {
    using Kind = Piece::Kind;
    const std::string key = entry.onlyKey();
    static constexpr std::string_view kKinds[] = {"platform", "ramp",       "gap",    "turn",    "width",
                                                  "coins",    "checkpoint", "hurdle", "failPad", "finish"};
    if (key.empty() || std::find(std::begin(kKinds), std::end(kKinds), key) == std::end(kKinds)) {
        entry.problem(
            "a piece is one of platform, ramp, gap, turn, width, coins, checkpoint, hurdle, failPad, "
            "finish, written {\"kind\": {...}}" +
            (key.empty() ? std::string() : " (not \"" + key + "\")"));
        return false;
    }
    const Params in = entry.inner();
    Piece p;
    auto atLeast = [&](float value, float least, const char* what) {
        // Written as a negated comparison so that a NaN is refused too. Once a problem is
        // reported, the range checks keep quiet instead of complaining about a fallback value.
        if (!in.failed() && !(value >= least)) {
            in.problem(fmt::format("{} must be at least {} (it is {})", what, least, value));
        }
    };
    // Coins, hurdles and pads stand on the platform just laid, within its length and its width.
    auto onPlatform = [&](float back, float side, float along) {
        // The along value is the length taken up from back towards the platform's end. Four coins
        // 6 m apart need 18 m, so back must lie between 18 and the platform's length.
        if (lastPlatform < 0.0f) {
            in.problem("\"" + key + "\" stands on the platform just laid: put it right after a platform");
        } else if (!in.failed() && (back < along || back > lastPlatform)) {
            in.problem(fmt::format("\"back\" is {} to the platform's length, {} (it is {})", along,
                                   lastPlatform, back));
        } else if (!in.failed() && std::abs(side) > width * 0.5f - 1.0f) {
            in.problem(fmt::format("\"side\" keeps within the road, at most {} (it is {})",
                                   width * 0.5f - 1.0f, side));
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
        if (!in.failed() && (p.amount == 0.0f || std::abs(p.amount) > 90.0f)) {
            in.problem(fmt::format("a turn is between -90 and 90 degrees and not 0 (it is {})", p.amount));
        }
    } else if (key == "width") {
        p.kind = Kind::Width;
        p.amount = lead(in, "width", 0.0f, true);
        atLeast(p.amount, kNarrowest, "the width");
    } else if (key == "coins") {
        p.kind = Kind::Coins;
        // Fractions are cut off before the range check, so 3.7 counts as 3 coins and 0.5 is
        // refused as 0.
        p.count = static_cast<int>(lead(in, "count", 0.0f, true));
        p.length = in.number("spacing", 6.0f);
        p.side = in.number("side", 0.0f);
        // By default the row begins 10 m into the platform. On a platform shorter than 10 m this
        // is negative and the range check reports it.
        p.back = in.number("back", lastPlatform - 10.0f);
        if (!in.failed() && (p.count < 1 || p.count > 10)) {
            in.problem(fmt::format("a row has 1 to 10 coins (it has {})", p.count));
        }
        atLeast(p.length, 2.0f, "the spacing");
        onPlatform(p.back, p.side, p.length * static_cast<float>(std::max(p.count - 1, 0)));
    } else if (key == "checkpoint") {
        p.kind = Kind::Checkpoint;
    } else if (key == "hurdle") {
        p.kind = Kind::Hurdle;
        p.back = lead(in, "back", 0.0f, true);
        p.side = in.number("side", 0.0f);
        onPlatform(p.back, p.side, 0.0f);
    } else if (key == "failPad") {
        p.kind = Kind::FailPad;
        p.back = lead(in, "back", 0.0f, true);
        p.length = in.number("length", 10.0f);
        const std::string side = in.text("side", "right");
        if (side != "left" && side != "right") {
            in.problem("\"side\" is \"left\" or \"right\" (it is \"" + side + "\")");
        }
        p.side = side == "left" ? -1.0f : 1.0f;
        atLeast(p.length, 1.0f, "the length");
        onPlatform(p.back, 0.0f, p.length);
    } else {
        // The last branch takes whatever the others did not, so a word added to kKinds without its
        // own branch would be read as a finish.
        p.kind = Kind::Finish;
        p.length = in.number("length", 45.0f);
        atLeast(p.length, 30.0f, "the finish's length");
    }
    in.finish();
    // Stored even when a problem was found; readCourse discards the whole plan in that case.
    plan.pieces.push_back(p);
    return !in.failed();
}

// Keeps reading after a problem so that one pass can report several, and decides only at the end
// whether the plan is usable.
std::optional<CoursePlan> readCourse(const Params& params) {
    CoursePlan plan;
    if (!params.has("start")) {
        params.problem("needs \"start\": [x, y, z], the track's first point");
    }
    plan.start = params.vec3("start", Vec3(0.0f));
    if (!params.has("width")) {
        params.problem("needs \"width\", the road's width in metres");
    }
    plan.width = params.number("width", 10.0f);
    if (!(plan.width >= kNarrowest)) {
        params.problem(fmt::format("the width must be at least {} (it is {})", kNarrowest, plan.width));
    }
    const std::vector<Params> track = params.list("track");
    bool finished = false;
    float lastPlatform = -1.0f;
    float width = plan.width;
    for (const Params& entry : track) {
        if (finished) {
            entry.onlyKey();
            entry.problem("a piece after the finish: the finish ends the track");
            break;
        }
        if (!readPiece(entry, plan, lastPlatform, width)) {
            continue;
        }
        const Piece& p = plan.pieces.back();
        using Kind = Piece::Kind;
        finished = p.kind == Kind::Finish;
        // Follows the same rule as Course: a platform is remembered through coins, hurdles, pads
        // and checkpoints, so several can follow it, and any other piece forgets it.
        if (p.kind == Kind::Platform) {
            lastPlatform = p.length;
        } else if (p.kind == Kind::Width) {
            width = p.amount;
            lastPlatform = -1.0f;
        } else if (p.kind != Kind::Coins && p.kind != Kind::Hurdle && p.kind != Kind::FailPad &&
                   p.kind != Kind::Checkpoint) {
            lastPlatform = -1.0f;
        }
    }
    if (track.empty()) {
        params.problem("the track has no pieces");
    } else if (plan.pieces.empty() || plan.pieces.front().kind != Piece::Kind::Platform ||
               plan.pieces.front().length < 2.0f * kStartIn) {
        // With the car 10 m in, 20 m leaves as much road ahead of it as behind.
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

void layCourse(engine::World& w, GameObject* root, const CoursePlan& plan) {
    using Kind = Piece::Kind;
    Course c(w, root, plan.start, plan.width);
    // The pillars reach down to the ground under the lowest road.
    float lowest = plan.start.y;
    // A first pass over the heights only, because each pillar's length is fixed as its platform is
    // laid. From 10, a gap dropping 4 and a ramp rising 2 give 6 and then 8, so the lowest is 6
    // and the floor -8.
    float y = plan.start.y;
    for (const Piece& p : plan.pieces) {
        y += p.kind == Kind::Ramp ? p.amount : p.kind == Kind::Gap ? -p.amount : 0.0f;
        lowest = std::min(lowest, y);
    }
    // Must equal the height of the ground plane in Course::close, which subtracts the same two
    // amounts from the lowest point.
    c.setFloor(lowest - kFallDepth - 4.0f);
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
        case Kind::Width:
            c.setWidth(p.amount);
            break;
        case Kind::Coins:
            c.coins(p.count, p.back, p.length, p.side);
            break;
        case Kind::Checkpoint:
            c.checkpoint();
            break;
        case Kind::Hurdle:
            c.hurdle(p.back, p.side);
            break;
        case Kind::FailPad:
            c.failPad(p.back, p.length, p.side);
            break;
        case Kind::Finish:
            c.finish(p.length);
            break;
        }
    }
    c.close();
}

Vec3 startOn(Vec3 courseStart) {
    // Relies on the course starting with yaw 0, so that the first platform runs along z. A course
    // from (0, 20, 0) puts the car's root at (0, 20.6, 10).
    return courseStart + Vec3(0.0f, gameplay::kCarOnRoad, kStartIn);
}

// The weak pointer tells whether a file's document is still the one that was read, without keeping
// it alive. An empty level records that the file was unusable.
struct KnownLevel {
    std::weak_ptr<const engine::content::Document> doc;
    std::optional<Level> level;
};

// Registers the prefab only after the course has been read without a problem, so a faulty level is
// neither listed nor registered by this function.
std::optional<Level> readLevel(const std::shared_ptr<const engine::content::Document>& doc) {
    engine::content::Report report(doc->file());
    if (doc->prefabs().size() != 1 || doc->prefabs().front().generator != kCourseGenerator) {
        report.add("prefabs", "a level file defines one prefab, built by the \"LevelListCourse\" generator");
        return std::nullopt;
    }
    const engine::content::ObjectItem& item = doc->prefabs().front();
    const Params params(item.params, report, item.name + " > " + kCourseGenerator);
    const std::optional<CoursePlan> plan = readCourse(params);
    if (!plan) {
        return std::nullopt;
    }
    engine::content::ContentLibrary::registerPrefabs(doc);
    return Level{.prefab = item.name, .start = startOn(plan->start), .file = doc->file()};
}

} // namespace

std::vector<Level> levels() {
    // Kept between calls, so an unchanged document is not read or reported again. A reloaded file
    // comes as a new document, fails the comparison below and is read afresh; a file gone from the
    // folder is simply not visited.
    static std::map<std::string, KnownLevel> known; // by file
    std::vector<Level> out;
    for (const auto& doc : engine::content::ContentLibrary::folder(kLevelFolder)) {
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

// The generator reads the parameters again at each build and shares nothing with the cache in
// levels(). Unusable parameters lay no piece at all and return false.
void registerCourse() {
    engine::content::Generators::add(kCourseGenerator, [](const engine::content::GeneratorCall& call) {
        const std::optional<CoursePlan> plan = readCourse(call.params);
        if (plan) {
            layCourse(call.world, &call.target, *plan);
        }
        return plan.has_value();
    });
}

} // namespace scenes::levellist
