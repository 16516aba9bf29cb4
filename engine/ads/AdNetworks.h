#pragma once
// The process's two ad networks and the queue that brings their callbacks to the main thread.
#include <cstddef>
#include <functional>

namespace engine {

class NetworkAService;
class NetworkBService;
class SimulatedAds;

/// Where the game finds its ad networks, and the one queue every network callback goes through.
///
/// Networks answer from wherever they run (a phone network library from its own threads); post() takes the
/// answer from any thread, and deliver(), called once per frame by AdsSystem::beginFrame on the main thread,
/// runs what was posted before it began, in posting order. So a callback never runs inside the call
/// that caused it, and always on the main thread.
class AdNetworks {
public:
    /// The current network A and B. Until setCurrent is called both are a built-in SimulatedAds with
    /// default settings (builtIn()).
    static NetworkAService& a();
    /// See a().
    static NetworkBService& b();
    /// Makes `a` and `b` the process's networks (not owned; the caller keeps them alive while they
    /// are current). Null goes back to the built-in simulation for that network.
    static void setCurrent(NetworkAService* a, NetworkBService* b);
    /// The built-in simulated networks used when none are set. The app gives it its settings
    /// (setSettings); a relaunch resets it (SimulatedAds::reset) as a new launch would.
    static SimulatedAds& builtIn();

    /// Queues `fn` to run on the main thread at the next deliver(). `owner` tags it so discard()
    /// can drop it (a network being destroyed). Safe from any thread.
    static void post(const void* owner, std::function<void()> fn);
    /// Drops every queued callback of `owner`. Safe from any thread.
    static void discard(const void* owner);
    /// Runs the callbacks queued before this call, oldest first; those they post wait for the next
    /// deliver(). Main thread only. Returns how many ran.
    static int deliver();
    /// Number of callbacks waiting.
    static size_t pending();
};

} // namespace engine
