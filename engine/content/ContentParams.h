#pragma once
// The parameters of a generator call in a content file, read by name with a default. A value of the
// wrong kind is reported (file, object, key) and the default is used; a key the generator never
// read is reported as unknown when the call ends, so a misspelt key in a level is not silently lost.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

class Report;

/// One JSON object of parameters (a generator call's "params", or one entry of a list inside it).
/// Cheap to copy: it refers to the document's data, which outlives the generator call.
class Params {
public:
    /// `where` names the object and the call ("Stunt level 3 > StuntCourse > track[4]") in reports.
    Params(const nlohmann::json& value, Report& report, std::string where);
    ~Params();
    Params(const Params&);
    Params& operator=(const Params&) = delete;

    /// True when the key is present (and marks it read).
    bool has(std::string_view key) const;
    /// Values by key; when absent the fallback, when of the wrong kind the fallback and a report.
    float number(std::string_view key, float fallback) const;
    int integer(std::string_view key, int fallback) const;
    bool flag(std::string_view key, bool fallback) const;
    std::string text(std::string_view key, std::string fallback) const;
    Vec3 vec3(std::string_view key, Vec3 fallback) const;
    Vec4 colour(std::string_view key, Vec4 fallback) const; ///< [r, g, b] or [r, g, b, a], 0..1
    /// A list of objects under `key` (empty when absent; a report when it is not a list of objects).
    std::vector<Params> list(std::string_view key) const;
    /// The object under `key`, when there is one.
    bool child(std::string_view key, std::unique_ptr<Params>& out) const;

    /// The single key of a one-key object ({"ramp": {...}}), or "" when it has not exactly one.
    std::string onlyKey() const;
    /// The value under the only key as parameters ({"ramp": {"length": 10}} -> {"length": 10}); a
    /// bare number or list there is seen as {"value": ...} so short forms ({"gap": 12}) read too, and
    /// null as {} ({"finish": null}).
    Params inner() const;

    /// Reports a problem with this call's parameters (a value out of its range, a piece in the
    /// wrong place), naming where it is.
    void problem(std::string_view what) const;
    /// Reports every key that no getter read. Call once, when the generator is done with these.
    void finish() const;
    /// True when any problem was reported through these parameters or their children.
    bool failed() const;
    const std::string& where() const { return m_where; }

private:
    /// What the copies of one Params share: the keys read, the parameters handed out below it (so
    /// finish() covers list entries and inner objects too), and the problems counted.
    struct Node;
    Params(std::shared_ptr<Node> node, Report& report);
    Params childOf(const nlohmann::json& value, std::string where) const;
    const nlohmann::json* find(std::string_view key) const;
    void wrongKind(std::string_view key, std::string_view expected) const;

    std::shared_ptr<Node> m_node;
    const nlohmann::json* m_value;
    Report* m_report;
    std::string m_where;
};

} // namespace engine::content
