#pragma once
// Fields and operations of components by name, for the scene dump, the scripted driver and
// data-driven content. Game logic never goes through this: it calls members directly.
//
// A component declares itself in its class with ENGINE_COMPONENT(Kind, Base) and lists its
// members once in its source file:
//
//   ENGINE_REFLECT(Gamplay) {
//       r.field("mode", &Gamplay::mode);
//       r.op("Level_Completed", &Gamplay::Level_Completed);
//   }
//
// Nested records (a level's data) declare ENGINE_RECORD(Type) in the struct and list their members
// with ENGINE_REFLECT_RECORD(Type) { r.field(...); }.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// What kind of value a reflected field holds.
enum class ValueKind {
    Int,       ///< int, or an enum shown by its number
    Float,     ///< float or double
    Bool,      ///< bool
    String,    ///< std::string
    Vector,    ///< Vec2, Vec3 or Vec4
    Object,    ///< Ref<GameObject>
    Component, ///< Ref<SomeComponent>
    List,      ///< std::vector or std::array of any of these
    Record,    ///< a struct with its own field list
};

struct FieldInfo;

/// How one C++ type reads, writes and compares as text. One shared instance per type.
class FieldType {
public:
    virtual ~FieldType() = default;
    virtual ValueKind kind() const = 0;
    /// Text form: 3, 1.5, true, "text" (quoted), (1, 2, 3), object path or null, [a, b], {x: 1}.
    virtual std::string toText(const void* value) const = 0;
    /// Parses `text` into the value; on failure leaves it unchanged and fills `error`.
    virtual bool fromText(void* value, std::string_view text, std::string& error) const = 0;
    /// True when the value equals `text` (floats to 1e-4).
    virtual bool equalsText(const void* value, std::string_view text) const;
    /// Lists: element count, element address (null past the end), element type.
    virtual size_t size(const void*) const { return 0; }
    virtual void* element(void*, size_t) const { return nullptr; }
    virtual const FieldType* elementType() const { return nullptr; }
    /// Records: their fields.
    virtual const std::vector<FieldInfo>* fields() const { return nullptr; }
    /// Object and component references: the object referred to, or null.
    virtual GameObject* referencedObject(const void*) const { return nullptr; }
    /// Component references: the component referred to, or null.
    virtual Component* referencedComponent(const void*) const { return nullptr; }
    /// Vectors: how many numbers they hold (2, 3 or 4); 0 for every other kind.
    virtual int vectorSize() const { return 0; }
    /// Object and component references: points the value at `target` (null clears it). A component
    /// reference takes the first component of its kind on `target`; false with `error` when there
    /// is none, or when this is not a reference.
    virtual bool setReference(void* value, GameObject* target, std::string& error) const;
    /// Lists: makes the list `n` long (new elements default). A fixed-size list only accepts its own
    /// size; false with `error` otherwise, or when this is not a list.
    virtual bool resize(void* list, size_t n, std::string& error) const;
};

/// One named field of a component or record: its type and how to reach it from the owner.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    /// Address of the value inside its owner. Null for a property: its type then takes the owner.
    std::function<void*(void* owner)> address;
    /// What to hand to `type` for this field of `owner`.
    void* locate(void* owner) const { return address ? address(owner) : owner; }
};

/// Argument kinds an operation can take.
enum class ArgKind { None, Int, Float, Bool, String, Object };

/// One named operation of a component.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// Calls the operation; `text` is the argument as written in a script (ignored for None).
    /// Returns false and fills `error` when the argument does not parse.
    std::function<bool(Component&, std::string_view text, std::string& error)> call;
};

/// The registered shape of one component kind.
class TypeInfo {
public:
    /// Makes a fresh, unattached component of the kind; the caller owns it.
    using Factory = Component* (*)();

    TypeInfo(std::string name, const TypeInfo* base) : m_name(std::move(name)), m_base(base) {}

    const std::string& name() const { return m_name; }
    const TypeInfo* base() const { return m_base; }
    /// True when this kind is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
    /// Own fields and operations (not the base's), in declaration order.
    const std::vector<FieldInfo>& ownFields() const { return m_fields; }
    const std::vector<OperationInfo>& ownOperations() const { return m_ops; }
    /// Looks a field or operation up here, then in the base kinds.
    const FieldInfo* findField(std::string_view name) const;
    const OperationInfo* findOperation(std::string_view name) const;
    /// Every field including inherited ones, base first.
    std::vector<const FieldInfo*> allFields() const;

