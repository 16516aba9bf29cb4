/*
 * Reads typed values out of a JSON object and reports what does not fit. Each getter looks its key
 * up through find(), which also notes the key as read; a value of the wrong kind is reported and
 * replaced by the fallback, so reading goes on and several problems can be found in one pass.
 * Nested objects get nodes of their own, linked into a tree that counts problems upwards. finish()
 * belongs after the last read: it walks that tree and reports the keys nobody asked for.
 */
#include "engine/content/ContentParams.h"

#include "engine/content/Report.h"

#include <nlohmann/json.hpp>

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::content {

using nlohmann::json;

// The bookkeeping behind a Params, shared by its copies. Parents own their children and children
// point back weakly, which avoids an ownership cycle. `value` is not owned, except where `wrapped`
// holds it.
struct Params::Node {
    std::shared_ptr<json> wrapped; ///< the {"value": ...} of a short form, owned here
    const json* value = nullptr;
    std::string where;
    std::vector<std::string> read;
    std::vector<std::shared_ptr<Node>> children;
    std::weak_ptr<Node> parent;
    int problems = 0;
    bool finished = false;

    // Adds the problem to this node and the ancestors above it, so failed() on an outer object
    // covers what went wrong inside. Siblings are not touched.
    void counted() {
        for (Node* n = this; n;) {
            ++n->problems;
            std::shared_ptr<Node> up = n->parent.lock();
            n = up.get();
        }
    }
};

namespace {

/// A float that the number fits in, or nothing (a value past float's range would be infinite).
bool toFloat(const json& v, float& out) {
    if (!v.is_number()) {
        return false;
    }
    const double d = v.get<double>();
    // 1e39 is a fine double but lies past float's largest value, about 3.4e38, so it is refused
    // and `out` keeps what it had.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Takes whole numbers in either spelling: 3 and 3.0 both give 3, while 3.5 and 3000000000 (above
// 2147483647) are refused.
bool toInt(const json& v, int& out) {
    if (v.is_number_integer()) {
        // Unsigned values are compared as unsigned: read as int64, 18446744073709551615 would turn
        // into -1 and pass the range check below.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return false;
            }
            out = static_cast<int>(u);
            return true;
        }
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return false;
}

// `out` needs room for `max` floats. A failure halfway leaves the earlier ones written, so callers
// must then drop the whole array; slots past the list's length keep their values.
bool toNumbers(const json& v, float* out, size_t min, size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max) {
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!toFloat(v[i], out[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

// Keeps a pointer to `value`, not a copy, so the JSON must outlive this object, its copies and its
// children.
Params::Params(const json& value, Report& report, std::string where)
    : m_node(std::make_shared<Node>()), m_value(&value), m_report(&report), m_where(std::move(where)) {
    m_node->value = m_value;
    m_node->where = m_where;
}

Params::Params(std::shared_ptr<Node> node, Report& report)
    : m_node(std::move(node)), m_value(m_node->value), m_report(&report), m_where(m_node->where) {}

Params::~Params() = default;

// A copy shares the node, so keys read through it count as read for the original too.
Params::Params(const Params&) = default;

// The parent's node keeps the child's alive, so finish() still checks a child whose Params is long
// gone.
Params Params::childOf(const json& value, std::string where) const {
    auto node = std::make_shared<Node>();
    node->value = &value;
    node->where = std::move(where);
    node->parent = m_node;
    m_node->children.push_back(node);
    return Params(node, *m_report);
}

const json* Params::find(std::string_view key) const {
    if (!m_value->is_object()) {
        return nullptr;
    }
    auto it = m_value->find(key);
    if (it == m_value->end()) {
        return nullptr;
    }
    // Noted before the caller looks at the kind, so a key with a bad value is not reported a
    // second time as unknown. A key holding null is found like any other.
    if (std::find(m_node->read.begin(), m_node->read.end(), key) == m_node->read.end()) {
        m_node->read.emplace_back(key);
    }
    return &*it;
}

void Params::wrongKind(std::string_view key, std::string_view expected) const {
    problem(fmt::format("'{}' should be {}", key, expected));
}

// Asking counts as reading: finish() will not call this key unknown even if its value is never
// fetched.
bool Params::has(std::string_view key) const {
    return find(key) != nullptr;
}

float Params::number(std::string_view key, float fallback) const {
    const json* v = find(key);
    float out = fallback;
    if (v && !toFloat(*v, out)) {
        wrongKind(key, "a number");
        return fallback;
    }
    return out;
}

int Params::integer(std::string_view key, int fallback) const {
    const json* v = find(key);
    int out = fallback;
    if (v && !toInt(*v, out)) {
        wrongKind(key, "a whole number");
        return fallback;
    }
    return out;
}

bool Params::flag(std::string_view key, bool fallback) const {
    const json* v = find(key);
    if (v && !v->is_boolean()) {
        wrongKind(key, "true or false");
        return fallback;
    }
    return v ? v->get<bool>() : fallback;
}

std::string Params::text(std::string_view key, std::string fallback) const {
    const json* v = find(key);
    if (v && !v->is_string()) {
        wrongKind(key, "a text");
        return fallback;
    }
    return v ? v->get<std::string>() : fallback;
}

Vec3 Params::vec3(std::string_view key, Vec3 fallback) const {
    const json* v = find(key);
    float f[3];
    if (v == nullptr) {
        return fallback;
    }
    if (!toNumbers(*v, f, 3, 3)) {
        wrongKind(key, "[x, y, z]");
        return fallback;
    }
    return Vec3(f[0], f[1], f[2]);
}

Vec4 Params::colour(std::string_view key, Vec4 fallback) const {
    const json* v = find(key);
    // Alpha starts at 1 and a three-number list leaves it so: [1, 0.5, 0] gives (1, 0.5, 0, 1).
    float f[4] = {0, 0, 0, 1};
    if (v == nullptr) {
        return fallback;
    }
    if (!toNumbers(*v, f, 3, 4)) {
        wrongKind(key, "[r, g, b] or [r, g, b, a]");
        return fallback;
    }
    return Vec4(f[0], f[1], f[2], f[3]);
}

// Entries that are not objects are reported and left out, so positions in the result can differ
// from those in the file; the path in each entry's reports keeps the file's index.
std::vector<Params> Params::list(std::string_view key) const {
    std::vector<Params> out;
    const json* v = find(key);
    if (v == nullptr) {
        return out;
    }
    if (!v->is_array()) {
        wrongKind(key, "a list");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const std::string where = fmt::format("{} > {}[{}]", m_where, key, i);
        if (!(*v)[i].is_object()) {
            // Reported under the entry's own path but counted on this node, as a refused entry has
            // none.
            m_report->add(where, "should be an object ({...})");
            m_node->counted();
            continue;
        }
        out.push_back(childOf((*v)[i], where));
    }
    return out;
}

// False both for a missing key and for a value that is not an object; only the second is a
// problem. `out` is left alone in either case.
bool Params::child(std::string_view key, std::unique_ptr<Params>& out) const {
    const json* v = find(key);
    if (v == nullptr) {
        return false;
    }
    if (!v->is_object()) {
        wrongKind(key, "an object ({...})");
        return false;
    }
    out = std::make_unique<Params>(childOf(*v, fmt::format("{} > {}", m_where, key)));
    return true;
}

std::string Params::onlyKey() const {
    if (!m_value->is_object() || m_value->size() != 1) {
        return "";
    }
    const std::string key = m_value->begin().key();
    // Called only to mark the key as read.
    find(key);
    return key;
}

// Gives the value under the single key as an object, whatever its form. {"wait": 2} becomes
// {"value": 2}, so the reader asks for "value"; {"wait": {"time": 2}} is passed on as it is.
Params Params::inner() const {
    const std::string key = onlyKey();
    if (key.empty()) {
        // Not a one-key object: nothing under it to read (the caller reports the shape).
        static const json empty = json::object();
        return childOf(empty, m_where);
    }
    const json& v = *find(key);
    const std::string where = fmt::format("{} > {}", m_where, key);
    if (v.is_object()) {
        return childOf(v, where);
    }
    if (v.is_null()) {
        // {"finish": null}: a piece with nothing to say.
        static const json empty = json::object();
        return childOf(empty, where);
    }
    auto wrapped = std::make_shared<json>(json::object({{"value", v}}));
    Params p = childOf(*wrapped, where);
    // The child points into the wrapped JSON, so its node must own it. Moving the shared pointer
    // does not move the JSON, and the pointer stays good.
    p.m_node->wrapped = std::move(wrapped);
    return p;
}

void Params::problem(std::string_view what) const {
    m_report->add(m_where, std::string(what));
    m_node->counted();
}

void Params::finish() const {
    std::vector<Node*> pending{m_node.get()};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        // Children go on in reverse so that they are reported in the order they were read.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            pending.push_back(it->get());
        }
        // Skips only this node's own keys: its children are already queued, so a second finish()
        // repeats no report yet still checks children added since the first.
        if (n->finished || !n->value->is_object()) {
            continue;
        }
        n->finished = true;
        for (auto it = n->value->begin(); it != n->value->end(); ++it) {
            if (std::find(n->read.begin(), n->read.end(), it.key()) == n->read.end()) {
                m_report->add(n->where, fmt::format("unknown key '{}'", it.key()));
                n->counted();
            }
        }
    }
}

// Includes problems in children, and unknown keys only once finish() has run.
bool Params::failed() const {
    return m_node->problems > 0;
}

} // namespace engine::content
