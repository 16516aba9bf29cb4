/*
 * Turns the text of a content file into a checked Document, or into reported problems and a null
 * result. Document::read() loads the bytes through readText() and hands them to parse(), which
 * tests size and bracket depth, lets nlohmann build the JSON tree, and then has one Checker walk
 * that tree. The Checker fills ObjectItem and ComponentItem trees and tests component fields
 * against the registered types as it goes, carrying on after a problem so that one pass reports
 * many. Component kinds and generators therefore have to be registered before a file is parsed.
 * Anything the Checker reports drops the whole document, so callers do not get a partial one.
 */
#include "engine/content/Document.h"

#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/Reflection.h"

#include <fmt/core.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine::content {

using nlohmann::json;

namespace {

/// JSON nesting the reader takes. Parsing is not recursive, but copying and comparing values are;
/// a crafted file of a million brackets must not reach them. 64 levels of children fit with room.
constexpr int kMaxJsonDepth = 200;
/// Levels of "children" below a listed object.
constexpr int kMaxChildDepth = 64;

int lineAt(std::string_view text, size_t byte) {
    const size_t end = std::min(byte, text.size());
    int line = 1;
    for (size_t i = 0; i < end; ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

/// The line at which brackets first nest deeper than `limit`, or 0. Brackets inside strings do not
/// count.
int tooDeepAt(std::string_view text, int limit) {
    // Only a running count is kept, so whether brackets match in kind or number is left to the
    // parser. With a limit of 2, "[[[" is refused at its third bracket.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and let the brackets
            // after it be counted.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return lineAt(text, i);
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

/// nlohmann's message without its "[json.exception.parse_error.101] parse error at line 3, column 5: "
/// prefix (the line is given on its own).
std::string syntaxMessage(const std::string& what) {
    // The search text has a space, so it passes over "parse_error" in the bracketed prefix. The
    // first ": " after it ends the position part; if either is missing, the message is returned
    // whole.
    const size_t at = what.find("parse error");
    const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Tests the value as a double before it is narrowed: 1e39 is a valid JSON number but exceeds the
// largest float, about 3.4e38, so it is refused.
bool fitsFloat(const json& v) {
    if (!v.is_number()) {
        return false;
    }
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}

// A number written with a fraction part passes when that part is zero: 3.0 is whole, 3.5 is not.
bool isWhole(const json& v) {
    if (v.is_number_integer()) {
        return true;
    }
    if (!v.is_number_float()) {
        return false;
    }
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}

// Elements are written as they are checked, so on false `out` may be half filled: [1, 2, "x"]
// leaves the first two set. Pass a temporary and copy it on success.
bool readVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!fitsFloat(v[static_cast<size_t>(i)])) {
            return false;
        }
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

const char* typeName(const json& v) {
    return v.type_name();
}

/// Checks one document's JSON and turns it into items, reporting every problem it finds.
class Checker {
public:
    explicit Checker(Report& report) : m_report(report) {}

    bool failed() const { return m_failed; }

    // Reporting does not stop the walk. It only sets the flag that makes parse() return null at
    // the end, so code after a call may go on storing values in the item.
    void problem(const std::string& where, std::string what) {
        m_report.add(where, std::move(what));
        m_failed = true;
    }

    // Serves both top-level lists. `prefabs` is passed on inverted as `top`, which is what makes
    // "parent" a problem inside a prefab definition.
    void objects(const json& list, const std::string& key, std::vector<ObjectItem>& out, bool prefabs) {
        if (!list.is_array()) {
            problem("", fmt::format("'{}' should be a list of objects, not {}", key, typeName(list)));
            return;
        }
        out.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            ObjectItem item;
            object(list[i], "", fmt::format("{}[{}]", key, i), 0, !prefabs, item);
            // A prefab is looked up by name, so the default name will not do. An entry that is not
            // an object was already reported by object() and is not reported twice.
            if (prefabs && list[i].is_object() && !list[i].contains("name")) {
                problem(item.where, "a prefab needs a name");
            }
            out.push_back(std::move(item));
        }
    }

    // Fills `item` from one JSON object and, through key(), everything below it. `where` starts as
    // a position such as "SpeedCameras/children[0]", and becomes "SpeedCameras/Camera 1" once a
    // name is read.
    void object(const json& j, const std::string& parentWhere, const std::string& unnamed, int depth,
                bool top, ObjectItem& item) {
        item.where = parentWhere.empty() ? unnamed : parentWhere + "/" + unnamed;
        if (!j.is_object()) {
            problem(item.where, fmt::format("should be an object ({{...}}), not {}", typeName(j)));
            return;
        }
        // The name is read ahead of the other keys because nlohmann's default object iterates in
        // sorted order: "children" and "components" come before "name", and their reports are
        // built from item.where.
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                item.name = it->get<std::string>();
                item.where = parentWhere.empty() ? item.name : parentWhere + "/" + item.name;
            } else {
                problem(item.where, "'name' should be a text");
            }
        } else if (auto p = j.find("prefab"); p != j.end() && p->is_string()) {
            // An instance keeps its prefab's name unless the file gives another.
            item.name = p->get<std::string>();
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            key(it.key(), it.value(), depth, top, item);
        }
        // The reverse is allowed: "generate" without "params" leaves item.params as a null JSON
        // value.
        if (!j.contains("generate") && j.contains("params")) {
            problem(item.where, "'params' without 'generate'");
        }
    }

    // Handles one key of an object; a value of the wrong kind is reported and the item's field
    // keeps its default. `depth` is the level of the object that holds the key, 0 for a listed
    // one.
    void key(const std::string& k, const json& v, int depth, bool top, ObjectItem& item) {
        const std::string& w = item.where;
        if (k == "name") {
            return; // read above
        }
        if (k == "tag" || k == "parent" || k == "prefab" || k == "generate") {
            if (!v.is_string()) {
                problem(w, fmt::format("'{}' should be a text", k));
                return;
            }
            std::string s = v.get<std::string>();
            if (k == "tag") {
                item.tag = std::move(s);
            } else if (k == "parent") {
                if (!top) {
                    problem(w, "'parent' is only for objects at the top of the file's \"objects\"");
                }
                item.parent = std::move(s);
            } else if (k == "prefab") {
                item.prefab = std::move(s);
            } else {
                // Looked up while parsing, so a generator registered later does not help a file
                // that has already been read.
                if (Generators::find(s) == nullptr) {
                    problem(w, fmt::format("unknown generator '{}'", s));
                }
                item.generator = std::move(s);
            }
        } else if (k == "shown") {
            if (!v.is_boolean()) {
                problem(w, "'shown' should be true or false");
                return;
            }
            item.shown = v.get<bool>();
        } else if (k == "position" || k == "rotation" || k == "scale") {
            // Read into a temporary, since readVec3() may fail halfway; the optional in the item
            // stays empty unless all three numbers are good.
            Vec3 p(0.0f);
            if (!readVec3(v, p)) {
                problem(w, fmt::format("'{}' should be [x, y, z]", k));
                return;
            }
            (k == "position" ? item.position : k == "rotation" ? item.rotation : item.scale) = p;
        } else if (k == "params") {
            if (!v.is_object()) {
                problem(w, "'params' should be an object ({...})");
                return;
            }
            // Copied without a look inside: which parameters exist is known only to the generator,
            // which reads them by name through Params.
            item.params = v;
        } else if (k == "components") {
            components(v, w, item.components);
        } else if (k == "set") {
            sets(v, w, item.set);
        } else if (k == "children") {
            if (!v.is_array()) {
                problem(w, "'children' should be a list of objects");
                return;
            }
            // Children of a listed object are at depth 1. An object at depth 64 may exist, but a
            // "children" key on it is refused, even with an empty list.
            if (depth + 1 > kMaxChildDepth) {
                problem(w, fmt::format("children nested more than {} levels deep", kMaxChildDepth));
                return;
            }
            // Sized once before the loop, so the reference to children[i] stays valid while
            // object() fills it. The recursion only grows vectors further down.
            item.children.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                object(v[i], w, fmt::format("children[{}]", i), depth + 1, false, item.children[i]);
            }
        } else {
            problem(w, fmt::format("unknown key '{}'", k));
        }
    }