    /// True when a component of this kind can be made by name (GameObject::addComponent(type)):
    /// the kind is not abstract and has a default constructor.
    bool creatable() const { return m_factory != nullptr; }
    /// A fresh component of the kind (owned by the caller), or null when it is not creatable.
    Component* create() const { return m_factory ? m_factory() : nullptr; }
    /// Set by ENGINE_REFLECT.
    void setFactory(Factory factory) { m_factory = factory; }

    std::vector<FieldInfo> m_fields;
    std::vector<OperationInfo> m_ops;

private:
    std::string m_name;
    const TypeInfo* m_base;
    Factory m_factory = nullptr;
};

/// Every component kind that registered itself, by name.
class TypeRegistry {
public:
    static void add(const TypeInfo& type);
    /// The kind called `name`, or null.
    static const TypeInfo* find(std::string_view name);
    static const std::map<std::string, const TypeInfo*, std::less<>>& all();
};

// ---- text helpers shared by the field types ----
namespace reflect {
std::string quote(std::string_view s);
/// Accepts "text" (with \" \\ \n escapes) or bare text.
std::string unquote(std::string_view s);
bool parseInt(std::string_view s, long long& out);
bool parseFloat(std::string_view s, double& out);
bool parseBool(std::string_view s, bool& out);
bool parseVector(std::string_view s, float* out, int n);
/// Shortest text that reads back to the same value; the float form keeps 0.1f as "0.1".
std::string formatFloat(double v);
std::string formatFloat(float v);
bool nearlyEqual(double a, double b);
std::string objectPath(const GameObject* o);
GameObject* findObjectByPath(std::string_view path);
Component* findComponentOn(GameObject* o, const TypeInfo& type);
} // namespace reflect

template <class T> const FieldType* fieldTypeOf();

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };
template <class T> struct IsStdArray : std::false_type {};
template <class E, size_t N> struct IsStdArray<std::array<E, N>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <class T, class = void> struct IsRecord : std::false_type {};
template <class T> struct IsRecord<T, std::void_t<decltype(T::reflectRecordFields())>> : std::true_type {};

template <class T> class ScalarType final : public FieldType {
public:
    ValueKind kind() const override {
        if constexpr (std::is_same_v<T, bool>) {
            return ValueKind::Bool;
        } else if constexpr (std::is_floating_point_v<T>) {
            return ValueKind::Float;
        } else {
            return ValueKind::Int;
        }
    }
    std::string toText(const void* v) const override {
        const T& x = *static_cast<const T*>(v);
        if constexpr (std::is_same_v<T, bool>) {
            return x ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
            return reflect::formatFloat(x);
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<long long>(x));
        } else {
            return std::to_string(x);
        }
    }
    bool fromText(void* v, std::string_view text, std::string& error) const override {
        T& x = *static_cast<T*>(v);
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            if (!reflect::parseBool(text, b)) {
                error = "expected true or false";
                return false;
            }
            x = b;
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (!reflect::parseFloat(text, d)) {
                error = "expected a number";
                return false;
            }
            x = static_cast<T>(d);
        } else {
            long long i = 0;
            if (!reflect::parseInt(text, i)) {
                error = "expected an integer";
                return false;
            }
            using Limits = std::numeric_limits<Stored>;
            if (std::cmp_less(i, Limits::min()) || std::cmp_greater(i, Limits::max())) {
                error = "integer out of range";
                return false;
            }
            x = static_cast<T>(i);
        }
        return true;
    }
    /// Compares values, not spellings: "+7" equals 7 and "0" equals false, as fromText reads them.
    bool equalsText(const void* v, std::string_view text) const override {
        const T& x = *static_cast<const T*>(v);
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            return reflect::parseBool(text, b) && b == x;
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            return reflect::parseFloat(text, d) && reflect::nearlyEqual(static_cast<double>(x), d);
        } else {
            long long i = 0;
            return reflect::parseInt(text, i) && std::cmp_equal(i, static_cast<Stored>(x));
        }
    }

private:
    using Stored =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
};

class StringType final : public FieldType {
public:
    ValueKind kind() const override { return ValueKind::String; }
    std::string toText(const void* v) const override;
    bool fromText(void* v, std::string_view text, std::string& error) const override;
    bool equalsText(const void* v, std::string_view text) const override;
};

