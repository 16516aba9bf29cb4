/*
 * Makes a load awaitable; the captured shared pointer keeps it alive meanwhile.
 */
#include "engine/core/AsyncLoad.h"

namespace engine {

WaitAwaiter AsyncLoad::operator co_await() const {
    auto self = shared_from_this();
    return wait_until([self] { return self->isDone() || self->m_cancelled; });
}

} // namespace engine
