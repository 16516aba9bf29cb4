/*
 * Keeps reset callbacks in a function-local list, so registering works even during static
 * initialisation, and calls them in order on request.
 */
#include "engine/core/ProcessState.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}

} // namespace

void ProcessState::onReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void ProcessState::resetAll() {
    for (const auto& r : resets()) {
        r();
    }
}

} // namespace engine
