/*
 * Numbers objects and ties each to its life token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : m_token(std::make_shared<LifeToken>()), m_id(g_nextId++) {
    m_token->object = this;
}

Object::~Object() {
    // Remaining Refs keep the token itself alive.
    m_token->object = nullptr;
}

} // namespace engine