template <int N> class VectorType final : public FieldType {
public:
    ValueKind kind() const override { return ValueKind::Vector; }
    int vectorSize() const override { return N; }
    std::string toText(const void* v) const override;
    bool fromText(void* v, std::string_view text, std::string& error) const override;
    bool equalsText(const void* v, std::string_view text) const override;
};

class ObjectRefType final : public FieldType {
public:
    ValueKind kind() const override { return ValueKind::Object; }
    std::string toText(const void* v) const override;
    bool fromText(void* v, std::string_view text, std::string& error) const override;
    /// A quoted path (as scripts write paths with spaces) equals the unquoted one.
    bool equalsText(const void* v, std::string_view text) const override;
    GameObject* referencedObject(const void* v) const override;
    bool setReference(void* v, GameObject* target, std::string& error) const override;
};

/// Component references resolve through the component's kind, found by the runtime type info.
class ComponentRefBase : public FieldType {
public:
    ValueKind kind() const override { return ValueKind::Component; }
    std::string toText(const void* v) const override;
    bool fromText(void* v, std::string_view text, std::string& error) const override;
    bool equalsText(const void* v, std::string_view text) const override;
    GameObject* referencedObject(const void* v) const override;
    Component* referencedComponent(const void* v) const override { return get(v); }
    bool setReference(void* v, GameObject* target, std::string& error) const override;

protected:
    virtual Component* get(const void* v) const = 0;
    virtual bool set(void* v, Component* c) const = 0; ///< false when `c` is not of the kind
    virtual Component* pick(GameObject* o) const = 0;  ///< the first component of the kind on `o`
};

template <class C> class ComponentRefType final : public ComponentRefBase {
protected:
    Component* get(const void* v) const override { return static_cast<const Ref<C>*>(v)->get(); }
    bool set(void* v, Component* c) const override {
        if (c == nullptr) {
            *static_cast<Ref<C>*>(v) = nullptr;
            return true;
        }
        C* typed = dynamic_cast<C*>(c);
        if (typed == nullptr) {
            return false;
        }
        *static_cast<Ref<C>*>(v) = typed;
        return true;
    }
    Component* pick(GameObject* o) const override { return reflect::findComponentOn(o, C::staticType()); }
};

template <class Vec> class ListType final : public FieldType {
public:
    using E = typename std::conditional_t<IsVector<Vec>::value, IsVector<Vec>, IsStdArray<Vec>>::Element;
    ValueKind kind() const override { return ValueKind::List; }
    std::string toText(const void* v) const override {
        const auto& list = *static_cast<const Vec*>(v);
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            out += (i ? ", " : "") + fieldTypeOf<E>()->toText(&list[i]);
        }
        return out + "]";
    }
    bool fromText(void*, std::string_view, std::string& error) const override {
        error = "a whole list cannot be set; set its elements by index";
        return false;
    }
    size_t size(const void* v) const override { return static_cast<const Vec*>(v)->size(); }
    void* element(void* v, size_t i) const override {
        auto& list = *static_cast<Vec*>(v);
        return i < list.size() ? static_cast<void*>(&list[i]) : nullptr;
    }
    const FieldType* elementType() const override { return fieldTypeOf<E>(); }
    bool resize(void* v, size_t n, std::string& error) const override {
        if constexpr (IsVector<Vec>::value) {
            static_cast<Vec*>(v)->resize(n);
            return true;
        } else {
            if (n != std::tuple_size_v<Vec>) {
                error = "this list holds exactly " + std::to_string(std::tuple_size_v<Vec>) +
                        " elements, not " + std::to_string(n);
                return false;
            }
            return true;
        }
    }
};

class RecordType final : public FieldType {
public:
    explicit RecordType(std::vector<FieldInfo> f) : m_fields(std::move(f)) {}
    ValueKind kind() const override { return ValueKind::Record; }
    std::string toText(const void* v) const override;
    bool fromText(void*, std::string_view, std::string& error) const override {
        error = "a whole record cannot be set; set its fields";
        return false;
    }
    const std::vector<FieldInfo>* fields() const override { return &m_fields; }

private:
    std::vector<FieldInfo> m_fields;
};

} // namespace detail

