/*
 * Keeps one handler for the whole process and routes failed assertions to it.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {
namespace {

void defaultHandler(const char* expr, const std::string& msg, const char* file, int line) {
    log().critical("assertion failed: {} ({}) at {}:{}", msg, expr, file, line);
    // abort runs no destructors, so buffered lines must be written out first.
    log().flush();
    std::abort();
}

AssertHandler& handler() {
    static AssertHandler h = defaultHandler;
    return h;
}

} // namespace

AssertHandler setAssertHandler(AssertHandler h) {
    AssertHandler previous = handler();
    handler() = h ? std::move(h) : AssertHandler(defaultHandler);
    return previous;
}

void assertFailed(const char* expr, const std::string& msg, const char* file, int line) {
    // If the handler returns, so does this, and the code after the assertion runs with its
    // condition false.
    handler()(expr, msg, file, line);
}

} // namespace engine
