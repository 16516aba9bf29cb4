#pragma once
// The scheduler's record of one started routine.
#include "engine/core/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Component;
class Scheduler;

/// The running state of one started routine. Owned by the scheduler, which reuses it for the next
/// routine once this one ends (the generation tells the two apart).
struct RoutineState {
    Scheduler* scheduler = nullptr; ///< the scheduler that resumes it; its waits go there
    Component* owner = nullptr;
    std::string name;
    Routine root;
    std::coroutine_handle<> current; ///< innermost suspended frame to resume
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool live = false;
    bool running = false;       ///< inside resume()
    bool stopRequested = false; ///< stopped while running: freed after resume returns
    std::function<bool()> until;
};

} // namespace engine
