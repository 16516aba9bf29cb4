/*
 * Turns component fields, records and operation arguments into text and back, and looks up kinds
 * and their members by name. A TypeInfo points to its base, and member lookups walk that chain;
 * the registry stores only pointers to these infos. A FieldType works on an untyped address, so
 * the caller must pass one that really holds the matching C++ type. The field types share the text
 * helpers in reflect, and references use the current world to turn a path into an object.
 */
#include "engine/core/Reflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <fmt/core.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

// Fallback for types without a comparison of their own, such as lists: the spelling must match
// exactly, so a list of 1 and 2 equals "[1, 2]" but not "[1,2]".
bool FieldType::equalsText(const void* value, std::string_view text) const {
    return toText(value) == text;
}

bool FieldType::setReference(void*, GameObject*, std::string& error) const {
    error = "not an object or component reference";
    return false;
}

bool FieldType::resize(void*, size_t, std::string& error) const {
    error = "not a list";
    return false;
}

// Kinds are compared by address, which works because ENGINE_REFLECT makes one TypeInfo per kind.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// A derived field hides a base field of the same name. The result points into m_fields, so adding
// fields later can invalidate it.
const FieldInfo* TypeInfo::findField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const auto& f : t->m_fields) {
            if (f.name == name) {
                return &f;
            }
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const auto& o : t->m_ops) {
            if (o.name == name) {
                return &o;
            }
        }
    }
    return nullptr;
}

// The chain is gathered from derived to base and then read backwards to put base fields first. A
// hidden base field is still listed, unlike in findField.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->m_base) {
        chain.push_back(t);
    }
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->m_fields) {
            out.push_back(&f);
        }
    }
    return out;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> r;
    return r;
}
} // namespace