/// The shared FieldType of a C++ type; a compile error for types reflection cannot show.
template <class T> const FieldType* fieldTypeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<T, std::string>) {
        static StringType t;
        return &t;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        static VectorType<2> t;
        return &t;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        static VectorType<3> t;
        return &t;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        static VectorType<4> t;
        return &t;
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        static ObjectRefType t;
        return &t;
    } else if constexpr (IsRef<T>::value) {
        static ComponentRefType<typename IsRef<T>::Target> t;
        return &t;
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        static ListType<T> t;
        return &t;
    } else if constexpr (IsRecord<T>::value) {
        static RecordType t(T::reflectRecordFields());
        return &t;
    } else if constexpr (std::is_enum_v<T>) {
        static ScalarType<T> t;
        return &t;
    } else {
        static_assert(std::is_arithmetic_v<T>, "this field type cannot be reflected");
        static ScalarType<T> t;
        return &t;
    }
}

/// Collects the fields of a record type.
template <class R> class RecordBuilder {
public:
    template <class F> RecordBuilder& field(std::string name, F R::*member) {
        m_fields.push_back({std::move(name), fieldTypeOf<F>(),
                            [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); }});
        return *this;
    }
    std::vector<FieldInfo> take() { return std::move(m_fields); }

private:
    std::vector<FieldInfo> m_fields;
};

namespace detail {
template <class A> constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return ArgKind::String;
    } else {
        static_assert(std::is_same_v<D, GameObject*>,
                      "operations take no argument, int, float, bool, string or GameObject*");
        return ArgKind::Object;
    }
}
bool parseArg(ArgKind kind, std::string_view text, long long& i, double& f, bool& b, std::string& s,
              GameObject*& o, std::string& error);
/// A getter/setter pair seen as a field: toText reads through the getter, fromText parses into a
/// temporary and calls the setter. `address` of such a field is null; the owner is passed instead.
template <class C, class F> class PropertyType final : public FieldType {
public:
    PropertyType(F (C::*g)() const, void (C::*s)(F)) : m_get(g), m_set(s) {}
    ValueKind kind() const override { return fieldTypeOf<F>()->kind(); }
    std::string toText(const void* owner) const override {
        const F value = (static_cast<const C*>(static_cast<const Component*>(owner))->*m_get)();
        return fieldTypeOf<F>()->toText(&value);
    }
    bool fromText(void* owner, std::string_view text, std::string& error) const override {
        F value = (static_cast<C*>(static_cast<Component*>(owner))->*m_get)();
        if (!fieldTypeOf<F>()->fromText(&value, text, error)) {
            return false;
        }
        (static_cast<C*>(static_cast<Component*>(owner))->*m_set)(value);
        return true;
    }
    bool equalsText(const void* owner, std::string_view text) const override {
        const F value = (static_cast<const C*>(static_cast<const Component*>(owner))->*m_get)();
        return fieldTypeOf<F>()->equalsText(&value, text);
    }
    int vectorSize() const override { return fieldTypeOf<F>()->vectorSize(); }
    bool setReference(void* owner, GameObject* target, std::string& error) const override {
        F value = (static_cast<C*>(static_cast<Component*>(owner))->*m_get)();
        if (!fieldTypeOf<F>()->setReference(&value, target, error)) {
            return false;
        }
        (static_cast<C*>(static_cast<Component*>(owner))->*m_set)(value);
        return true;
    }

private:
    F (C::*m_get)() const;
    void (C::*m_set)(F);
};
/// The factory ENGINE_REFLECT gives a kind: null for an abstract kind or one without a default
/// constructor (those are made by code that knows their arguments).
template <class K> TypeInfo::Factory factoryOf() {
    if constexpr (std::is_default_constructible_v<K> && !std::is_abstract_v<K>) {
        return []() -> Component* { return new K(); };
    } else {
        return nullptr;
    }
}
template <class C, class F> const FieldType* propertyType(F (C::*g)() const, void (C::*s)(F)) {
    // One instance per property: kept for the life of the process like the type infos.
    return new PropertyType<C, F>(g, s);
}

} // namespace detail