    // A bad entry is reported and skipped with `continue`, so the entries after it are still
    // checked.
    void components(const json& v, const std::string& w, std::vector<ComponentItem>& out) {
        if (!v.is_array()) {
            problem(w, "'components' should be a list of objects");
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string where = fmt::format("{} > components[{}]", w, i);
            const json& c = v[i];
            if (!c.is_object()) {
                problem(where, "should be an object with a \"kind\"");
                continue;
            }
            auto kind = c.find("kind");
            if (kind == c.end() || !kind->is_string()) {
                problem(where, "needs a \"kind\" (the component's name)");
                continue;
            }
            const std::string name = kind->get<std::string>();
            const TypeInfo* type = TypeRegistry::find(name);
            if (type == nullptr) {
                problem(where, fmt::format("unknown component kind '{}'", name));
                continue;
            }
            // A kind can be registered and still not be creatable. sets() makes no such test,
            // because it changes components that are already there.
            if (!type->creatable()) {
                problem(where, fmt::format("component kind '{}' cannot be added from a file", name));
                continue;
            }
            // Rebuilds the object without "kind", so that every key left in `fields` is a field
            // name. A value that field() has reported is copied too, which does no harm because
            // the document is then dropped.
            ComponentItem item{name, json::object(), where};
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() != "kind") {
                    field(*type, it.key(), it.value(), where);
                    item.fields[it.key()] = it.value();
                }
            }
            out.push_back(std::move(item));
        }
    }

    // Here the kind is the key itself: {"BoxCollider": {"size": [1, 1, 1]}} becomes one item of
    // kind "BoxCollider" whose fields are the inner object, copied as it stands.
    void sets(const json& v, const std::string& w, std::vector<ComponentItem>& out) {
        if (!v.is_object()) {
            problem(w, "'set' should be an object: {\"Kind\": {\"field\": value}}");
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string where = fmt::format("{} > set.{}", w, it.key());
            const TypeInfo* type = TypeRegistry::find(it.key());
            if (type == nullptr) {
                problem(where, fmt::format("unknown component kind '{}'", it.key()));
                continue;
            }
            if (!it.value().is_object()) {
                problem(where, "should be an object of fields");
                continue;
            }
            for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                field(*type, f.key(), f.value(), where);
            }
            out.push_back({it.key(), it.value(), where});
        }
    }

    // Checks a name and value against the registered type without setting anything. Both
    // "components" and "set" go through it, so the two follow the same rules.
    void field(const TypeInfo& type, const std::string& name, const json& v, const std::string& where) {
        const FieldInfo* f = type.findField(name);
        if (f == nullptr) {
            problem(where, fmt::format("unknown field '{}' of {}", name, type.name()));
            return;
        }
        std::string error;
        if (!fits(*f->type, v, error)) {
            problem(where, fmt::format("field '{}' of {}: {}", name, type.name(), error));
        }
    }

    /// True when `v` can be given to a field of type `t`; else what is wrong in `error`.
    static bool fits(const FieldType& t, const json& v, std::string& error) {
        // Lists and records call fits() again for their parts, and each level puts its place in
        // front of the error: a bad second element in a list of vectors reads "[1]: expected [x,
        // y, z] ...". Checking stops at the first misfit within one field. The recursion follows
        // the nesting of the JSON, which parse() has already limited.
        switch (t.kind()) {
        case ValueKind::Int:
            if (!isWhole(v)) {
                // A number is shown by its value, as in "not 3.5", because its type name would
                // only say "number"; other kinds are shown by type name.
                error =
                    fmt::format("expected a whole number, not {}", v.is_number() ? v.dump() : typeName(v));
                return false;
            }
            return true;
        case ValueKind::Float:
            if (!v.is_number()) {
                error = fmt::format("expected a number, not {}", typeName(v));
                return false;
            }
            // Kept apart from the test above so that 1e39 is reported as out of range and not as
            // something other than a number.
            if (!fitsFloat(v)) {
                error = "number out of range";
                return false;
            }
            return true;
        case ValueKind::Bool:
            if (!v.is_boolean()) {
                error = fmt::format("expected true or false, not {}", typeName(v));
                return false;
            }
            return true;
        case ValueKind::String:
            if (!v.is_string()) {
                error = fmt::format("expected a text, not {}", typeName(v));
                return false;
            }
            return true;
        case ValueKind::Vector: {
            const size_t n = static_cast<size_t>(t.vectorSize());
            // The length is tested first and guards the loop, so v[i] is not reached on a shorter
            // list or on a value that is no list.
            bool numbers = v.is_array() && v.size() == n;
            for (size_t i = 0; numbers && i < n; ++i) {
                numbers = fitsFloat(v[i]);
            }
            if (!numbers) {
                error = n == 2 ? "expected [x, y]" : n == 3 ? "expected [x, y, z]" : "expected [x, y, z, w]";
                // For [1, 2] given to a three-number vector this makes "expected [x, y, z] (3
                // numbers), not a list of 2".
                if (v.is_array()) {
                    error += fmt::format(" ({} numbers), not a list of {}", n, v.size());
                }
                return false;
            }
            return true;
        }
        case ValueKind::Object:
        case ValueKind::Component:
            // Only the form is checked. Whether the path leads to an object cannot be known here,
            // as paths are resolved when the document is built.
            if (!v.is_string() && !v.is_null()) {
                error = fmt::format("expected an object path or null, not {}", typeName(v));
                return false;
            }
            return true;
        case ValueKind::List: {
            // A null element type marks a list whose elements have no description to check
            // against, so it is refused whatever the value is, even an empty list.
            const FieldType* e = t.elementType();
            if (e == nullptr) {
                error = "this list cannot be set from a file";
                return false;
            }
            if (!v.is_array()) {
                error = fmt::format("expected a list, not {}", typeName(v));
                return false;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (!fits(*e, v[i], inner)) {
                    error = fmt::format("[{}]: {}", i, inner);
                    return false;
                }
            }
            return true;
        }
        case ValueKind::Record: {
            const std::vector<FieldInfo>* fields = t.fields();
            if (fields == nullptr) {
                error = "this record cannot be set from a file";
                return false;
            }
            if (!v.is_object()) {
                error = fmt::format("expected an object of fields, not {}", typeName(v));
                return false;
            }
            // Walks the keys given in the file, not the record's fields, so a record may name just
            // some of its fields and {} passes.
            for (auto it = v.begin(); it != v.end(); ++it) {
                const FieldInfo* f = nullptr;
                for (const auto& candidate : *fields) {
                    f = candidate.name == it.key() ? &candidate : f;
                }
                if (f == nullptr) {
                    error = fmt::format("unknown field '{}'", it.key());
                    return false;
                }
                std::string inner;
                if (!fits(*f->type, it.value(), inner)) {
                    error = fmt::format("{}: {}", it.key(), inner);
                    return false;
                }
            }
            return true;
        }
        }
        // Reached by a kind that has no case above, which makes a new ValueKind refused until it
        // is given one.
        error = "this field cannot be set from a file";
        return false;
    }

