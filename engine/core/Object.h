#pragma once
// Base of everything that lives in the world (objects and components) and the safe reference to it.
#include "engine/core/Assert.h"

#include <memory>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    Object* object = nullptr;
};

/// Anything the world owns and may destroy: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The token Refs hold; its object pointer becomes null when this object is destroyed.
    const std::shared_ptr<LifeToken>& lifeToken() const { return m_token; }

    /// Unique, increasing id (creation order); stable for the object's whole life.
    uint64_t id() const { return m_id; }

protected:
    /// Called by the world just before the object is freed, so Refs read null from then on.
    void clearLifeToken() { m_token->object = nullptr; }
    friend class ObjectTree;

private:
    std::shared_ptr<LifeToken> m_token;
    uint64_t m_id;
};

/// A reference to an object that reads as null once the object is destroyed (never dangles).
/// Scene fields that point at objects or components are Refs.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_token(p ? p->lifeToken() : nullptr) {}
    template <class U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The object, or nullptr when unset or destroyed.
    T* get() const { return (m_token && m_token->object) ? static_cast<T*>(m_token->object) : nullptr; }
    /// Dereference; asserts that the object is alive (a scene reference the code relies on).
    T* operator->() const {
        T* p = get();
        ENGINE_ASSERT(p != nullptr, "dereferenced a missing or destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_token.reset(); }

private:
    std::shared_ptr<LifeToken> m_token;
};

} // namespace engine
