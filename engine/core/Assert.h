#pragma once
// Programmer-error checks. Content and input errors are logged and handled instead (see Log.h).
#include <functional>
#include <string>

namespace engine {

/// Called when an ENGINE_ASSERT fails. The default logs the message and aborts; tests may install a
/// handler that throws or records instead. Returns the previous handler.
using AssertHandler =
    std::function<void(const char* expr, const std::string& msg, const char* file, int line)>;
AssertHandler setAssertHandler(AssertHandler handler);

/// Runs the current handler (used by the macro).
void assertFailed(const char* expr, const std::string& msg, const char* file, int line);

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::engine::assertFailed(#cond, (msg), __FILE__, __LINE__);                                        \
        }                                                                                                    \
    } while (false)
