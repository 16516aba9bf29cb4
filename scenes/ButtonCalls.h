#pragma once
// A button's action as the scene builders wire it: an operation of a component, held by a weak
// reference so that a press after the component is gone does nothing.
#include "engine/core/Object.h"

#include <functional>

namespace scenes {

/// `op` of `component` with `args`; nothing once the component is destroyed.
template <class C, class... A, class... V>
std::function<void()> call(C* component, void (C::*op)(A...), V... args) {
    return [c = engine::Ref<C>(component), op, args...] {
        if (c) {
            (c.get()->*op)(args...);
        }
    };
}

/// The same for a component already held by reference.
template <class C, class... A, class... V>
std::function<void()> call(engine::Ref<C> component, void (C::*op)(A...), V... args) {
    return call(component.get(), op, args...);
}

} // namespace scenes