private:
    Report& m_report;
    // Covers this Checker's problems only, so anything already in the Report before parse() does
    // not make a good document fail.
    bool m_failed = false;
};

// Two passes make a match among siblings win over one nested below an earlier sibling: with roots
// A (holding a child X) and X, the root X is found. The pointer refers into `items` and is good
// only as long as that vector is.
const ObjectItem* findIn(const std::vector<ObjectItem>& items, std::string_view name) {
    for (const auto& s : items) {
        if (s.name == name) {
            return &s;
        }
    }
    for (const auto& s : items) {
        if (const ObjectItem* found = findIn(s.children, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const Document> Document::parse(std::string_view text, const std::string& file,
                                                Report& report) {
    // Repeats the limit of readText() because parse() can also be given text that did not come
    // from a file.
    if (text.size() > kMaxFileBytes) {
        report.add("", fmt::format("the file is {} bytes, larger than the {} the reader takes", text.size(),
                                   kMaxFileBytes));
        return nullptr;
    }
    // Has to run before json::parse, since the values it builds are copied later. Sixty-four
    // levels of children take 131 brackets: three for the root, the list and the listed object,
    // then two for each level.
    if (const int line = tooDeepAt(text, kMaxJsonDepth)) {
        report.add("", fmt::format("brackets nested more than {} deep", kMaxJsonDepth), line);
        return nullptr;
    }
    try {
        json root;
        // Only a syntax error carries a byte position to turn into a line, so it is caught here;
        // other exceptions go to the outer handler.
        try {
            root = json::parse(text.begin(), text.end());
        } catch (const json::parse_error& e) {
            // nlohmann counts bytes from 1, so one is taken off to get an offset. The test for 0
            // keeps the unsigned subtraction from wrapping to a huge offset.
            report.add("", "syntax error: " + syntaxMessage(e.what()),
                       lineAt(text, e.byte > 0 ? e.byte - 1 : 0));
            return nullptr;
        }
        if (!root.is_object()) {
            report.add("", fmt::format("the file should hold an object ({{\"content\": 1, ...}}), not {}",
                                       typeName(root)));
            return nullptr;
        }
        Checker check(report);
        auto version = root.find("content");
        // A missing or wrong version does not end the check, so the rest of the file's problems
        // are reported along with it. The number must be written as an integer: 1.0 is refused.
        if (version == root.end()) {
            check.problem("", "no \"content\" version (this reader takes \"content\": 1)");
        } else if (!version->is_number_integer() || version->get<std::int64_t>() != 1) {
            check.problem("", fmt::format("content version {} (this reader takes 1)", version->dump()));
        }
        auto doc = std::make_shared<Document>();
        doc->m_file = file;
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() == "objects") {
                check.objects(it.value(), "objects", doc->m_objects, false);
            } else if (it.key() == "prefabs") {
                check.objects(it.value(), "prefabs", doc->m_prefabs, true);
            } else if (it.key() != "content") {
                check.problem("", fmt::format("unknown key '{}' (a file holds content, objects and prefabs)",
                                              it.key()));
            }
        }
        // Compares each prefab with those before it, so the later one is reported, and `break`
        // limits that to one report each: for A, B, A only the third is named. findPrefab() relies
        // on names being unique.
        for (size_t i = 0; i < doc->m_prefabs.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (doc->m_prefabs[j].name == doc->m_prefabs[i].name) {
                    check.problem(doc->m_prefabs[i].where, "a second prefab of the same name");
                    break;
                }
            }
        }
        // The last step, after every check has had its chance to report.
        if (check.failed()) {
            return nullptr;
        }
        return doc;
    } catch (const std::exception& e) {
        // Nothing below is expected to throw; a file must still never take the game down.
        report.add("", fmt::format("cannot read the file: {}", e.what()));
        return nullptr;
    }
}

// A name already set in the report is preferred over the path, so the document and its reports
// call the file the same thing.
std::shared_ptr<const Document> Document::read(const std::filesystem::path& path, Report& report) {
    std::string text;
    if (!readText(path, text, report)) {
        return nullptr;
    }
    return parse(text, report.file().empty() ? path.generic_string() : report.file(), report);
}

// The filesystem calls take an error_code, so a failure becomes a report and not an exception. An
// empty file succeeds with empty text, which parse() then reports as a syntax error. On false,
// `text` may already have been overwritten.
bool Document::readText(const std::filesystem::path& path, std::string& text, Report& report) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        report.add("", "no such file");
        return false;
    }
    // Refuses directories, pipes and devices before their size is asked for or they are opened.
    if (!std::filesystem::is_regular_file(status)) {
        report.add("", "not a regular file");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        report.add("", "cannot read the file's size");
        return false;
    }
    if (size > kMaxFileBytes) {
        report.add("", fmt::format("the file is {} bytes, larger than the {} the reader takes", size,
                                   kMaxFileBytes));
        return false;
    }
    // Binary mode keeps the bytes read equal to the file size; on Windows, text mode would shorten
    // line ends and fail the count below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.add("", "cannot open the file");
        return false;
    }
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Catches a read error and a file that shrank after its size was taken. Bytes added since then
    // are not read.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        report.add("", "cannot read the file");
        return false;
    }
    return true;
}

const ObjectItem* Document::findObject(std::string_view name) const {
    return findIn(m_objects, name);
}

// Looks only at the top-level definitions, not at their children. The pointer belongs to the
// document and must not outlive it.
const ObjectItem* Document::findPrefab(std::string_view name) const {
    for (const auto& p : m_prefabs) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

} // namespace engine::content
