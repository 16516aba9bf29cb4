#include "engine/ads/AdNetworks.h"

#include "engine/ads/SimulatedAds.h"
#include "engine/core/World.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Queued {
    const void* owner = nullptr;
    std::function<void()> fn;
};

struct Registry {
    std::mutex mutex;
    std::deque<Queued> queue;      ///< posted, waiting for the next deliver()
    std::deque<Queued> delivering; ///< the batch deliver() is running
    NetworkAService* a = nullptr;
    NetworkBService* b = nullptr;
};

Registry& registry() {
    static Registry* r = new Registry(); // never destroyed: networks may post while the process ends
    return *r;
}

// A relaunch starts with nothing in flight, as a new process would.
const bool kResetRegistered = [] {
    ProcessState::onReset([] {
        std::lock_guard lock(registry().mutex);
        registry().queue.clear();
        registry().delivering.clear();
    });
    return true;
}();

} // namespace

NetworkAService& AdNetworks::a() {
    NetworkAService* a = registry().a;
    return a ? *a : builtIn();
}

NetworkBService& AdNetworks::b() {
    NetworkBService* b = registry().b;
    return b ? *b : builtIn();
}

void AdNetworks::setCurrent(NetworkAService* a, NetworkBService* b) {
    registry().a = a;
    registry().b = b;
}

SimulatedAds& AdNetworks::builtIn() {
    static SimulatedAds* sim = [] {
        auto* s = new SimulatedAds(); // lives as long as the process, like the queue
        ProcessState::onReset([s] { s->reset(); });
        return s;
    }();
    return *sim;
}

void AdNetworks::post(const void* owner, std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard lock(registry().mutex);
    registry().queue.push_back({owner, std::move(fn)});
}

void AdNetworks::discard(const void* owner) {
    std::lock_guard lock(registry().mutex);
    const auto mine = [owner](const Queued& q) { return q.owner == owner; };
    std::erase_if(registry().queue, mine);
    std::erase_if(registry().delivering, mine);
}

int AdNetworks::deliver() {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        for (Queued& q : r.queue) {
            r.delivering.push_back(std::move(q));
        }
        r.queue.clear();
    }
    int ran = 0;
    for (;;) {
        Queued q;
        {
            // Taken one at a time under the lock: a callback may destroy a network, whose discard()
            // must also drop what it still has in this batch.
            std::lock_guard lock(r.mutex);
            if (r.delivering.empty()) {
                break;
            }
            q = std::move(r.delivering.front());
            r.delivering.pop_front();
        }
        q.fn();
        ++ran;
    }
    return ran;
}

size_t AdNetworks::pending() {
    std::lock_guard lock(registry().mutex);
    return registry().queue.size() + registry().delivering.size();
}

} // namespace engine
