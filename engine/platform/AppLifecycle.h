#pragma once
// The app's place on the device: on screen or in the background, and the system's low-memory
// warnings. Phones report them through SDL's app events; on the desktop a minimised or hidden
// window is the background.
#include <functional>
#include <optional>
#include <vector>

typedef union SDL_Event SDL_Event;

namespace engine {

/// What the system says of the app.
enum class LifecycleEvent {
    EnterBackground, ///< leaving the screen: the system may end the app from now on without warning
    EnterForeground, ///< back on the screen
    LowMemory,       ///< the system is short of memory: drop what can be rebuilt
};

/// The one place every lifecycle report goes, one per process (current()). The window's event pump
/// and the scripted driver post to it; the game host listens. Main thread only.
///
/// The app is in the foreground until told otherwise. A report of the state the app is already in
/// (SDL's "will" and "did" pair, a window both hidden and minimised) reaches no listener, so each
/// listener sees background and foreground alternate, starting with background. Low memory is
/// passed on every time. A relaunch (ProcessState::resetAll) is a new launch: in the foreground,
/// listeners kept.
class AppLifecycle {
public:
    using Listener = std::function<void(LifecycleEvent)>;

    /// The process's lifecycle.
    static AppLifecycle& current();

    /// Adds `listener`, called synchronously by post() in the order listeners were added. Returns
    /// the id that removes it.
    int listen(Listener listener);
    /// Removes a listener; an unknown id is ignored. Safe from inside a listener.
    void unlisten(int id);
    /// Reports `event`: updates the state and calls every listener before it returns (a phone may
    /// end the app right after a background report, so whatever must be saved is saved by then).
    void post(LifecycleEvent event);
    /// True between a background report and the next foreground one.
    bool inBackground() const { return m_background; }
    /// Back in the foreground without telling the listeners (a new launch).
    void resetState() { m_background = false; }

    /// The lifecycle event an SDL event means, if any: SDL's app events (the background on "will
    /// enter", so the game saves as early as it can; the foreground on "did enter", once the app is
    /// really back; low memory), and on the desktop a window minimised or hidden (background) or
    /// restored, maximised or shown (foreground).
    static std::optional<LifecycleEvent> fromSdl(const SDL_Event& event);

private:
    AppLifecycle() = default;

    struct Entry {
        int id = 0;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
    bool m_background = false;
};

} // namespace engine