// Only the address is kept, so the info must stay alive as long as the registry is used. A second
// kind of the same name replaces the first.
void TypeRegistry::add(const TypeInfo& type) {
    registry()[type.name()] = &type;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    // Answered directly, so the root kind is found even when it was never registered.
    if (name == "Component") {
        return &Component::staticType();
    }
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

const std::map<std::string, const TypeInfo*, std::less<>>& TypeRegistry::all() {
    return registry();
}

namespace reflect {

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string unquote(std::string_view s) {
    // Text without both quotes is returned as it stands, backslashes included.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
        return std::string(s);
    }
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        // The bound keeps the closing quote out of an escape: in "a\" the backslash is the last
        // character inside, so it is kept. An escaped character other than n stands for itself.
        if (s[i] == '\\' && i + 2 < s.size()) {
            const char n = s[++i];
            out += n == 'n' ? '\n' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool parseInt(std::string_view s, long long& out) {
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12x" fails, although out already holds 12.
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool parseFloat(std::string_view s, double& out) {
    if (s.empty()) {
        return false;
    }
    // strtod needs a terminated string, which a string_view does not promise.
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    return end == tmp.c_str() + tmp.size();
}

bool parseBool(std::string_view s, bool& out) {
    if (s == "true" || s == "1" || s == "True") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0" || s == "False") {
        out = false;
        return true;
    }
    return false;
}

// Brackets and commas count as spaces, so "(1, 2, 3)" and "1 2 3" read alike. A failure may leave
// the first numbers in out, so callers that must keep the old value parse into a temporary.
bool parseVector(std::string_view s, float* out, int n) {
    std::string t;
    for (char c : s) {
        t += (c == '(' || c == ')' || c == ',') ? ' ' : c;
    }
    const char* p = t.c_str();
    for (int i = 0; i < n; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        if (end == p) {
            return false;
        }
        p = end;
    }
    // Only spaces may remain: with n = 2, "(1, 2, 3)" leaves the 3 and fails.
    while (*p == ' ') {
        ++p;
    }
    return *p == '\0';
}

std::string formatFloat(double v) {
    return fmt::format("{}", v);
}

// Separate from the double form, since 0.1f widened to double would print as 0.10000000149011612.
std::string formatFloat(float v) {
    return fmt::format("{}", v);
}

// The tolerance is absolute, whatever the size: 0.00005 equals 0, but 1000 and 1000.001 differ.
// NaN needs its own test because comparisons with it are false.
bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-4 || (std::isnan(a) && std::isnan(b));
}

std::string objectPath(const GameObject* o) {
    return o ? o->path() : "null";
}

GameObject* findObjectByPath(std::string_view path) {
    World* w = World::current();
    return w ? w->findByPath(path) : nullptr;
}

// Takes the first match in component order; a component of a derived kind also counts.
Component* findComponentOn(GameObject* o, const TypeInfo& type) {
    if (o == nullptr) {
        return nullptr;
    }
    for (const auto& c : o->components()) {
        if (c->typeInfo().isA(type)) {
            return c.get();
        }
    }
    return nullptr;
}

} // namespace reflect

namespace detail {

std::string StringType::toText(const void* v) const {
    return reflect::quote(*static_cast<const std::string*>(v));
}

bool StringType::fromText(void* v, std::string_view text, std::string&) const {
    *static_cast<std::string*>(v) = reflect::unquote(text);
    return true;
}

// Unquotes the text, so bare and quoted spellings both match; the base version would accept only
// the quoted form that toText writes.
bool StringType::equalsText(const void* v, std::string_view text) const {
    return *static_cast<const std::string*>(v) == reflect::unquote(text);
}

template <int N> std::string VectorType<N>::toText(const void* v) const {
    // Reads the vector as N floats in a row, so the Vec types must keep that layout.
    const float* f = static_cast<const float*>(v);
    std::string out = "(";
    for (int i = 0; i < N; ++i) {
        out += (i ? ", " : "") + reflect::formatFloat(f[i]);
    }
    return out + ")";
}

template <int N> bool VectorType<N>::fromText(void* v, std::string_view text, std::string& error) const {
    // Parsed into a temporary so that a failed parse leaves the field unchanged.
    float tmp[N];
    if (!reflect::parseVector(text, tmp, N)) {
        error = fmt::format("expected {} numbers like (1, 2, 3)", N);
        return false;
    }
    std::copy(tmp, tmp + N, static_cast<float*>(v));
    return true;
}

template <int N> bool VectorType<N>::equalsText(const void* v, std::string_view text) const {
    float tmp[N];
    if (!reflect::parseVector(text, tmp, N)) {
        return false;
    }
    const float* f = static_cast<const float*>(v);
    for (int i = 0; i < N; ++i) {
        if (!reflect::nearlyEqual(f[i], tmp[i])) {
            return false;
        }
    }
    return true;
}

// The member bodies are visible only in this source file, so each size that is used must be
// instantiated here.
template class VectorType<2>;
template class VectorType<3>;
template class VectorType<4>;

std::string ObjectRefType::toText(const void* v) const {
    return reflect::objectPath(static_cast<const Ref<GameObject>*>(v)->get());
}

bool ObjectRefType::fromText(void* v, std::string_view text, std::string& error) const {
    const std::string path = reflect::unquote(text);
    // The word null clears the reference, with or without quotes, and is never looked up as a
    // path.
    if (path == "null") {
        *static_cast<Ref<GameObject>*>(v) = nullptr;
        return true;
    }
    GameObject* o = reflect::findObjectByPath(path);
    if (o == nullptr) {
        error = fmt::format("no object at '{}'", path);
        return false;
    }
    *static_cast<Ref<GameObject>*>(v) = o;
    return true;
}

bool ObjectRefType::equalsText(const void* v, std::string_view text) const {
    return toText(v) == reflect::unquote(text);
}

GameObject* ObjectRefType::referencedObject(const void* v) const {
    return static_cast<const Ref<GameObject>*>(v)->get();
}

bool ObjectRefType::setReference(void* v, GameObject* target, std::string&) const {
    *static_cast<Ref<GameObject>*>(v) = target;
    return true;
}

// The text names only the owning object; fromText then picks the first fitting component there.
std::string ComponentRefBase::toText(const void* v) const {
    Component* c = get(v);
    return c ? c->gameObject().path() : "null";
}

bool ComponentRefBase::fromText(void* v, std::string_view text, std::string& error) const {
    const std::string path = reflect::unquote(text);
    if (path == "null") {
        set(v, nullptr);
        return true;
    }
    GameObject* o = reflect::findObjectByPath(path);
    // pick returns null for a null object, so a wrong path and an object without the component end
    // in the same error.
    Component* c = pick(o);
    if (c == nullptr || !set(v, c)) {
        error = fmt::format("no fitting component on '{}'", path);
        return false;
    }
    return true;
}

bool ComponentRefBase::setReference(void* v, GameObject* target, std::string& error) const {
    if (target == nullptr) {
        set(v, nullptr);
        return true;
    }
    Component* c = pick(target);
    if (c == nullptr || !set(v, c)) {
        error = fmt::format("'{}' has no component of the kind this field refers to", target->path());
        return false;
    }
    return true;
}

bool ComponentRefBase::equalsText(const void* v, std::string_view text) const {
    return toText(v) == reflect::unquote(text);
}

GameObject* ComponentRefBase::referencedObject(const void* v) const {
    Component* c = get(v);
    return c ? &c->gameObject() : nullptr;
}

std::string RecordType::toText(const void* v) const {
    std::string out = "{";
    bool first = true;
    for (const auto& f : m_fields) {
        // The const_cast is needed because locate takes a mutable owner; the value is only read
        // here.
        out += (first ? "" : ", ") + f.name + ": " + f.type->toText(f.locate(const_cast<void*>(v)));
        first = false;
    }
    return out + "}";
}

// Writes only the output that belongs to `kind` and leaves the others alone, so the caller must
// read the one matching the same kind.
bool parseArg(ArgKind kind, std::string_view text, long long& i, double& f, bool& b, std::string& s,
              GameObject*& o, std::string& error) {
    switch (kind) {
    case ArgKind::None:
        return true;
    case ArgKind::Int:
        if (!reflect::parseInt(text, i)) {
            error = "expected an integer argument";
            return false;
        }
        // parseInt reads a long long but operations take an int: 3000000000 parses and is refused
        // here, before the caller's cast could change its value.
        if (i < INT_MIN || i > INT_MAX) {
            error = "integer argument out of range";
            return false;
        }
        return true;
    case ArgKind::Float:
        if (!reflect::parseFloat(text, f)) {
            error = "expected a number argument";
            return false;
        }
        return true;
    case ArgKind::Bool:
        if (!reflect::parseBool(text, b)) {
            error = "expected true or false";
            return false;
        }
        return true;
    case ArgKind::String:
        s = reflect::unquote(text);
        return true;
    case ArgKind::Object:
        o = reflect::findObjectByPath(reflect::unquote(text));
        // A null object is a valid argument only when the text says null; otherwise it means the
        // path was not found.
        if (o == nullptr && reflect::unquote(text) != "null") {
            error = fmt::format("no object at '{}'", text);
            return false;
        }
        return true;
    }
    return false;
}

} // namespace detail
} // namespace engine