/// Collects the fields and operations of component kind C into its TypeInfo.
template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <class F> TypeBuilder& field(std::string name, F C::*member) {
        m_info.m_fields.push_back({std::move(name), fieldTypeOf<F>(), [member](void* owner) -> void* {
                                       return &(static_cast<C*>(static_cast<Component*>(owner))->*member);
                                   }});
        return *this;
    }
    /// A static field (shared by every instance), such as a screen's next scene name.
    template <class F> TypeBuilder& staticField(std::string name, F* variable) {
        m_info.m_fields.push_back(
            {std::move(name), fieldTypeOf<F>(), [variable](void*) -> void* { return variable; }});
        return *this;
    }

    /// A value reached through a getter and a setter (a field whose writes are checked, such as a
    /// fill amount clamped to 0..1). The dump reads it; the driver's `set` goes through the setter.
    template <class F> TypeBuilder& property(std::string name, F (C::*getter)() const, void (C::*setter)(F)) {
        m_info.m_fields.push_back({std::move(name), detail::propertyType<C, F>(getter, setter), nullptr});
        return *this;
    }

    template <class R> TypeBuilder& op(std::string name, R (C::*fn)()) {
        m_info.m_ops.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, std::string_view, std::string&) {
                 (static_cast<C&>(c).*fn)();
                 return true;
             }});
        return *this;
    }
    template <class R, class A> TypeBuilder& op(std::string name, R (C::*fn)(A)) {
        constexpr ArgKind kind = detail::argKindOf<A>();
        m_info.m_ops.push_back(
            {std::move(name), kind, [fn](Component& c, std::string_view text, std::string& error) {
                 long long i = 0;
                 double f = 0;
                 bool b = false;
                 std::string s;
                 GameObject* o = nullptr;
                 if (!detail::parseArg(kind, text, i, f, b, s, o, error)) {
                     return false;
                 }
                 using D = std::remove_cvref_t<A>;
                 C& self = static_cast<C&>(c);
                 if constexpr (kind == ArgKind::Int) {
                     (self.*fn)(static_cast<int>(i));
                 } else if constexpr (kind == ArgKind::Float) {
                     (self.*fn)(static_cast<D>(f));
                 } else if constexpr (kind == ArgKind::Bool) {
                     (self.*fn)(b);
                 } else if constexpr (kind == ArgKind::String) {
                     (self.*fn)(s);
                 } else {
                     (self.*fn)(o);
                 }
                 return true;
             }});
        return *this;
    }

private:
    TypeInfo& m_info;
};

} // namespace engine

/// Declares a component kind inside its class body. `Base` is the component it derives from.
#define ENGINE_COMPONENT(Kind, Base)                                                                         \
public:                                                                                                      \
    using ReflectBase = Base;                                                                                \
    static const ::engine::TypeInfo& staticType();                                                           \
    const ::engine::TypeInfo& typeInfo() const override {                                                    \
        return staticType();                                                                                 \
    }                                                                                                        \
    static void reflectMembers(::engine::TypeBuilder<Kind>& r);                                              \
                                                                                                             \
public:

/// Lists the members of a component kind; the body gets `r`, a TypeBuilder<Kind>. Use in the
/// namespace the class lives in. Finding the kind by name needs its module's register call.
#define ENGINE_REFLECT(Kind)                                                                                 \
    const ::engine::TypeInfo& Kind::staticType() {                                                           \
        static ::engine::TypeInfo* info = [] {                                                               \
            auto* t = new ::engine::TypeInfo(#Kind, &ReflectBase::staticType());                             \
            t->setFactory(::engine::detail::factoryOf<Kind>());                                              \
            ::engine::TypeBuilder<Kind> b(*t);                                                               \
            Kind::reflectMembers(b);                                                                         \
            return t;                                                                                        \
        }();                                                                                                 \
        return *info;                                                                                        \
    }                                                                                                        \
    void Kind::reflectMembers([[maybe_unused]] ::engine::TypeBuilder<Kind>& r)

/// Declares a reflected record type inside its struct body.
#define ENGINE_RECORD(Type) static std::vector<::engine::FieldInfo> reflectRecordFields();

/// Lists the fields of a record type; the body gets `r`, a RecordBuilder<Type>.
#define ENGINE_REFLECT_RECORD(Type)                                                                          \
    static void reflectRecord##Type(::engine::RecordBuilder<Type>& r);                                       \
    std::vector<::engine::FieldInfo> Type::reflectRecordFields() {                                           \
        ::engine::RecordBuilder<Type> b;                                                                     \
        reflectRecord##Type(b);                                                                              \
        return b.take();                                                                                     \
    }                                                                                                        \
    static void reflectRecord##Type([[maybe_unused]] ::engine::RecordBuilder<Type>& r)
