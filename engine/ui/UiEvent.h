#pragma once
// The listener list behind a button's click and a toggle's or slider's value change.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A list of listeners called with `Args` on invoke(). Listeners run in the order they were added.
/// It is safe to add or remove listeners (or clear them) from inside a listener: one added during
/// invoke() first runs on the next invoke(); one removed during invoke() does not run afterwards,
/// even in the invoke that is under way. Main thread only.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns its id for removeListener (ids start at 1 and are never reused).
    /// An empty function is ignored and returns 0.
    int addListener(Listener fn) {
        if (!fn) {
            return 0;
        }
        m_entries.push_back({++m_lastId, std::make_shared<Listener>(std::move(fn))});
        return m_lastId;
    }
    /// Removes the listener with this id; unknown ids are ignored.
    void removeListener(int id) {
        for (auto& e : m_entries) {
            if (e.id == id) {
                e.fn.reset();
            }
        }
        compact();
    }
    /// Removes every listener.
    void removeAllListeners() {
        for (auto& e : m_entries) {
            e.fn.reset();
        }
        compact();
    }
    /// Calls every listener present when the call began, in add order.
    void invoke(Args... args) {
        ++m_depth;
        const size_t count = m_entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Hold the function by a shared copy: the listener may remove itself (or grow the list,
            // moving the entries) while it runs.
            std::shared_ptr<Listener> fn = m_entries[i].fn;
            if (fn) {
                (*fn)(args...);
            }
        }
        --m_depth;
        compact();
    }
    /// Number of listeners.
    int listenerCount() const {
        int n = 0;
        for (const auto& e : m_entries) {
            n += e.fn ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn; ///< null once removed
    };
    void compact() {
        // Removed entries keep their place while any invoke walks the list by index.
        if (m_depth == 0) {
            std::erase_if(m_entries, [](const Entry& e) { return !e.fn; });
        }
    }

    std::vector<Entry> m_entries;
    int m_lastId = 0;
    int m_depth = 0;
};

/// A button's events: click, pointer down, pointer up.
using ButtonEvent = UiEvent<>;
/// A control's value-changed event, called with the new value.
template <class T> using ValueEvent = UiEvent<T>;

} // namespace engine
